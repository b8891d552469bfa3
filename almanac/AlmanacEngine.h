#pragma once
// The almanac content engine: the traditional almanac entry (黄历) of any day 1900..2100,
// computed from the calendar engine and the classical fact tables. Qt-free.
//
// The day's pillars (year, month and day ganzhi), weekday, 二十八宿 and lunar texts are
// computed here; what depends only on the day ganzhi (纳音, 胎神, 彭祖, 冲, 煞) and on the pair
// (month branch, day ganzhi) (建除, 十二天神, 吉神, 凶煞, 宜, 忌) comes from FactTables, which the
// data generator reads from almanac/data/*.tsv at build time.
#include <array>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "calendar/CalendarNames.h"

namespace kelvara::almanac {

using calendar::kFirstYear;
using calendar::kLastYear;

// Stems 甲..癸 (0..9), branches 子..亥 (0..11), sexagenary cycle 甲子..癸亥 (0..59).
using calendar::kBranches;
using calendar::kStems;
// 角亢氐房心尾箕斗牛女虚危室壁奎娄胃昴毕觜参井鬼柳星张翼轸 (0..27).
extern const std::array<std::string_view, 28> kMansions;

inline constexpr int StemOf(int ganzhi) {
    return ganzhi % 10;
}
inline constexpr int BranchOf(int ganzhi) {
    return ganzhi % 12;
}
// The cycle index of a stem and branch of the same parity.
inline constexpr int GanzhiOf(int stem, int branch) {
    return (6 * stem - 5 * branch + 60) % 60;
}
std::string GanzhiName(int ganzhi);      // "甲子" for 0
int GanzhiIndex(std::string_view name);  // -1 for a text that is no ganzhi

// Year, month and day ganzhi of a day. The year changes on the 立春 day, the month on the day
// of each 节 (the whole day belongs to the new month).
struct Pillars {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Outside 1900-01-01 .. 2100-12-31 the functions below throw std::out_of_range.
Pillars PillarsOf(std::chrono::year_month_day date);
int MansionOf(std::chrono::year_month_day date);  // index into kMansions
// The Gregorian day of month on which the month's 节 (小寒, 立春, ... 大雪) falls.
int JieDayOf(int year, int month);

// Facts that depend only on the day ganzhi.
struct DayFacts {
    std::string nayin;         // 纳音
    std::string taishen;       // 胎神占方
    std::string pengzu_gan;    // 彭祖百忌 of the stem
    std::string pengzu_zhi;    // 彭祖百忌 of the branch
    std::string chong_gz;      // ganzhi clashed with
    std::string chong_animal;  // its animal
    std::string sha;           // 煞 direction
};

// Facts that depend on the month branch and the day ganzhi. Lists are joined by one space;
// "无" is the empty list.
struct MonthDayFacts {
    std::string zhixing;        // 建除十二值星
    std::string tianshen;       // 十二天神
    std::string tianshen_type;  // 黄道 or 黑道
    std::string jishen;         // 吉神宜趋
    std::string xiongsha;       // 凶神宜忌
    std::string yi;             // 宜
    std::string ji;             // 忌
};

// A fact table that cannot be read or is malformed; the text names the file and line.
class TableError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class FactTables {
  public:
    // The two tables as TSV text (header line first); `source` names them in error texts.
    // Every ganzhi must appear once in the day table, every (month branch, ganzhi) pair of the
    // same parity once in the month table, and the facts that follow from the cycle (冲, 煞,
    // 建除, the 黄道 days) must agree with it.
    static FactTables Parse(std::string_view day_tsv, std::string_view month_tsv,
                            std::string_view day_source = "day-tables.tsv",
                            std::string_view month_source = "month-tables.tsv");
    // Reads day-tables.tsv and month-tables.tsv from a directory.
    static FactTables Load(const std::filesystem::path& directory);

    const DayFacts& Day(int ganzhi) const { return days_.at(static_cast<std::size_t>(ganzhi)); }
    const MonthDayFacts& MonthDay(int month_branch, int ganzhi) const {
        return month_days_.at(static_cast<std::size_t>(month_branch * 60 + ganzhi));
    }

  private:
    std::array<DayFacts, 60> days_;
    std::array<MonthDayFacts, 720> month_days_;  // [branch * 60 + ganzhi]
};

// One row of the huangdao table; lists are joined by one space, an empty list is "无".
struct DayEntry {
    std::string gn;      // "yyyy-MM-dd"
    std::string nn;      // "农历冬月廿四 星期五 天牢黑道日 鬼宿"
    std::string suici;   // "癸卯年 甲子月 戊辰日"
    std::string tszf;    // "房床栖外正南"
    std::string wuhang;  // "大林木 定执位"
    std::string cong;    // "冲狗(壬戌)煞南"
    std::string pzbj;    // "戊不受田田主不祥 辰不哭泣必主重丧"
    std::string jsyq;    // 吉神宜趋
    std::string yi;      // 宜
    std::string xsyq;    // 凶神宜忌
    std::string ji;      // 忌
};

// The entry of a day in 1900-01-01 .. 2100-12-31; throws std::out_of_range outside.
DayEntry ComputeDay(const FactTables& tables, std::chrono::year_month_day date);

}  // namespace kelvara::almanac
