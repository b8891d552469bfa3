#pragma once
// Lunar months as spans of Gregorian days, for going from a lunar date to the Gregorian day:
// which months a lunar year has, how long each is, and on which day each begins. Built once
// from DateCn::LunarDate over the engine's whole range.
#include <optional>
#include <string>

#include "calendar/DateCn.h"

namespace DateCn {

// The leap month of a lunar year (the number of the ordinary month it follows), 0 for none or
// for a year the engine does not cover.
int LeapMonthOf(int lunar_year);

// Days (29 or 30) of a lunar month, 0 when the year has no such month or its length is not
// known (a month running past the end of the range).
int LunarMonthLength(int lunar_year, int month, bool leap);

// The Gregorian day of lunar year/month/day exactly as given: nothing when the month or the
// day does not exist in that year or the day lies outside the engine's range.
std::optional<Date> SolarDateOfLunar(int lunar_year, int month, bool leap, int day);

// "八月十五", "闰四月初八", "冬月三十" for a lunar month and day; "" when out of bounds.
std::string LunarMonthDayText(int month, bool leap, int day);

// The lunar date of a Gregorian day written as "农历八月十五"; "" outside the range.
std::string LunarDateText(Date date);

}  // namespace DateCn
