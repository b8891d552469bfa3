#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace kelvara::text {

// Reads date text written year-month-day with "-" between three unsigned decimal numbers,
// with or without leading zeros ("2024-01-05", "2024-1-5"): year 1 to 9999, month 1 to 12,
// day within that month. Nothing else is accepted: no blanks, signs or other separators.
// The rule is the program's own and does not depend on LANG or LC_TIME.
std::optional<std::chrono::year_month_day> ParseDateText(std::string_view text);

// "yyyy-MM-dd" for a valid date.
std::string FormatIsoDate(std::chrono::year_month_day date);

// The text with each full-width digit (０..９, as Chinese input methods type them) written as
// its ASCII digit; everything else unchanged.
std::string AsciiDigits(std::string_view text);

// The check of a date query's three boxes (year, month, day): full-width digits read as digits
// (AsciiDigits), each text trimmed and present,
// and the three joined as "year-month-day" a valid date text. On success `text` is the joined
// text as typed (leading zeros kept) and `notice` is empty; otherwise `notice` says what to
// choose: "请选择年!", "请选择月!", "请选择日!" or "请选择有效的日期!".
struct DateQuery {
    std::string year, month, day;  // trimmed
    std::string text;
    std::chrono::year_month_day date{};
    std::string notice;
};
DateQuery CheckDateQuery(std::string_view year, std::string_view month, std::string_view day);

}  // namespace kelvara::text
