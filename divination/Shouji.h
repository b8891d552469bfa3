#pragma once
// Key of the mobile-number table: characters 8..11 of the number, modulo 80.
#include <string>
#include <string_view>

namespace kelvara::divination {

// The number is the trimmed UTF-8 text of the box; positions count GBK bytes, as the box
// does. The key is written in decimal without leading zeros ("0".."79").
// Throws text::ConversionError (carrying the tail) for an empty tail or one that is not all
// digits (a blank or a sign included).
std::string shoujiinfostr(std::string_view number);

}  // namespace kelvara::divination
