// The double-hours, the day's signs and the 八字 (almanac/DaySigns.h): against lunar-javascript
// on every day of 1900..2100, and the rules at their edges.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "almanac/DaySigns.h"
#include "calendar/CalendarNames.h"
#include "text/DateText.h"

namespace {

using namespace std::chrono;
using kelvara::almanac::BaziOf;
using kelvara::almanac::HoursOf;
using kelvara::almanac::SignsOf;

year_month_day D(int y, unsigned m, unsigned d) {
    return year{y} / month{m} / day{d};
}

std::string Pad(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// A day's texts as kelvara-cli writes them and as tests/data/dump_lunar_javascript_signs.js
// writes the library's: the `hours` rows, the nine `--extended` cells, the 八字 at three times.
std::string DayText(year_month_day date) {
    std::string text;
    for (const auto& r : HoursOf(date)) {
        text += r.hour + '\t' + r.range + '\t' + r.ganzhi + '\t' + r.tianshen + '\t' +
                std::string(r.Luck()) + '\t' + r.chong + '\t' + r.sha + '\t' + r.yi + '\t' + r.ji +
                '\n';
    }
    const auto s = SignsOf(date);
    text += s.xishen + '\t' + s.fushen + '\t' + s.caishen + '\t' + s.yanggui + '\t' + s.yingui +
            '\t' + s.hou + '\t' + s.wuhou + '\t' + s.shujiu + '\t' + s.sanfu + '\n';
    for (const auto [hh, mm] : {std::pair{0, 30}, std::pair{11, 30}, std::pair{23, 30}}) {
        const auto b = BaziOf(date, hh, mm);
        text += kelvara::text::FormatIsoDate(date) + ' ' + Pad(hh) + ':' + Pad(mm) + '\t' +
                b.pillars[0] + ' ' + b.pillars[1] + ' ' + b.pillars[2] + ' ' + b.pillars[3] + '\t' +
                b.nayin[0] + ' ' + b.nayin[1] + ' ' + b.nayin[2] + ' ' + b.nayin[3] + '\t' +
                kelvara::almanac::ElementsText(b.elements) + '\t' + b.animal + '\n';
    }
    return text;
}

std::uint32_t Fnv1a(std::string_view text, std::uint32_t hash) {
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
    }
    return hash;
}

sys_seconds Instant(const std::string& text) {  // "YYYY-MM-DD HH:MM:SS"
    const auto date = kelvara::text::ParseDateText(text.substr(0, 10));
    EXPECT_TRUE(date) << text;
    return sys_days{date.value_or(D(2000, 1, 1))} + hours{std::stoi(text.substr(11, 2))} +
           minutes{std::stoi(text.substr(14, 2))} + seconds{std::stoi(text.substr(17, 2))};
}

// Every month of 1900..2100 against the library's digest of its days (the fixture is written
// by tests/data/dump_lunar_javascript_signs.js; `node dump_lunar_javascript_signs.js --day D`
// prints a day's texts to put beside ours). Where the two differ, the listed months are those
// whose solar term falls on another day in the library than in the calendar (the calendar's
// own reference test lists those days), so 候 and 数九 or 三伏 move with it.
TEST(Reference, EveryDayAgreesWithLunarJavascriptExceptTheListedMonths) {
    // Each a term on another day (the calendar's reference test lists them); 候 shifts by a
    // day on three days of the months below, 数九 and 三伏 and the 八字 do not.
    const std::map<std::string, std::string> listed = {
        {"1912-11", "小雪 on the 23rd here, the 22nd there: 22nd, 27th"},
        {"1912-12", "小雪: 2nd"},
        {"1913-09", "秋分 on the 24th here, the 23rd there: 23rd, 28th"},
        {"1913-10", "秋分: 3rd"},
        {"1917-12", "大雪 on the 7th here, the 8th there: 7th, 12th, 17th"},
        {"1927-09", "白露 on the 8th here, the 9th there: 8th, 13th, 18th"},
        {"1928-06", "夏至 on the 21st here, the 22nd there: 21st, 26th"},
        {"1928-07", "夏至: 1st"},
        {"1979-01", "大寒 on the 21st here, the 20th there: 20th, 25th, 30th"},
    };
    std::ifstream in(KELVARA_SOURCE_DIR "/tests/data/lunar-javascript-signs.tsv");
    ASSERT_TRUE(in) << "tests/data/lunar-javascript-signs.tsv";
    std::set<std::string> differing;
    std::map<std::string, std::string> theirs;
    std::string line;
    int jie = 0;
    int months = 0;
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        std::string kind, key, value;
        std::getline(cells, kind, '\t');
        std::getline(cells, key, '\t');
        std::getline(cells, value, '\t');
        if (kind == "month") {
            ++months;
            const int y = std::stoi(key.substr(0, 4));
            const auto m = static_cast<unsigned>(std::stoi(key.substr(5, 2)));
            std::uint32_t hash = 2166136261U;
            for (auto d = sys_days{D(y, m, 1)}; year_month_day{d}.month() == month{m};
                 d += days{1}) {
                hash = Fnv1a(DayText(year_month_day{d}), hash);
            }
            char hex[9];
            std::snprintf(hex, sizeof hex, "%08x", hash);
            if (value != hex) {
                differing.insert(key);
            }
        } else if (kind == "jie") {
            ++jie;
            theirs[key.substr(0, 16) + value] = key;
        }
    }
    EXPECT_EQ(months, 201 * 12);
    EXPECT_EQ(jie, 201 * 12);
    std::set<std::string> expected;
    for (const auto& [month_key, why] : listed) {
        expected.insert(month_key);
    }
    EXPECT_EQ(differing, expected);

