#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelvara::text {

// The integer-conversion failure; what() is "'<text>' is not a valid integer value".
class ConversionError : public std::runtime_error {
  public:
    explicit ConversionError(std::string_view input);
    const std::string& input() const { return input_; }

  private:
    std::string input_;
};

// Decimal text to a signed 64-bit integer: leading blanks and one leading '+' or '-' are
// accepted; anything else that is not a digit, an empty text or a value outside the range
// throws ConversionError carrying the input text unchanged.
std::int64_t StrToInt64(std::string_view s);

}  // namespace kelvara::text
