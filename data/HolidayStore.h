#pragma once
// The holiday arrangements in force: the program's own, from the table `holiday` of the
// almanac data file (read-only; every row checked against its checksum and the file's
// contents table, so that damage is an error and never a shorter answer), with the user's own
// file of the readable form (calendar/Holidays.h) over them day by day. The user's file is
// only read: a missing one is normal, a malformed line is reported and the rest still counts.
#include <cstddef>
#include <string>
#include <vector>

#include "calendar/Holidays.h"

namespace kelvara::data {

// The user's file: UserDataDirectory() + "/holidays.tsv"; "" when there is no such folder
// (neither XDG_DATA_HOME nor HOME set).
std::string DefaultHolidayOverridePath();

// The days of the holiday table of the data file the connection string names, in date order.
// Throws DataError naming the file for a missing file or table and for any damage.
std::vector<calendar::HolidayDay> ShippedHolidays(const std::string& connection);

struct HolidayLoad {
    calendar::HolidayCalendar calendar;
    // What was wrong with the user's file: one text per malformed line
    // ("<file> 第 <n> 行：<why>") for the first calendar::kListedProblems of them, or why the
    // file could not be read at all; and how many more lines are malformed.
    std::vector<std::string> problems;
    std::size_t unlisted_problems = 0;

    // The problems as they are told: the texts, then calendar::MoreProblemsText for the others.
    std::vector<std::string> ProblemLines() const;
};

// The shipped days with those of the user's file over them; `override_path` "" for none.
// Throws DataError for the shipped table only.
HolidayLoad LoadHolidays(const std::string& connection, const std::string& override_path);

}  // namespace kelvara::data
