#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "calendar/DateCn.h"
#include "calendar/DateCnTables.h"

namespace {

using namespace DateCn;
using std::chrono::days;
using std::chrono::sys_days;

Date D(int y, int m, int d) {
    return Date{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                std::chrono::day{static_cast<unsigned>(d)}};
}

std::string Iso(Date d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return buf;
}

// The conversion as the table format describes it, decoded afresh on every call: the month
// sequence M[0..16] and lengths D[0..15] of the year's entry, the first month's leap flag taken
// from 31 December of the year before.
LunarCode ReferenceLunarDate(Date date) {
    const int y = static_cast<int>(date.year());
    if (y < kFirstYear || y > kLastYear) {
        return 0;
    }
    const std::uint32_t e =
        tables::kLunarYearTable[static_cast<std::size_t>(y - tables::kTableFirstYear)];
    const int b0 = static_cast<int>(e >> 24);
    const int mask = static_cast<int>((e >> 8) & 0xFFFF);
    const int leap = static_cast<int>(e & 0xFF);
    const int n = b0 & 0x7F;
    int m[17];
    int len[16];
    m[0] = (b0 & 0x80) != 0 ? 12 : 11;
    for (int k = 0; k < 16; ++k) {
        len[k] = ((mask >> (15 - k)) & 1) != 0 ? 30 : 29;
        if (m[k] == leap) {
            m[k + 1] = -leap;
        } else {
            m[k + 1] = std::abs(m[k]) + 1 == 13 ? 1 : std::abs(m[k]) + 1;
        }
    }
    const int t = static_cast<int>((sys_days{date} - sys_days{D(y, 1, 1)}).count());
    int month = 0;
    int day = 0;
    if (t <= len[0] - n) {
        day = n + t;
        month = m[0];
        if (y > kFirstYear && ReferenceLunarDate(D(y - 1, 12, 31)) < 0) {
            month = -month;
        }
    } else {
        int acc = len[0] - n;
        int k = 1;
        while (t > acc + len[k]) {
            acc += len[k];
            ++k;
        }
        month = m[k];
        day = t - acc;
    }
    return month > 0 ? month * 100 + day : month * 100 - day;
}

template <typename F>
void ForEachDay(F f) {
    for (sys_days d = sys_days{kelvara::calendar::kFirstDate};
         d <= sys_days{kelvara::calendar::kLastDate}; d += days{1}) {
        f(Date{d});
    }
}

TEST(LunarDate, AgreesWithTableDecodingOnEveryDay) {
    int mismatches = 0;
    ForEachDay([&](Date d) {
        if (LunarDate(d) != ReferenceLunarDate(d) && ++mismatches <= 5) {
            ADD_FAILURE() << Iso(d) << ": " << LunarDate(d) << " vs " << ReferenceLunarDate(d);
        }
    });
    EXPECT_EQ(mismatches, 0);
}

// Every day continues its month or starts another after day 29 or 30; a new month is the
// next one, or the leap repeat of the one just ended.
TEST(LunarDate, WholeRangeWalksMonthByMonth) {
    LunarCode prev = 0;
    int new_years = 0;
    ForEachDay([&](Date d) {
        const LunarCode code = LunarDate(d);
        ASSERT_NE(code, 0) << Iso(d);
        if (prev != 0) {
            const int pm = prev / 100, pd = std::abs(prev % 100);
            const int m = code / 100, day = std::abs(code % 100);
            if (m == pm) {
                EXPECT_EQ(day, pd + 1) << Iso(d);
            } else {
                EXPECT_EQ(day, 1) << Iso(d);
                EXPECT_TRUE(pd == 29 || pd == 30) << Iso(d);
                const bool next_ordinary = m > 0 && m == std::abs(pm) % 12 + 1;
                const bool leap_repeat = m < 0 && -m == pm;
                EXPECT_TRUE(next_ordinary || leap_repeat) << Iso(d) << " after " << prev;
                new_years += m == 1;
            }
        }
        prev = code;
    });
    EXPECT_EQ(new_years, kLastYear - kFirstYear + 1);  // one 正月初一 a year
}

TEST(LunarDate, KnownDays) {
    struct Case {
        Date date;
        LunarCode code;
    };
    const Case cases[] = {
        {D(1901, 1, 1), 1111},
        {D(1901, 2, 18), 1230},
        {D(1901, 2, 19), 101},
        {D(2000, 1, 1), 1125},
        {D(2000, 1, 6), 1130},
        {D(2000, 1, 7), 1201},
        {D(2000, 2, 4), 1229},
        {D(2000, 2, 5), 101},
        {D(2001, 5, 22), 430},
        {D(2001, 5, 23), -401},
        {D(2001, 6, 20), -429},
        {D(2001, 6, 21), 501},
        {D(2033, 12, 21), 1130},
        {D(2033, 12, 22), -1101},
        {D(2034, 1, 1), -1111},
        {D(2034, 1, 20), 1201},
        {D(2050, 12, 31), 1118},
        {D(2051, 1, 1), 1119},
        {D(1900, 1, 1), 1201},
        {D(1900, 12, 31), 1110},
        {D(2100, 12, 31), 1201},  // 腊月 begins on the last day of the range
        {D(2101, 1, 1), 0},
        {D(1899, 12, 31), 0},
        // Years that begin on the first day of a lunar month stay in an ordinary month.
        {D(1911, 1, 1), 1201},
        {D(1976, 1, 1), 1201},
        {D(2014, 1, 1), 1201},
        {D(2033, 1, 1), 1201},
        // Mended entries: 七月初一 1989 on 2 August, 五月初一 2013 on 8 June.
        {D(1989, 8, 1), 630},
        {D(1989, 8, 2), 701},
        {D(2013, 6, 7), 429},
        {D(2013, 6, 8), 501},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LunarDate(c.date), c.code) << Iso(c.date);
    }
}

