#pragma once
// The eighty-one number table: a decimal number string to one of 81 fixed readings.
#include <string>
#include <string_view>

namespace kelvara::divination {

// Text returned for a negative number whose remainder by 81 is not 0.
inline constexpr std::string_view kOutOfRangeText = "对不起,此号不在分解之类。";

// verse + "|" + verdict + "|" + personality text of row (n mod 81), or kOutOfRangeText.
// Throws text::ConversionError when the text is not a signed 64-bit decimal integer.
std::string numberinfostr(std::string_view number);

struct NumberReading {
    std::string_view verse;
    std::string_view verdict;  // 吉, 凶, 吉带凶 or 凶带吉
    std::string_view personality;
};
// Row 0..80 of the table; throws std::out_of_range for any other row.
NumberReading NumberRow(int row);

}  // namespace kelvara::divination