    // The library's instant of every 节 within two minutes of ours, so that only a birth time
    // that carries the note (Bazi::near_jie) can have its month pillar differ.
    std::ifstream terms(KELVARA_SOURCE_DIR "/calendar/data/solar-terms.tsv");
    ASSERT_TRUE(terms);
    int compared = 0;
    while (std::getline(terms, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream cells(line);
        std::string date, name, instant;
        std::getline(cells, date, '\t');
        std::getline(cells, name, '\t');
        std::getline(cells, instant, '\t');
        for (const auto& [key, their_instant] : theirs) {
            if (key.substr(16) == name && key.substr(0, 7) == instant.substr(0, 7)) {
                ++compared;
                EXPECT_LE(abs(Instant(instant) - Instant(their_instant)), seconds{120})
                    << name << " " << instant << " / " << their_instant;
            }
        }
    }
    EXPECT_EQ(compared, 201 * 12);
}

TEST(Hours, TheTwelveRowsOfADay) {
    const auto rows = HoursOf(D(2024, 1, 5));  // a 戊辰 day
    EXPECT_EQ(rows[0].hour, "子");
    EXPECT_EQ(rows[0].range, "23:00-00:59");
    EXPECT_EQ(rows[0].ganzhi, "壬子");  // the day's own early 子, 五鼠遁 from 戊
    EXPECT_EQ(rows[0].chong, "冲马(丙午)");
    EXPECT_EQ(rows[0].sha, "煞南");
    EXPECT_EQ(rows[10].yi, "无");
    EXPECT_EQ(rows[10].ji, "诸事不宜");
    EXPECT_EQ(rows[11].range, "21:00-22:59");
    EXPECT_EQ(kelvara::almanac::LuckyHoursText(D(2024, 1, 5)), "寅 辰 巳 申 酉 亥");
    EXPECT_EQ(kelvara::almanac::HourBranchOf(23), 0);
    EXPECT_EQ(kelvara::almanac::HourBranchOf(0), 0);
    EXPECT_EQ(kelvara::almanac::HourBranchOf(1), 1);
    EXPECT_EQ(kelvara::almanac::HourBranchOf(22), 11);
    EXPECT_THROW(HoursOf(D(1899, 12, 31)), std::out_of_range);
    EXPECT_THROW(HoursOf(D(2101, 1, 1)), std::out_of_range);
    EXPECT_NO_THROW(HoursOf(kelvara::calendar::kLastDate));
}

// The counts at their ends, and the first days of the range, before the first solar term.
TEST(Signs, CountsBeginAndEnd) {
    struct Case {
        year_month_day date;
        const char* hou;
        const char* shujiu;
        const char* sanfu;
    };
    const Case cases[] = {
        {D(1900, 1, 1), "冬至三候", "二九第2天", ""},  // 冬至 1899-12-22
        {D(2023, 12, 21), "大雪三候", "", ""},
        {D(2023, 12, 22), "冬至初候", "一九第1天", ""},
        {D(2024, 3, 10), "惊蛰二候", "九九第8天", ""},
        {D(2024, 3, 11), "惊蛰二候", "九九第9天", ""},
        {D(2024, 3, 12), "惊蛰二候", "", ""},
        {D(2024, 7, 14), "小暑二候", "", ""},
        {D(2024, 7, 15), "小暑二候", "", "初伏第1天"},  // the third 庚 day from 夏至
        {D(2024, 7, 25), "大暑初候", "", "中伏第1天"},
        {D(2024, 8, 13), "立秋二候", "", "中伏第20天"},  // 中伏 twenty days this year
        {D(2024, 8, 14), "立秋二候", "", "末伏第1天"},
        {D(2024, 8, 23), "处暑初候", "", "末伏第10天"},
        {D(2024, 8, 24), "处暑初候", "", ""},
        {D(2024, 8, 27), "处暑二候", "", ""},
        {D(2100, 12, 31), "冬至二候", "二九第1天", ""},
    };
    for (const auto& c : cases) {
        const auto s = SignsOf(c.date);
        EXPECT_EQ(s.hou, c.hou) << kelvara::text::FormatIsoDate(c.date);
        EXPECT_EQ(s.shujiu, c.shujiu) << kelvara::text::FormatIsoDate(c.date);
        EXPECT_EQ(s.sanfu, c.sanfu) << kelvara::text::FormatIsoDate(c.date);
    }
    const auto s = SignsOf(D(2024, 1, 5));  // a 戊 day
    EXPECT_EQ(s.xishen + s.fushen + s.caishen + s.yanggui + s.yingui, "东南东北正北东北西南");
}

TEST(Bazi, PillarsChangeAtTheirInstants) {
    struct Case {
        year_month_day date;
        int hour;
        int minute;
        const char* pillars;
        bool near_jie;
    };
    const Case cases[] = {
        // 立春 2024-02-04 16:26:56: year and month change at the minute.
        {D(2024, 2, 4), 16, 26, "癸卯 乙丑 戊戌 庚申", true},
        {D(2024, 2, 4), 16, 27, "甲辰 丙寅 戊戌 庚申", true},
        {D(2024, 2, 4), 16, 29, "甲辰 丙寅 戊戌 庚申", false},
        // 23:00 is the next day's 子 hour; the day pillar stays.
        {D(1990, 5, 5), 22, 59, "庚午 庚辰 庚午 丁亥", false},
        {D(1990, 5, 5), 23, 30, "庚午 庚辰 庚午 戊子", false},
        {D(1990, 5, 6), 0, 30, "庚午 庚辰 辛未 戊子", false},
        // Before the first 节 of the range: the 子 month of 1899.
        {D(1900, 1, 1), 12, 0, "己亥 丙子 甲戌 庚午", false},
        {D(2100, 12, 31), 23, 59, "庚申 戊子 丁未 壬子", false},
    };
    for (const auto& c : cases) {
        const auto b = BaziOf(c.date, c.hour, c.minute);
        EXPECT_EQ(b.pillars[0] + ' ' + b.pillars[1] + ' ' + b.pillars[2] + ' ' + b.pillars[3],
                  c.pillars)
            << kelvara::text::FormatIsoDate(c.date) << ' ' << c.hour << ':' << c.minute;
        EXPECT_EQ(b.near_jie.has_value(), c.near_jie) << kelvara::text::FormatIsoDate(c.date);
    }
    const auto b = BaziOf(D(1990, 5, 5), 23, 30);
    EXPECT_EQ(b.nayin[3], "霹雳火");
    EXPECT_EQ(kelvara::almanac::ElementsText(b.elements), "金3 木0 水1 火2 土2");
    EXPECT_EQ(b.animal, "马");
    EXPECT_THROW(BaziOf(D(2024, 1, 1), 24, 0), std::out_of_range);
    EXPECT_THROW(BaziOf(D(2024, 1, 1), 12, 60), std::out_of_range);
    EXPECT_THROW(BaziOf(D(2101, 1, 1), 0, 0), std::out_of_range);
}

}  // namespace