TEST(LunarDate, InvalidDateHasNoLunarDate) {
    EXPECT_EQ(LunarDate(D(2001, 2, 29)), 0);
    EXPECT_EQ(LunarDate(D(2000, 13, 1)), 0);
    EXPECT_EQ(LunarDayName(D(2000, 4, 31)), "");
}

TEST(GregorianHelpers, DayOfYearMonthLengthsAndClamping) {
    EXPECT_EQ(DayOfYear(D(2000, 1, 1)), 1);
    EXPECT_EQ(DayOfYear(D(2000, 12, 31)), 366);
    EXPECT_EQ(DayOfYear(D(1900, 12, 31)), 365);
    EXPECT_EQ(DayOfYear(D(2001, 3, 1)), 60);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2001, 4), 30);
    EXPECT_EQ(DaysInMonth(2001, 0), 0);
    EXPECT_EQ(DaysInMonth(2001, 13), 0);
    EXPECT_EQ(DaysInMonthOf(D(2024, 2, 10)), 29);
    EXPECT_EQ(ClampedDate(2001, 2, 31), D(2001, 2, 28));
    EXPECT_EQ(ClampedDate(2000, 2, 31), D(2000, 2, 29));
    EXPECT_EQ(ClampedDate(2001, 4, 31), D(2001, 4, 30));
    EXPECT_EQ(ClampedDate(2001, 5, 31), D(2001, 5, 31));
    EXPECT_EQ(ClampedDate(2001, 5, 0), D(2001, 5, 1));
}

