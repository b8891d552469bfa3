#pragma once
// The Chinese calendar engine: Gregorian dates 1900-01-01 .. 2100-12-31 to lunar dates,
// the names of lunar months and days, lunar and Gregorian festivals, the 24 solar terms,
// zodiac animals and constellations. Pure functions over read-only tables; texts are UTF-8
// and an empty text means "none".
#include <chrono>
#include <cstdint>
#include <string>

#include "calendar/CalendarNames.h"

namespace DateCn {

using Date = std::chrono::year_month_day;

inline constexpr int kFirstYear = kelvara::calendar::kFirstYear;
inline constexpr int kLastYear = kelvara::calendar::kLastYear;

// Lunar month x 100 + lunar day, negated for a leap month; 0 outside 1900..2100 and for a
// date that does not exist (30 February).
using LunarCode = std::int32_t;

int DayOfYear(Date date);
LunarCode LunarDate(Date date);
int DaysInMonth(int year, int month);  // 0 for a month outside 1..12
int DaysInMonthOf(Date date);
Date ClampedDate(int year, int month, int day);  // day brought into 1..length of the month

std::string LunarMonthName(Date date);  // 正月 .. 腊月, 闰四 for a leap month; "" outside range
std::string LunarDayName(Date date);    // 初一 .. 三十; "" outside range
std::string LunarFestival(Date date);
int SolarTermIndex(int year, int month, int day);  // 1..24 or 0 (also outside 1900..2100)
// The day of the month on which the month's 节 falls, the first of its two solar terms (小寒 in
// January, 立春 in February, .. 大雪 in December); 0 outside 1900..2100 or 1..12.
int JieDay(int year, int month);
std::string SolarTermName(Date date);
std::string SolarFestival(int day, Date date);  // "" for a day not in the date's month
std::string ZodiacName(Date date);              // 子鼠 .. 亥猪; "" outside range
std::string ConstellationName(Date date);
std::string ConstellationOfDay(int day, Date date);  // "" for a day not in the month

// Names used by the tables above, for callers that compose their own texts.
extern const char* const kLunarMonthNames[13];  // [1..12]: 正 .. 腊
extern const char* const kLunarDayNames[31];    // [1..30]: 初一 .. 三十
extern const char* const kSolarTermNames[25];   // [1..24]: 小寒 .. 冬至

// The lunar text under a day of the perpetual calendar grid, and which rule chose it.
enum class CellKind { DayName, MonthName, SolarFestival, SolarTerm, LunarFestival };
struct CellText {
    std::string text;
    CellKind kind;
};
// From the strongest: lunar festival, solar term, Gregorian festival, the lunar month name
// on the first day of a lunar month, the lunar day name. Outside 1900..2100 the lunar rules
// give nothing, so the text may be a Gregorian festival or "" (kind DayName).
CellText CalendarCellText(Date date);

}  // namespace DateCn
