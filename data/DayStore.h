#pragma once
// The almanac data file (VeyoBirth.dll, table huangdao): one row per day of the days the file
// says it holds (data/DataFormat.h). Every lookup opens the file read-only, reads in one read
// transaction, and closes it again; nothing is kept between lookups. Every row read is checked
// against its checksum: a damaged file is a DataError naming it, never a wrong answer.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace kelvara::data {

// One day of the almanac: the date as stored ("yyyy-MM-dd") and its ten texts, untrimmed.
// A null value reads as "".
struct DayRow {
    std::string date;      // gn
    std::string overview;  // nn: "农历冬月廿四 星期五 天牢黑道日 鬼宿"
    std::string suici;     // 岁次
    std::string tszf;      // 每日胎神占方
    std::string wuhang;    // 五行
    std::string cong;      // 冲煞
    std::string pzbj;      // 彭祖百忌
    std::string jsyq;      // 吉神宜趋
    std::string yi;        // 宜
    std::string xsyq;      // 凶神宜忌
    std::string ji;        // 忌

    bool operator==(const DayRow&) const = default;
};

class DayStore {
  public:
    DayStore() = default;  // names no file: every lookup fails saying so
    // Keeps the connection string; the file is not touched until a lookup.
    explicit DayStore(std::string connection);

    // The row of the day, or nothing for a day outside those the file holds. Throws DataError
    // (also for a day the file should hold and lacks).
    std::optional<DayRow> Day(std::chrono::year_month_day date) const;

    // Calls `each` for every day of from..to in date order, one row at a time, or throws
    // DataError naming the file: for a day outside those it holds, a missing or damaged row.
    // Rows passed to `each` before a failure were whole and correct.
    void Range(std::chrono::year_month_day from, std::chrono::year_month_day to,
               const std::function<void(const DayRow&)>& each) const;

  private:
    std::string connection_;
};

}  // namespace kelvara::data