TEST(LunarNames, MonthDayAndFestival) {
    struct Case {
        Date date;
        const char* month;
        const char* day;
        const char* festival;
    };
    const Case cases[] = {
        {D(2000, 2, 5), "正月", "初一", "春节"},
        {D(2000, 2, 4), "腊月", "廿九", "除夕"},
        {D(2000, 2, 19), "正月", "十五", "元宵节"},
        {D(2000, 1, 14), "腊月", "初八", "腊八节"},
        {D(2012, 1, 1), "腊月", "初八", "腊八节"},
        {D(2001, 5, 23), "闰四", "初一", ""},
        {D(2034, 1, 1), "闰冬", "十一", ""},
        {D(2000, 6, 6), "五月", "初五", "端午节"},
        {D(2000, 8, 6), "七月", "初七", "七夕节"},
        {D(2000, 9, 12), "八月", "十五", "中秋节"},
        {D(2000, 10, 6), "九月", "初九", "重阳节"},
        {D(2001, 10, 1), "八月", "十五", "中秋节"},
        {D(2001, 1, 23), "腊月", "廿九", "除夕"},
        {D(2020, 1, 24), "腊月", "三十", "除夕"},
        {D(2013, 6, 12), "五月", "初五", "端午节"},
        {D(2013, 6, 13), "五月", "初六", ""},
        {D(2020, 6, 25), "五月", "初五", "端午节"},
        // 2020 has a leap fourth month; 2009 a leap fifth: 闰五初五 is no festival.
        {D(2009, 6, 27), "闰五", "初五", ""},
        {D(1901, 2, 18), "腊月", "三十", "除夕"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LunarMonthName(c.date), c.month) << Iso(c.date);
        EXPECT_EQ(LunarDayName(c.date), c.day) << Iso(c.date);
        EXPECT_EQ(LunarFestival(c.date), c.festival) << Iso(c.date);
    }
}

// Outside 1900..2100 the lunar operations say nothing, and 31 December 2100 is decided from
// its own data without reaching into 2101.
TEST(LunarNames, OutsideTheTableAreEmpty) {
    for (Date d : {D(1899, 12, 31), D(2101, 1, 1), D(1, 1, 1), D(9999, 12, 31)}) {
        EXPECT_EQ(LunarMonthName(d), "") << Iso(d);
        EXPECT_EQ(LunarDayName(d), "") << Iso(d);
        EXPECT_EQ(LunarFestival(d), "") << Iso(d);
        EXPECT_EQ(ZodiacName(d), "") << Iso(d);
        EXPECT_EQ(SolarTermName(d), "") << Iso(d);
    }
    EXPECT_EQ(LunarFestival(D(2100, 12, 31)), "");
    EXPECT_EQ(SolarTermIndex(1899, 12, 22), 0);
    EXPECT_EQ(SolarTermIndex(2101, 1, 5), 0);
    EXPECT_EQ(SolarTermIndex(2000, 0, 5), 0);
    EXPECT_EQ(SolarTermIndex(2000, 13, 5), 0);
}

// Every lunar year in range has exactly one 除夕, on the day before 正月初一.
TEST(LunarNames, OneEveEveryYear) {
    int eves = 0;
    ForEachDay([&](Date d) {
        if (LunarFestival(d) == "除夕") {
            ++eves;
            EXPECT_EQ(LunarDate(Date{sys_days{d} + days{1}}), 101) << Iso(d);
        }
    });
    EXPECT_EQ(eves, kLastYear - kFirstYear + 1);
}

TEST(SolarTerms, IndexAndName) {
    struct Case {
        int y, m, d, index;
    };
    const Case cases[] = {
        {2008, 1, 6, 1},    {2008, 1, 21, 2},  {2008, 2, 4, 3},    {2008, 9, 22, 18},
        {2008, 12, 21, 24}, {2008, 1, 5, 0},   {2008, 1, 7, 0},    {2008, 1, 20, 0},
        {2008, 12, 7, 23},  {2008, 12, 22, 0}, {2000, 12, 21, 24}, {2023, 12, 22, 24},
        {2023, 12, 21, 0},  {2001, 5, 5, 9},   {2001, 5, 21, 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SolarTermIndex(c.y, c.m, c.d), c.index) << c.y << "-" << c.m << "-" << c.d;
    }
    EXPECT_EQ(SolarTermName(D(2008, 1, 6)), "小寒");
    EXPECT_EQ(SolarTermName(D(2008, 12, 21)), "冬至");
    EXPECT_EQ(SolarTermName(D(2008, 12, 20)), "");
}

