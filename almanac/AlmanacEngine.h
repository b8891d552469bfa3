#pragma once
// The almanac content engine: the traditional almanac entry (黄历) of any day 1901..2050,
// computed from the calendar engine and the classical fact tables. Qt-free.
#include <chrono>
#include <string>

namespace kelvara::almanac {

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

// The entry of a day in 1901-01-01 .. 2050-12-31; throws std::out_of_range outside.
DayEntry ComputeDay(std::chrono::year_month_day date);

}  // namespace kelvara::almanac
