#pragma once
// The day search behind the activity-day and wedding-day windows and `kelvara-cli search`.
//
// 宜 rule: a day is offered when its 宜 list holds the activity as a whole term, its 忌 list
// holds neither the activity nor 诸事不宜, its 冲 animal is none of the persons' animals and its
// 煞 direction is not excluded.
// 忌 rule: every day whose 忌 list holds the activity or 诸事不宜; the persons and the 煞
// directions remove nothing there, the day's note names who it clashes with and which excluded
// direction its 煞 faces.
// Qt-free; texts are UTF-8.
#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/CalendarNames.h"

namespace kelvara::data {
class DayStore;
}

namespace kelvara::almanac {

// The range combo's entries and how many days after today each one reaches.
inline constexpr std::array<std::string_view, 6> kSearchRangeNames{
    "3天以内", "一周以内", "一月以内", "三月以内", "半年以内", "一年以内"};
inline constexpr std::array<int, 6> kSearchRangeDays{2, 6, 29, 89, 181, 364};

// 0 鼠 .. 11 猪, as they follow the earthly branches.
inline constexpr const auto& kZodiacAnimals = calendar::kAnimals;

// 煞东, 煞南, 煞西, 煞北, in the order of the window's check boxes.
enum class ShaDirection { East = 0, South = 1, West = 2, North = 3 };
inline constexpr std::array<std::string_view, 4> kShaDirectionNames{"东", "南", "西", "北"};

// The markers almanacs print inside the lists; they are no activities.
inline constexpr std::string_view kNothingGood = "诸事不宜";
inline constexpr std::string_view kNothingElse = "馀事勿取";
// Whether a term of a 宜 or 忌 list names an activity: not a marker, not "无" (no term).
bool IsActivityTerm(std::string_view term);

// Birth years the zodiac rule covers: the calendar's years.
inline constexpr int kFirstBirthYear = calendar::kFirstYear;
inline constexpr int kLastBirthYear = calendar::kLastYear;

// The activity a window title names: the title without "吉日", trimmed ("开市吉日" -> "开市").
std::string ActivityFromTitle(std::string_view title);

// The zodiac animal (index into kZodiacAnimals) of a person born on the day: the animal's year
// begins on the 立春 day. Empty outside kFirstBirthYear..kLastBirthYear.
std::optional<int> ZodiacOfBirth(std::chrono::year_month_day birth);

// Whether a birth date can stand for a person: someone born today or later is a date left
// unchanged (the windows start on today), not a person.
enum class BirthCheck { Ok, NotPast, OutsideYears };
BirthCheck CheckBirth(std::chrono::year_month_day birth, std::chrono::year_month_day today);

// The clashing animal and the 煞 direction of a 冲 text such as "冲狗(壬戌)煞南".
struct CongSha {
    int animal = 0;
    ShaDirection sha = ShaDirection::East;
};
std::optional<CongSha> ParseCong(std::string_view cong);

// Whether a list of terms joined by blanks holds the term as a whole entry.
bool ListHasTerm(std::string_view list, std::string_view term);

// A person whose zodiac animal the search looks at; the birth date passed CheckBirth.
struct SearchPerson {
    std::string name;  // "老公", "启用人员2"
    std::chrono::year_month_day birth;
};

// A checked search: the rule, the days FROM..TO and the filters.
struct DaySearchSpec {
    std::string activity;
    bool avoid = false;  // the 忌 rule instead of the 宜 rule
    std::chrono::year_month_day first;
    std::chrono::year_month_day last;
    std::vector<SearchPerson> persons;
    std::array<bool, 4> excluded_sha{};  // indexed by ShaDirection
    // "休息日", "工作日" or "" for a day, when holiday data is at hand.
    std::function<std::string(std::chrono::year_month_day)> rest_or_work;
};

struct FoundDay {
    std::string date;     // "2027-01-05"
    std::string weekday;  // 星期一 .. 星期日
    std::string lunar;    // "农历冬月廿四"
    std::string tianshen;  // the day's 天神 and whether it makes a 黄道 or 黑道 day: "青龙黄道日"
    std::string jianchu;       // the 建除 value as a day: "成日"
    std::string cong;          // 冲煞: "冲虎(甲寅)煞南"
    std::string rest_or_work;  // "休息日", "工作日", or "" without holiday data
    std::string lucky_hours;   // 宜 rule: the day's 吉 hours, "吉时：子 丑 卯 午 申 酉"
    std::string list;          // the 宜 (or 忌) list, the searched term first
    std::string note;          // 忌 rule: "冲老公 煞南"; "" otherwise
};

struct DaySearchResult {
    std::vector<FoundDay> days;
    // The days searched: the asked range within the data's days. past_end: the asked range ran
    // past the last day of the data; an empty search (first > last) read nothing.
    std::chrono::year_month_day first;
    std::chrono::year_month_day last;
    bool before_start = false;
    bool past_end = false;
    bool activity_seen = false;  // some 宜 or 忌 list of the range names the activity
    int matched = 0;       // days whose 宜 holds the activity (忌 rule: whose 忌 list counts)
    int contradicted = 0;  // 宜 rule: matched days whose 忌 holds the activity or 诸事不宜
    int clashed = 0;       // 宜 rule: days the persons' animals or the 煞 boxes removed
    std::vector<int> clashed_by_person;  // per person of the request
    std::array<int, 4> clashed_by_sha{};
};

// Reads the range's rows from the almanac file and applies the rule. Data failures throw
// kelvara::data::DataError.
DaySearchResult RunDaySearch(const DaySearchSpec& spec, const data::DayStore& days);

// The persons with their animals and the excluded directions, as the heading states them;
// "" without filters.
std::string FiltersText(const DaySearchSpec& spec);
// Why nothing was found and what to change; `longer_range` says whether the asker can choose
// a longer range at all (the data's end is checked here).
std::string NothingFoundText(const DaySearchSpec& spec, const DaySearchResult& result,
                             bool longer_range);
// The heading and one line per day (or why there is none), joined by "\n".
std::string ResultText(const DaySearchSpec& spec, const DaySearchResult& result, bool longer_range);

// Every activity named in a 宜 or 忌 list of the data, the most frequent first, and the ones
// closest to a word that is none of them.
std::vector<std::string> ActivityTerms(const data::DayStore& days);
std::vector<std::string> ClosestTerms(std::string_view word, const std::vector<std::string>& terms,
                                      std::size_t count);

// One person's birth date as the window's combos hold it.
struct BirthInput {
    std::string person;  // how the notice names the person: "启用人员2", "老公"
    std::string year;
    std::string month;
    std::string day;
};

// The windows' input: the texts of their controls.
struct DaySearchRequest {
    std::string activity;
    std::string range;                   // text of the range combo, one of kSearchRangeNames
    std::string choice;                  // "宜" or "忌"
    std::vector<BirthInput> persons;     // the ticked persons only
    std::array<bool, 4> excluded_sha{};  // indexed by ShaDirection
    std::chrono::year_month_day today;
    std::function<std::string(std::chrono::year_month_day)> rest_or_work;
};

struct DaySearchOutcome {
    std::string notice;  // not empty: the input was refused and nothing was searched
    std::vector<FoundDay> days;
    std::string text;  // the result lines for the memo, joined by "\n"
};

// Checks the windows' input, searches and formats the result.
DaySearchOutcome SearchDays(const DaySearchRequest& request, const data::DayStore& days);

}  // namespace kelvara::almanac