// The day of each month's 节 (its first solar term): 立春 in February decides the zodiac year.
TEST(SolarTerms, JieDayOfEveryMonth) {
    EXPECT_EQ(JieDay(2008, 1), 6);   // 小寒
    EXPECT_EQ(JieDay(2021, 2), 3);   // 立春 on 3 February
    EXPECT_EQ(JieDay(2024, 2), 4);   // 立春 on 4 February
    EXPECT_EQ(JieDay(2008, 12), 7);  // 大雪
    EXPECT_EQ(JieDay(1899, 2), 0);
    EXPECT_EQ(JieDay(2101, 2), 0);
    EXPECT_EQ(JieDay(2024, 13), 0);
    for (int y = kFirstYear; y <= kLastYear; ++y) {
        for (int m = 1; m <= 12; ++m) {
            ASSERT_EQ(SolarTermIndex(y, m, JieDay(y, m)), 2 * m - 1) << y << "-" << m;
        }
    }
}

// The mended term days: the term falls on `day` and no longer on `old_day`.
TEST(SolarTerms, MendedDays) {
    struct Case {
        int y, m, day, old_day, index;
    };
    const Case cases[] = {
        {1904, 10, 9, 8, 19},   {1929, 10, 9, 8, 19}, {1929, 11, 23, 22, 22}, {1949, 8, 23, 24, 16},
        {1954, 10, 24, 23, 20}, {1962, 1, 20, 21, 2}, {1973, 2, 19, 20, 4},   {1976, 8, 23, 24, 16},
        {1977, 5, 5, 6, 9},     {1981, 11, 7, 8, 21}, {1991, 5, 6, 7, 9},     {1995, 8, 23, 21, 16},
        {2033, 7, 22, 23, 14},  {2034, 8, 7, 8, 15},  {2049, 4, 4, 5, 7},     {2049, 4, 19, 20, 8},
        {2050, 9, 7, 8, 17},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SolarTermIndex(c.y, c.m, c.day), c.index) << c.y << "-" << c.m << "-" << c.day;
        EXPECT_EQ(SolarTermIndex(c.y, c.m, c.old_day), 0) << c.y << "-" << c.m;
    }
    EXPECT_EQ(SolarTermName(D(1995, 8, 23)), "处暑");
}

// Each month has its two terms, the first before the 15th and the second after it.
TEST(SolarTerms, TwoPerMonthEveryYear) {
    for (int y = kFirstYear; y <= kLastYear; ++y) {
        for (int m = 1; m <= 12; ++m) {
            int first = 0, second = 0;
            for (int d = 1; d <= DaysInMonth(y, m); ++d) {
                const int i = SolarTermIndex(y, m, d);
                first += i == 2 * m - 1 && d < 15;
                second += i == 2 * m && d >= 15;
                EXPECT_TRUE(i == 0 || i == 2 * m - 1 || i == 2 * m);
            }
            EXPECT_EQ(first, 1) << y << "-" << m;
            EXPECT_EQ(second, 1) << y << "-" << m;
        }
    }
}

TEST(SolarFestival, FixedDaysAndWeekdayRules) {
    struct Case {
        int day;
        Date month;
        const char* festival;
    };
    const Case cases[] = {
        {1, D(2024, 1, 1), "元旦节"},   {14, D(2024, 2, 1), "情人节"},
        {8, D(2024, 3, 1), "妇女节"},   {1, D(2024, 4, 1), "愚人节"},
        {1, D(2005, 5, 9), "劳动节"},   {4, D(2005, 5, 1), "青年节"},
        {11, D(2003, 5, 1), "母亲节"},  {8, D(2005, 5, 1), "母亲节"},
        {15, D(2005, 5, 1), ""},        {1, D(2024, 6, 1), "儿童节"},
        {16, D(2024, 6, 1), "父亲节"},  {9, D(2024, 6, 1), ""},
        {1, D(2024, 7, 1), "建党节"},   {1, D(2024, 8, 1), "建军节"},
        {10, D(2024, 9, 1), "教师节"},  {1, D(2024, 10, 1), "国庆节"},
        {6, D(2024, 10, 1), "老人节"},  {31, D(2024, 10, 1), "万圣节"},
        {8, D(2024, 11, 1), "记者日"},  {22, D(2001, 11, 1), "感恩节"},
        {29, D(2001, 11, 1), ""},       {15, D(2001, 11, 1), ""},
        {25, D(2024, 12, 1), "圣诞节"}, {2, D(2024, 1, 1), ""},
        {31, D(2024, 2, 1), ""},        {0, D(2024, 1, 1), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SolarFestival(c.day, c.month), c.festival) << c.day << " of " << Iso(c.month);
    }
}

