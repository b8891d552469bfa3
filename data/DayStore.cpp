#include "data/DayStore.h"

#include "data/DataFile.h"
#include "data/DataFormat.h"
#include "text/DateText.h"

namespace kelvara::data {

namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

// The row whose columns start at `column` (format::kDayColumns, checksum last).
DayRow ReadRow(const detail::Statement& statement, int column = 0) {
    DayRow row;
    for (std::string* value : {&row.date, &row.overview, &row.suici, &row.tszf, &row.wuhang,
                               &row.cong, &row.pzbj, &row.jsyq, &row.yi, &row.xsyq, &row.ji}) {
        *value = statement.Text(column++);
    }
    if (statement.Integer(column) !=
        format::RowChecksum({row.date, row.overview, row.suici, row.tszf, row.wuhang, row.cong,
                             row.pzbj, row.jsyq, row.yi, row.xsyq, row.ji})) {
        statement.File().FailRead("记录 " + row.date + " 的内容与校验和不符，文件已损坏");
    }
    return row;
}

// The days the file promises to hold, from its contents table.
struct Coverage {
    year_month_day first;
    year_month_day last;
};

constexpr std::string_view kTable = "huangdao";

// The contents row says one row per day from `first` to `last`.
Coverage ToCoverage(const detail::DataFile& file, const detail::Contents& contents) {
    const auto from = text::ParseDateText(contents.first);
    const auto to = text::ParseDateText(contents.last);
    if (!from || !to || sys_days(*to) < sys_days(*from) ||
        (sys_days(*to) - sys_days(*from)).count() + 1 != contents.count) {
        file.FailRead("数据表 huangdao 的目录记录与校验和不符，文件已损坏");
    }
    return {*from, *to};
}

bool Covers(const Coverage& coverage, year_month_day day) {
    return sys_days(coverage.first) <= sys_days(day) && sys_days(day) <= sys_days(coverage.last);
}

std::string DaySelect(std::string_view where) {
    return "SELECT " + std::string(format::kDayColumns) + " FROM huangdao WHERE " +
           std::string(where);
}

}  // namespace

DayStore::DayStore(std::string connection) : connection_(std::move(connection)) {}

std::optional<DayRow> DayStore::Day(year_month_day date) const {
    detail::DataFile file(connection_);
    // One statement reads the contents row and the day's row (null when the table lacks it):
    // one consistent read, and a missing column is named before anything is read.
    static const std::string sql = [] {
        std::string text = "SELECT c.tbl, c.first, c.last, c.count, c.checksum";
        std::string_view columns = format::kDayColumns;
        while (!columns.empty()) {
            const auto comma = columns.find(',');
            text += ", h." + std::string(columns.substr(0, comma));
            columns =
                comma == std::string_view::npos ? std::string_view{} : columns.substr(comma + 2);
        }
        return text +
               " FROM contents AS c LEFT JOIN huangdao AS h ON h.gn = ?1 WHERE c.tbl = 'huangdao'";
    }();
    detail::Statement statement(file, sql);
    const std::string key = text::FormatIsoDate(date);
    statement.Bind(1, key);
    if (!statement.Step()) {
        detail::FailNoContents(file, kTable);
    }
    const Coverage coverage = ToCoverage(file, detail::ReadContents(statement, kTable));
    if (statement.IsNull(5)) {
        if (Covers(coverage, date)) {
            file.FailRead("缺少 " + key + " 的记录，文件已损坏");
        }
        return std::nullopt;
    }
    DayRow row = ReadRow(statement, 5);
    if (row.date != key || !Covers(coverage, date)) {
        file.FailRead("记录 " + row.date + " 不应出现在这里，文件已损坏");
    }
    return row;
}

void DayStore::Range(year_month_day from, year_month_day to,
                     const std::function<void(const DayRow&)>& each) const {
    detail::DataFile file(connection_);
    detail::Statement statement(file, DaySelect("gn BETWEEN ?1 AND ?2 ORDER BY gn"));
    statement.Bind(1, text::FormatIsoDate(from));
    statement.Bind(2, text::FormatIsoDate(to));
    detail::ReadTransaction transaction(file);
    const Coverage coverage = ToCoverage(file, detail::ReadContents(file, kTable));
    if (sys_days(to) < sys_days(from)) {
        return;
    }
    if (!Covers(coverage, from) || !Covers(coverage, to)) {
        file.FailRead("文件只有 " + text::FormatIsoDate(coverage.first) + " 至 " +
                      text::FormatIsoDate(coverage.last) + " 的记录，没有 " +
                      text::FormatIsoDate(Covers(coverage, from) ? to : from) + " 的记录");
    }
    // Every day of the range, in order: a day missing or out of place is damage.
    sys_days expected = sys_days(from);
    while (statement.Step()) {
        const DayRow row = ReadRow(statement);
        const std::string want = text::FormatIsoDate(year_month_day{expected});
        if (row.date != want) {
            file.FailRead("缺少 " + want + " 的记录，文件已损坏");
        }
        each(row);
        expected += std::chrono::days{1};
    }
    if (expected <= sys_days(to)) {
        file.FailRead("缺少 " + text::FormatIsoDate(year_month_day{expected}) +
                      " 的记录，文件已损坏");
    }
}

}  // namespace kelvara::data
