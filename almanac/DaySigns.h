#pragma once
// What the family almanac shows beside a day's entry: the twelve double-hours (十二时辰) with
// their 天神, luck, 冲煞 and 宜忌; the directions of the day's gods; the pentad (候, 物候); the
// 数九 and 三伏 counts; and the 八字 of a birth time. Qt-free.
//
// The facts come from the tables in almanac/data/ (hour-tables.tsv, stem-tables.tsv,
// branch-tables.tsv, wuhou.tsv, the 纳音 of day-tables.tsv) and the solar terms' instants from
// calendar/data/solar-terms.tsv, all compiled into the program; the rules that follow from the
// cycles and the solar terms are computed here. Every function covers 1900-01-01 .. 2100-12-31
// and throws std::out_of_range outside.
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace kelvara::almanac {

// One double-hour of a day. 子 is the day's early 子 (23:00 of the eve to 00:59), its ganzhi
// by 五鼠遁 from the day's own stem.
struct HourRow {
    std::string hour;      // "子"
    std::string range;     // "23:00-00:59"
    std::string ganzhi;    // "壬子"
    std::string tianshen;  // "天牢"
    bool lucky = false;    // the 天神 makes it a 黄道 hour
    std::string chong;     // "冲马(丙午)"
    std::string sha;       // "煞南"
    std::string yi;        // space-separated; "无" for none
    std::string ji;        // space-separated; "无" for none

    std::string_view Luck() const { return lucky ? "吉" : "凶"; }
};

std::array<HourRow, 12> HoursOf(std::chrono::year_month_day date);

// The branches of the day's 吉 hours, space-separated: "子 丑 卯 午 申 酉".
std::string LuckyHoursText(std::chrono::year_month_day date);

// The double-hour (0 子 .. 11 亥) a clock time falls in; 23:00..23:59 is 子.
int HourBranchOf(int hour);

// The day's signs. A count that does not run on the day is an empty text.
struct DaySigns {
    std::string xishen;   // 喜神 direction, "东北"
    std::string fushen;   // 福神
    std::string caishen;  // 财神
    std::string yanggui;  // 阳贵神
    std::string yingui;   // 阴贵神
    std::string hou;      // "冬至三候"
    std::string wuhou;    // "水泉动"
    std::string shujiu;   // "二九第6天"
    std::string sanfu;    // "中伏第3天"
};

DaySigns SignsOf(std::chrono::year_month_day date);

// The 八字 of a birth time, China Standard Time. 年柱 changes at the instant of 立春, 月柱 at
// each 节's instant, 日柱 at midnight; 23:00..23:59 is the 子 hour of the next day's stem while
// the day pillar stays the same (晚子时日柱算当天).
struct Bazi {
    std::array<std::string, 4> pillars;  // 年 月 日 时, "庚午"
    std::array<std::string, 4> nayin;    // "路旁土"
    std::array<int, 5> elements{};       // counts of 金 木 水 火 土 over the eight characters
    std::string animal;                  // 生肖 of the year pillar
    // Set when the birth time lies within two minutes of a 节's instant: the 节's name and
    // instant ("2024-02-04 16:26:56"), since the month pillar then depends on the exact minute.
    std::optional<std::string> near_jie;
};

// Minute precision; hour 0..23, minute 0..59 (std::out_of_range otherwise).
Bazi BaziOf(std::chrono::year_month_day date, int hour, int minute);

// "金2 木1 水0 火3 土2".
std::string ElementsText(const std::array<int, 5>& counts);

}  // namespace kelvara::almanac