TEST(Zodiac, LunarYearAnimal) {
    struct Case {
        Date date;
        const char* animal;
    };
    const Case cases[] = {
        {D(2000, 2, 4), "卯兔"},  {D(2000, 2, 5), "辰龙"},  {D(2000, 12, 31), "辰龙"},
        {D(1901, 1, 1), "子鼠"},  {D(1960, 6, 15), "子鼠"}, {D(1971, 6, 15), "亥猪"},
        {D(2034, 1, 1), "丑牛"},  {D(2034, 2, 19), "寅虎"}, {D(2050, 12, 31), "午马"},
        {D(1901, 2, 19), "丑牛"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZodiacName(c.date), c.animal) << Iso(c.date);
    }
}

TEST(Constellation, BoundariesOfEverySign) {
    struct Case {
        int m, d;
        const char* sign;
    };
    const Case cases[] = {
        {1, 19, "摩羯座"},  {1, 20, "水瓶座"},  {2, 18, "水瓶座"},  {2, 19, "双鱼座"},
        {2, 29, "双鱼座"},  {3, 20, "双鱼座"},  {3, 21, "白羊座"},  {4, 19, "白羊座"},
        {4, 20, "金牛座"},  {5, 20, "金牛座"},  {5, 21, "双子座"},  {6, 21, "双子座"},
        {6, 22, "巨蟹座"},  {7, 22, "巨蟹座"},  {7, 23, "狮子座"},  {8, 22, "狮子座"},
        {8, 23, "处女座"},  {9, 22, "处女座"},  {9, 23, "天秤座"},  {10, 23, "天秤座"},
        {10, 24, "天蝎座"}, {11, 21, "天蝎座"}, {11, 22, "射手座"}, {12, 21, "射手座"},
        {12, 22, "摩羯座"}, {12, 31, "摩羯座"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConstellationName(D(2000, c.m, c.d)), c.sign) << c.m << "-" << c.d;
        EXPECT_EQ(ConstellationOfDay(c.d, D(2000, c.m, 1)), c.sign) << c.m << "-" << c.d;
    }
    EXPECT_EQ(ConstellationOfDay(31, D(2001, 2, 1)), "");
    EXPECT_EQ(ConstellationOfDay(0, D(2001, 2, 1)), "");
}

TEST(CalendarCell, StrongestTextWins) {
    struct Case {
        Date date;
        const char* text;
        CellKind kind;
    };
    const Case cases[] = {
        {D(1901, 2, 19), "春节", CellKind::LunarFestival},   // also 雨水
        {D(1903, 1, 6), "腊八节", CellKind::LunarFestival},  // also 小寒
        {D(2001, 5, 5), "立夏", CellKind::SolarTerm},
        {D(1901, 11, 8), "立冬", CellKind::SolarTerm},  // also 记者日
        {D(2001, 5, 1), "劳动节", CellKind::SolarFestival},
        {D(1901, 6, 16), "父亲节", CellKind::SolarFestival},  // also 五月初一
        {D(2001, 5, 23), "闰四", CellKind::MonthName},
        {D(2000, 1, 7), "腊月", CellKind::MonthName},
        {D(2000, 2, 7), "初三", CellKind::DayName},
        {D(2101, 1, 1), "元旦节", CellKind::SolarFestival},
        {D(2101, 1, 2), "", CellKind::DayName},
    };
    for (const auto& c : cases) {
        const CellText cell = CalendarCellText(c.date);
        EXPECT_EQ(cell.text, c.text) << Iso(c.date);
        EXPECT_EQ(cell.kind, c.kind) << Iso(c.date);
    }
}

