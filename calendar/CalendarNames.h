#pragma once
// The calendar's name tables and the range of dates the program covers, in one place for the
// engine, the almanac, the day search, the windows and the command line. Texts are UTF-8.
#include <array>
#include <chrono>
#include <string_view>

namespace kelvara::calendar {

// The supported dates: every day from 1 January of kFirstYear to 31 December of kLastYear.
inline constexpr int kFirstYear = 1900;
inline constexpr int kLastYear = 2100;
inline constexpr std::chrono::year_month_day kFirstDate{std::chrono::year{kFirstYear},
                                                        std::chrono::January, std::chrono::day{1}};
inline constexpr std::chrono::year_month_day kLastDate{std::chrono::year{kLastYear},
                                                       std::chrono::December, std::chrono::day{31}};
// "1900-01-01 .. 2100-12-31", as messages state the range.
inline constexpr std::string_view kRangeText = "1900-01-01 .. 2100-12-31";

inline constexpr bool InRange(std::chrono::year_month_day date) {
    return date.ok() && date >= kFirstDate && date <= kLastDate;
}

// Heavenly stems 甲..癸 (0..9) and earthly branches 子..亥 (0..11).
inline constexpr std::array<std::string_view, 10> kStems{"甲", "乙", "丙", "丁", "戊",
                                                         "己", "庚", "辛", "壬", "癸"};
inline constexpr std::array<std::string_view, 12> kBranches{"子", "丑", "寅", "卯", "辰", "巳",
                                                            "午", "未", "申", "酉", "戌", "亥"};

// The zodiac animals 鼠..猪 (0..11), in the order of the branches.
inline constexpr std::array<std::string_view, 12> kAnimals{"鼠", "牛", "虎", "兔", "龙", "蛇",
                                                           "马", "羊", "猴", "鸡", "狗", "猪"};

// 星期日..星期六, indexed by std::chrono::weekday::c_encoding() (Sunday 0).
inline constexpr std::array<std::string_view, 7> kWeekdays{"星期日", "星期一", "星期二", "星期三",
                                                           "星期四", "星期五", "星期六"};

inline std::string_view WeekdayName(std::chrono::year_month_day date) {
    return kWeekdays[std::chrono::weekday{std::chrono::sys_days{date}}.c_encoding()];
}

}  // namespace kelvara::calendar
