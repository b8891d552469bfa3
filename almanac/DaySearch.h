#pragma once
// The day search behind the activity-day and wedding-day windows: the days of a range whose
// 宜 (or 忌) list holds the activity, without the days that clash with a ticked person's
// zodiac animal or whose 煞 direction is excluded. Qt-free; texts are UTF-8.
#include <array>
#include <chrono>
#include <cstddef>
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
    "3天以内", "一周以内", "一月以内", "三月以内", "半年以内", "一年以年"};
inline constexpr std::array<int, 6> kSearchRangeDays{2, 6, 29, 89, 181, 364};

// 0 鼠 .. 11 猪, as they follow the earthly branches.
inline constexpr const auto& kZodiacAnimals = calendar::kAnimals;

// 煞东, 煞南, 煞西, 煞北, in the order of the window's check boxes.
enum class ShaDirection { East = 0, South = 1, West = 2, North = 3 };

// Birth years the zodiac rule covers: the calendar's years.
inline constexpr int kFirstBirthYear = calendar::kFirstYear;
inline constexpr int kLastBirthYear = calendar::kLastYear;

// The activity a window title names: the title without "吉日", trimmed ("开市吉日" -> "开市").
std::string ActivityFromTitle(std::string_view title);

// The zodiac animal (index into kZodiacAnimals) of a person born on the day: the animal's year
// begins on the 立春 day. Empty outside kFirstBirthYear..kLastBirthYear.
std::optional<int> ZodiacOfBirth(std::chrono::year_month_day birth);

// The clashing animal and the 煞 direction of a 冲 text such as "冲狗(壬戌)煞南".
struct CongSha {
    int animal = 0;
    ShaDirection sha = ShaDirection::East;
};
std::optional<CongSha> ParseCong(std::string_view cong);

// Whether a list of terms joined by blanks holds the term as a whole entry.
bool ListHasTerm(std::string_view list, std::string_view term);

// One person's birth date as the window's combos hold it.
struct BirthInput {
    std::string person;  // how the notice names the person: "启用人员2", "老公"
    std::string year;
    std::string month;
    std::string day;
};

struct DaySearchRequest {
    std::string activity;
    std::string range;                   // text of the range combo, one of kSearchRangeNames
    std::string choice;                  // "宜" or "忌"
    std::vector<BirthInput> persons;     // the ticked persons only
    std::array<bool, 4> excluded_sha{};  // indexed by ShaDirection
    std::chrono::year_month_day today;
};

struct FoundDay {
    std::string date;     // gn as stored
    std::string weekday;  // 星期一 .. 星期日
    std::string lunar;    // the lunar date from the overview, "农历冬月廿四"
    std::string cong;     // 冲煞
    std::string list;     // the 宜 (or 忌) list
};

struct DaySearchOutcome {
    std::string notice;  // not empty: the input was refused and nothing was searched
    std::vector<FoundDay> days;
    std::string text;  // the result lines for the memo, joined by "\n"
};

// Checks the input, reads the range's rows from the almanac file, filters and formats them.
// Data failures throw kelvara::data::DataError.
DaySearchOutcome SearchDays(const DaySearchRequest& request, const data::DayStore& days);

}  // namespace kelvara::almanac