// Every first day of a lunar month and every solar-term day of 1900..2100 as lunar-javascript
// (an independent calendar library, dumped once by tests/data/dump_lunar_javascript.js) gives
// them. Where the two differ the day lies within minutes of midnight; the list says which day
// the engine keeps, and the test fails if the library's day or ours moves.
TEST(Reference, AgreesWithLunarJavascriptExceptTheListedDays) {
    struct Disagreement {
        Date ours;
        Date theirs;
        int term;  // 1..24; 0 for the first day of a lunar month
    };
    const Disagreement listed[] = {
        // Instants UTC+8 computed by tools/gen_calendar_tables.py / by lunar-javascript; the
        // others keep the day of the calendar's first tables (calendar/data/overrides.tsv).
        {D(1912, 11, 23), D(1912, 11, 22), 22},  // 小雪 23:48:07 / 23:48:08 on the 22nd
        {D(1913, 9, 24), D(1913, 9, 23), 18},    // 秋分 23:52:50 / 23:52:41 on the 23rd
        {D(1917, 12, 7), D(1917, 12, 8), 23},    // 大雪 00:00:55 / 00:00:59 on the 8th
        {D(1927, 9, 8), D(1927, 9, 9), 17},      // 白露 00:05:35 / 00:05:25 on the 9th
        {D(1928, 6, 21), D(1928, 6, 22), 12},    // 夏至 00:06:36 / 00:06:23 on the 22nd
        {D(1979, 1, 21), D(1979, 1, 20), 2},     // 大寒 23:59:49 / 23:59:56 on the 20th
    };
    const auto is_listed = [&](Date theirs, int term) {
        for (const auto& l : listed) {
            if (l.theirs == theirs && l.term == term) {
                return true;
            }
        }
        return false;
    };

    std::ifstream in(KELVARA_SOURCE_DIR "/tests/data/lunar-javascript.tsv");
    ASSERT_TRUE(in) << "tests/data/lunar-javascript.tsv";
    std::map<int, int> month_starts;  // per year, from the library
    int years = 0;
    int mismatches = 0;
    const auto mismatch = [&](const std::string& what) {
        if (++mismatches <= 10) {
            ADD_FAILURE() << what;
        }
    };
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string year_text, months_text, terms_text;
        std::getline(fields, year_text, '\t');
        std::getline(fields, months_text, '\t');
        std::getline(fields, terms_text, '\t');
        const int y = std::stoi(year_text);
        ++years;
        const auto day_of = [y](const std::string& mmdd) {
            return D(y, std::stoi(mmdd.substr(0, 2)), std::stoi(mmdd.substr(2, 2)));
        };
        std::istringstream months(months_text);
        for (std::string m; months >> m;) {
            const Date d = day_of(m.substr(0, 4));
            const std::string number = m.substr(5);
            const bool leap = number.rfind("闰", 0) == 0;
            const int month = std::stoi(leap ? number.substr(std::string("闰").size()) : number);
            const LunarCode want = leap ? -(month * 100 + 1) : month * 100 + 1;
            ++month_starts[y];
            if (is_listed(d, 0)) {
                if (LunarDate(d) == want) {
                    mismatch(Iso(d) + ": the listed month start now agrees");
                }
                continue;
            }
            if (LunarDate(d) != want) {
                mismatch(Iso(d) + ": " + std::to_string(LunarDate(d)) + ", library " +
                         std::to_string(want));
            }
        }
        std::istringstream terms(terms_text);
        int term = 0;
        for (std::string t; terms >> t;) {
            const Date d = day_of(t);
            ++term;
            const int got = SolarTermIndex(y, static_cast<int>(static_cast<unsigned>(d.month())),
                                           static_cast<int>(static_cast<unsigned>(d.day())));
            if (is_listed(d, term) != (got != term)) {
                mismatch(Iso(d) + ": term " + std::to_string(got) + ", library " +
                         std::to_string(term));
            }
        }
        EXPECT_EQ(term, 24) << y;
    }
    EXPECT_EQ(years, kLastYear - kFirstYear + 1);
    for (const auto& l : listed) {
        const int m = static_cast<int>(static_cast<unsigned>(l.ours.month()));
        const int d = static_cast<int>(static_cast<unsigned>(l.ours.day()));
        if (l.term == 0) {
            EXPECT_EQ(LunarDayName(l.ours), "初一") << Iso(l.ours);
        } else {
            EXPECT_EQ(SolarTermIndex(static_cast<int>(l.ours.year()), m, d), l.term) << Iso(l.ours);
        }
    }
    // No month starts that the library does not have.
    std::map<int, int> engine_starts;
    ForEachDay([&](Date d) {
        engine_starts[static_cast<int>(d.year())] +=
            LunarDate(d) % 100 == 1 || LunarDate(d) % 100 == -1;
    });
    EXPECT_EQ(engine_starts, month_starts);
    EXPECT_EQ(mismatches, 0);
}

