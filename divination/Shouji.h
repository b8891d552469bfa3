#pragma once
// Key of the mobile-number table: characters 8..11 of the number, modulo 80.
#include <string>
#include <string_view>

namespace kelvara::divination {

// Throws text::ConversionError (carrying the tail) for an empty or non-digit tail.
std::string shoujiinfostr(std::string_view number);

}  // namespace kelvara::divination
