#include "text/IntConv.h"

#include <limits>

namespace kelvara::text {

ConversionError::ConversionError(std::string_view input)
    : std::runtime_error("'" + std::string(input) + "' is not a valid integer value"),
      input_(input) {}

std::int64_t StrToInt64(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i == s.size()) {
        throw ConversionError(s);
    }
    // Accumulate as a negative number so that the minimum value fits.
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c < '0' || c > '9') {
            throw ConversionError(s);
        }
        const int digit = c - '0';
        if (value < (kMin + digit) / 10) {
            throw ConversionError(s);
        }
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == kMin) {
            throw ConversionError(s);
        }
        value = -value;
    }
    return value;
}

}  // namespace kelvara::text