// New moons and solar terms within three minutes of midnight (UTC+8) over the whole range,
// with the day the calendar gives them: a time scale or model a minute off moves them.
TEST(Reference, NearMidnightDays) {
    struct Case {
        Date date;
        int term;        // 1..24; 0: the first day of a lunar month
        LunarCode code;  // for a month start
    };
    const Case cases[] = {
        {D(1911, 5, 7), 9, 0},       // 立夏 00:00:28
        {D(1914, 11, 17), 0, 1001},  // new moon 00:01:41 on the 18th, kept on the 17th
        {D(1917, 5, 21), 10, 0},     // 小满 23:58:44
        {D(1917, 12, 7), 23, 0},     // 大雪 00:00:55 on the 8th, kept on the 7th
        {D(1923, 2, 19), 4, 0},      // 雨水 23:59:39
        {D(1924, 3, 5), 0, 201},     // new moon 23:57:32
        {D(1948, 3, 5), 5, 0},       // 惊蛰 23:57:51
        {D(1950, 4, 20), 8, 0},      // 谷雨 23:59:11
        {D(1951, 12, 23), 24, 0},    // 冬至 23:59:56 on the 22nd, kept on the 23rd
        {D(1979, 1, 21), 2, 0},      // 大寒 23:59:49 on the 20th, kept on the 21st
        {D(1982, 1, 6), 1, 0},       // 小寒 00:02:29
        {D(1984, 7, 22), 14, 0},     // 大暑 23:58:22
        {D(2008, 5, 21), 10, 0},     // 小满 00:01:00
        {D(2014, 3, 6), 5, 0},       // 惊蛰 00:02:10
        {D(2018, 11, 8), 0, 1001},   // new moon 00:02:03
        {D(2021, 12, 21), 24, 0},    // 冬至 23:59:07
        {D(2051, 3, 20), 6, 0},      // 春分 23:58:35
        {D(2057, 9, 29), 0, 901},    // new moon 23:59:49 on the 28th, the published day the 29th
        {D(2083, 2, 3), 3, 0},       // 立春 23:57:30
        {D(2084, 3, 19), 6, 0},      // 春分 23:58:42
        {D(2084, 6, 5), 11, 0},      // 芒种 00:02:07
        {D(2089, 9, 4), 0, 801},     // new moon 23:57:13
        {D(2097, 8, 7), 0, 701},     // new moon 23:59:18
    };
    for (const auto& c : cases) {
        const Date before{sys_days{c.date} - days{1}};
        const Date after{sys_days{c.date} + days{1}};
        if (c.term == 0) {
            EXPECT_EQ(LunarDate(c.date), c.code) << Iso(c.date);
            EXPECT_GE(std::abs(LunarDate(before) % 100), 29) << Iso(c.date);
        } else {
            const auto index = [](Date d) {
                return SolarTermIndex(static_cast<int>(d.year()),
                                      static_cast<int>(static_cast<unsigned>(d.month())),
                                      static_cast<int>(static_cast<unsigned>(d.day())));
            };
            EXPECT_EQ(index(c.date), c.term) << Iso(c.date);
            EXPECT_EQ(index(before), 0) << Iso(c.date);
            EXPECT_EQ(index(after), 0) << Iso(c.date);
        }
    }
    // The leap eleventh month of 2033 begins on 22 December and runs into 2034.
    EXPECT_EQ(LunarMonthName(D(2033, 12, 22)), "闰冬");
    EXPECT_EQ(LunarDate(D(2034, 1, 19)), -1129);
}

}  // namespace
