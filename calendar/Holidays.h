#pragma once
// Public holidays and adjusted working days (放假 and 调休) as the State Council's yearly
// notices set them. Their readable form is UTF-8 text, tab separated, one line per day,
// grouped under the notice that set the days:
//
//   # comment lines start with '#'; blank lines are ignored
//   notice<TAB>2025<TAB>国务院办公厅关于2025年部分节假日安排的通知（国办发明电〔2024〕12号）
//   2025-01-01<TAB>元旦<TAB>休
//   2025-01-26<TAB>春节<TAB>班
//
// The program's own arrangements come from calendar/data/holidays.tsv, built into the almanac
// data file; a user's file of the same form overrides them day by day (data/HolidayStore.h).
// A year is known when a notice for it is at hand; for the other years nothing is guessed.
// Qt-free; texts are UTF-8.
#include <chrono>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kelvara::calendar {

// 休: a day off; 班: a weekend day that is a working day (调休上班).
enum class HolidayKind { Rest, Work };
inline constexpr std::string_view kRestMark = "休";
inline constexpr std::string_view kWorkMark = "班";
std::string_view KindMark(HolidayKind kind);

inline constexpr std::string_view kRestDay = "休息日";
inline constexpr std::string_view kWorkDay = "工作日";

struct HolidayDay {
    std::chrono::year_month_day date;
    std::string name;  // "春节"
    HolidayKind kind = HolidayKind::Rest;
    int notice_year = 0;  // the year of the notice that set the day
    std::string notice;   // the notice's title

    bool operator==(const HolidayDay&) const = default;
};

// A line the parser could not use, and why.
struct HolidayProblem {
    std::string file;
    int line = 0;
    std::string what;
    // "<file> 第 <line> 行：<what>"
    std::string Text() const;
};

// How many problems of a file are told one by one; the rest are only counted.
inline constexpr std::size_t kListedProblems = 10;

struct HolidayFile {
    std::vector<HolidayDay> days;  // in the file's order
    // The problems of the first lines, in line order, at most as many as asked for; and how
    // many other lines have a problem.
    std::vector<HolidayProblem> problems;
    std::size_t unlisted_problems = 0;
};

// The line that stands for the problems not listed: "……另有 <count> 行有误".
std::string MoreProblemsText(std::size_t count);

// Reads a file's text; `file_name` names it in the problems. Every line that is not a comment,
// blank, a notice or a day of the notice above it is a problem, and the other lines still
// count. A day line is refused when it is not three cells "date<TAB>name<TAB>休|班" with a
// date of the calendar's range written yyyy-MM-dd, when no notice line stands above it, when
// its date lies outside the notice's year and the years either side, when it repeats a date
// of its own notice, or for 班 on a day that is no Saturday or Sunday. A day a later notice
// names again takes the later notice's arrangement (as the 2020 notice lengthening 春节 did). A
// notice line without day lines is a problem too: it would make a year known without a single day.
// A line with invisible formatting (text/Utf8.h) in any cell is refused. Only the problems of
// the first `listed` lines are kept; the time taken grows with the file's size only.
HolidayFile ParseHolidayText(std::string_view text, std::string_view file_name,
                             std::size_t listed = kListedProblems);

// The arrangements in force: the shipped days, with a user's days over them.
class HolidayCalendar {
  public:
    HolidayCalendar() = default;  // knows no year

    // Adds the days; a day replaces one of the same date added before.
    void Add(const std::vector<HolidayDay>& days);

    // The arrangement of a day, or nullptr.
    const HolidayDay* Find(std::chrono::year_month_day date) const;
    // "春节 休", "春节 班", or "" for a day without arrangement.
    std::string Label(std::chrono::year_month_day date) const;
    // Every day of the Gregorian year with an arrangement, whichever notice set it, in date
    // order.
    std::vector<HolidayDay> DaysOfYear(int year) const;
    // Whether a notice for the year is at hand.
    bool KnowsYear(int year) const { return years_.count(year) != 0; }
    // For a day of a known year (or a day with an arrangement): kRestDay for a 休 day and a
    // Saturday or Sunday that is not 班, kWorkDay otherwise; "" for other days.
    std::string_view RestOrWork(std::chrono::year_month_day date) const;
    bool Empty() const { return days_.empty(); }

  private:
    std::map<std::chrono::sys_days, HolidayDay> days_;
    std::set<int> years_;
};

}  // namespace kelvara::calendar
