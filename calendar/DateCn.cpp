#include "calendar/DateCn.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "calendar/DateCnTables.h"

namespace DateCn {

const char* const kLunarMonthNames[13] = {"",   "正", "二", "三", "四", "五", "六",
                                          "七", "八", "九", "十", "冬", "腊"};
const char* const kLunarDayNames[31] = {
    "",     "初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
    "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十", "廿一",
    "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};
const char* const kSolarTermNames[25] = {"",     "小寒", "大寒", "立春", "雨水", "惊蛰", "春分",
                                         "清明", "谷雨", "立夏", "小满", "芒种", "夏至", "小暑",
                                         "大暑", "立秋", "处暑", "白露", "秋分", "寒露", "霜降",
                                         "立冬", "小雪", "大雪", "冬至"};

namespace {

constexpr bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

constexpr int kMonthLengths[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                      {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};
// Days before each month.
constexpr int kDaysBefore[2][12] = {{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
                                    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335}};

// The lunar months of one Gregorian year, decoded once at compile time. Run k begins on the
// zero-based day of year `start[k]` (the month in force on 1 January begins before day 0, at
// 1 - its day number), so a day t of that run is lunar day t - start[k] + 1. Months are signed,
// negative for a leap month.
struct YearRuns {
    std::array<std::int16_t, 16> start{};
    std::array<std::int8_t, 16> month{};
    std::int8_t count = 0;
};

constexpr int kYears = tables::kTableLastYear - tables::kTableFirstYear + 1;

constexpr std::array<YearRuns, kYears> BuildRuns() {
    std::array<YearRuns, kYears> all{};
    bool prev_dec31_leap = false;  // no look before the first year of the tables
    for (int i = 0; i < kYears; ++i) {
        const int year = tables::kTableFirstYear + i;
        const std::uint32_t entry = tables::kLunarYearTable[static_cast<std::size_t>(i)];
        const int b0 = static_cast<int>(entry >> 24);
        const int mask = static_cast<int>((entry >> 8) & 0xFFFF);
        const int leap = static_cast<int>(entry & 0xFF);
        const int first_day = b0 & 0x7F;
        const int last_t = IsLeapYear(year) ? 365 : 364;

        int months[17] = {};
        months[0] = (b0 & 0x80) ? 12 : 11;
        for (int k = 0; k < 16; ++k) {
            if (months[k] == leap) {
                months[k + 1] = -leap;
            } else {
                const int next = (months[k] < 0 ? -months[k] : months[k]) + 1;
                months[k + 1] = next == 13 ? 1 : next;
            }
        }
        YearRuns& runs = all[static_cast<std::size_t>(i)];
        runs.start[0] = static_cast<std::int16_t>(1 - first_day);
        runs.month[0] = static_cast<std::int8_t>(prev_dec31_leap ? -months[0] : months[0]);
        runs.count = 1;
        int acc = ((mask >> 15) & 1 ? 30 : 29) - first_day;
        for (int k = 1; k < 16 && acc + 1 <= last_t; ++k) {
            runs.start[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(acc + 1);
            runs.month[static_cast<std::size_t>(k)] = static_cast<std::int8_t>(months[k]);
            runs.count = static_cast<std::int8_t>(k + 1);
            acc += (mask >> (15 - k)) & 1 ? 30 : 29;
        }
        prev_dec31_leap = runs.month[static_cast<std::size_t>(runs.count - 1)] < 0;
    }
    return all;
}

constexpr std::array<YearRuns, kYears> kRuns = BuildRuns();
static_assert(tables::kTableFirstYear <= kFirstYear && kLastYear <= tables::kTableLastYear,
              "the tables cover the calendar range");

int MonthOf(LunarCode code) {
    return code / 100;
}
int DayOf(LunarCode code) {
    return std::abs(code % 100);
}

bool InRange(int year) {
    return year >= kFirstYear && year <= kLastYear;
}

std::string MonthNameOf(LunarCode code) {
    const int m = MonthOf(code);
    if (m == 0) {
        return {};
    }
    if (m < 0) {
        return std::string("闰") + kLunarMonthNames[-m];
    }
    return std::string(kLunarMonthNames[m]) + "月";
}

const char* LunarFestivalOf(Date date, LunarCode code) {
    if (code == 0) {
        return "";
    }
    const int m = MonthOf(code);  // festivals match ordinary months only: 闰五 is not 五月
    switch (DayOf(code)) {
        case 1:
            return m == 1 ? "春节" : "";
        case 5:
            return m == 5 ? "端午节" : "";
        case 7:
            return m == 7 ? "七夕节" : "";
        case 8:
            return m == 12 ? "腊八节" : "";
        case 9:
            return m == 9 ? "重阳节" : "";
        case 15:
            return m == 8 ? "中秋节" : m == 1 ? "元宵节" : "";
        default:
            break;
    }
    // The last day of the lunar year: the next day is in 正月 and this one is not. The next
    // day of 31 December 2100 has no lunar date, so it never counts as 正月.
    if (m == 1) {
        return "";
    }
    const LunarCode next = LunarDate(Date{std::chrono::sys_days{date} + std::chrono::days{1}});
    return MonthOf(next) == 1 ? "除夕" : "";
}

const char* SolarFestivalOf(int day, Date date) {
    const int month = static_cast<int>(static_cast<unsigned>(date.month()));
    if (day < 1 || day > 31) {
        return "";
    }
    const Date dated{date.year(), date.month(), std::chrono::day{static_cast<unsigned>(day)}};
    if (!dated.ok()) {
        return "";
    }
    // The n-th given weekday of the month: that weekday, and (day - 1) / 7 == n - 1.
    const auto nth_weekday = [&](unsigned weekday, int n) {
        return std::chrono::weekday{std::chrono::sys_days{dated}}.c_encoding() == weekday &&
               (day - 1) / 7 == n - 1;
    };
    switch (month) {
        case 1:
            return day == 1 ? "元旦节" : "";
        case 2:
            return day == 14 ? "情人节" : "";
        case 3:
            return day == 8 ? "妇女节" : "";
        case 4:
            return day == 1 ? "愚人节" : "";
        case 5:
            return day == 1 ? "劳动节" : day == 4 ? "青年节" : nth_weekday(0, 2) ? "母亲节" : "";
        case 6:
            return day == 1 ? "儿童节" : nth_weekday(0, 3) ? "父亲节" : "";
        case 7:
            return day == 1 ? "建党节" : "";
        case 8:
            return day == 1 ? "建军节" : "";
        case 9:
            return day == 10 ? "教师节" : "";
        case 10:
            return day == 1 ? "国庆节" : day == 6 ? "老人节" : day == 31 ? "万圣节" : "";
        case 11:
            return day == 8 ? "记者日" : nth_weekday(4, 4) ? "感恩节" : "";
        case 12:
            return day == 25 ? "圣诞节" : "";
        default:
            return "";
    }
}

int YearOf(Date date) {
    return static_cast<int>(date.year());
}
int MonthNumber(Date date) {
    return static_cast<int>(static_cast<unsigned>(date.month()));
}
int DayNumber(Date date) {
    return static_cast<int>(static_cast<unsigned>(date.day()));
}

}  // namespace

int DayOfYear(Date date) {
    if (!date.ok()) {
        return 0;
    }
    return kDaysBefore[IsLeapYear(YearOf(date))][MonthNumber(date) - 1] + DayNumber(date);
}

LunarCode LunarDate(Date date) {
    const int year = YearOf(date);
    if (!InRange(year) || !date.ok()) {
        return 0;
    }
    const YearRuns& runs = kRuns[static_cast<std::size_t>(year - tables::kTableFirstYear)];
    const int t = DayOfYear(date) - 1;
    int k = runs.count - 1;
    while (runs.start[static_cast<std::size_t>(k)] > t) {
        --k;
    }
    const int month = runs.month[static_cast<std::size_t>(k)];
    const int day = t - runs.start[static_cast<std::size_t>(k)] + 1;
    return month > 0 ? month * 100 + day : month * 100 - day;
}

int DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) {
        return 0;
    }
    return kMonthLengths[IsLeapYear(year)][month - 1];
}

int DaysInMonthOf(Date date) {
    return DaysInMonth(YearOf(date), MonthNumber(date));
}

Date ClampedDate(int year, int month, int day) {
    const int length = DaysInMonth(year, month);
    if (length > 0) {
        day = day < 1 ? 1 : (day > length ? length : day);
    }
    return Date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                std::chrono::day{static_cast<unsigned>(day)}};
}

std::string LunarMonthName(Date date) {
    return MonthNameOf(LunarDate(date));
}

std::string LunarDayName(Date date) {
    const LunarCode code = LunarDate(date);
    return code == 0 ? std::string() : std::string(kLunarDayNames[DayOf(code)]);
}

std::string LunarFestival(Date date) {
    return LunarFestivalOf(date, LunarDate(date));
}

int SolarTermIndex(int year, int month, int day) {
    if (!InRange(year) || month < 1 || month > 12) {
        return 0;
    }
    const unsigned byte = tables::kSolarTermTable[static_cast<std::size_t>(
        (year - tables::kTableFirstYear) * 12 + (month - 1))];
    if (day < 15) {
        return day == 15 - static_cast<int>(byte >> 4) ? 2 * month - 1 : 0;
    }
    return day == 15 + static_cast<int>(byte & 0xF) ? 2 * month : 0;
}

int JieDay(int year, int month) {
    if (!InRange(year) || month < 1 || month > 12) {
        return 0;
    }
    const unsigned byte = tables::kSolarTermTable[static_cast<std::size_t>(
        (year - tables::kTableFirstYear) * 12 + (month - 1))];
    return 15 - static_cast<int>(byte >> 4);
}

std::string SolarTermName(Date date) {
    if (!date.ok()) {
        return {};
    }
    return kSolarTermNames[SolarTermIndex(YearOf(date), MonthNumber(date), DayNumber(date))];
}

std::string SolarFestival(int day, Date date) {
    return SolarFestivalOf(day, date);
}

std::string ZodiacName(Date date) {
    const LunarCode code = LunarDate(date);
    if (code == 0) {
        return {};
    }
    const int k = ((YearOf(date) - 1972) % 12 + 12) % 12;
    // Before the lunar new year (January to March, still in 冬月 or 腊月, leap or not) the
    // date lies in the previous lunar year.
    const bool previous_year = MonthNumber(date) <= 3 && std::abs(MonthOf(code)) >= 11;
    const auto animal = static_cast<std::size_t>(previous_year ? (k + 11) % 12 : k);
    return std::string(kelvara::calendar::kBranches[animal]) +
           std::string(kelvara::calendar::kAnimals[animal]);
}

std::string ConstellationName(Date date) {
    if (!date.ok()) {
        return {};
    }
    // The sign that begins in each month, and the day it begins (23 August is 处女座).
    static constexpr const char* kSignFrom[13] = {"",       "水瓶座", "双鱼座", "白羊座", "金牛座",
                                                  "双子座", "巨蟹座", "狮子座", "处女座", "天秤座",
                                                  "天蝎座", "射手座", "摩羯座"};
    static constexpr int kSignFirstDay[13] = {0, 20, 19, 21, 20, 21, 22, 23, 23, 23, 24, 22, 22};
    const int m = MonthNumber(date);
    if (DayNumber(date) >= kSignFirstDay[m]) {
        return kSignFrom[m];
    }
    return kSignFrom[m == 1 ? 12 : m - 1];
}

std::string ConstellationOfDay(int day, Date date) {
    if (day < 1 || day > 31) {
        return {};
    }
    return ConstellationName(
        Date{date.year(), date.month(), std::chrono::day{static_cast<unsigned>(day)}});
}

CellText CalendarCellText(Date date) {
    const LunarCode code = LunarDate(date);
    if (const char* festival = LunarFestivalOf(date, code); *festival != '\0') {
        return {festival, CellKind::LunarFestival};
    }
    if (std::string term = SolarTermName(date); !term.empty()) {
        return {std::move(term), CellKind::SolarTerm};
    }
    if (date.ok()) {
        if (const char* festival = SolarFestivalOf(DayNumber(date), date); *festival != '\0') {
            return {festival, CellKind::SolarFestival};
        }
    }
    if (code == 0) {
        return {{}, CellKind::DayName};
    }
    if (DayOf(code) == 1) {
        return {MonthNameOf(code), CellKind::MonthName};
    }
    return {kLunarDayNames[DayOf(code)], CellKind::DayName};
}

}  // namespace DateCn
