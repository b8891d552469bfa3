#pragma once
#include <string>
#include <string_view>

namespace kelvara::text {

// Removes every byte of code 32 or below (blanks and control characters) from both ends.
// Multi-byte UTF-8 sequences never contain such bytes, so the text stays valid.
std::string_view TrimView(std::string_view s);
std::string Trim(std::string_view s);

}  // namespace kelvara::text
