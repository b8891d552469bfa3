#include "data/DayStore.h"

#include "data/DataFile.h"
#include "text/DateText.h"

namespace kelvara::data {

namespace {

constexpr std::string_view kColumns = "gn, nn, suici, tszf, wuhang, cong, pzbj, jsyq, yi, xsyq, ji";

DayRow ReadRow(const detail::Statement& statement) {
    DayRow row;
    int column = 0;
    for (std::string* value : {&row.date, &row.overview, &row.suici, &row.tszf, &row.wuhang,
                               &row.cong, &row.pzbj, &row.jsyq, &row.yi, &row.xsyq, &row.ji}) {
        *value = statement.Text(column++);
    }
    return row;
}

}  // namespace

DayStore::DayStore(std::string connection) : connection_(std::move(connection)) {}

std::optional<DayRow> DayStore::Day(std::chrono::year_month_day date) const {
    detail::DataFile file(connection_);
    detail::Statement statement(
        file, "SELECT " + std::string(kColumns) + " FROM huangdao WHERE gn = ?1 LIMIT 1");
    statement.Bind(1, text::FormatIsoDate(date));
    if (!statement.Step()) {
        return std::nullopt;
    }
    return ReadRow(statement);
}

void DayStore::Range(std::chrono::year_month_day from, std::chrono::year_month_day to,
                     const std::function<void(const DayRow&)>& each) const {
    detail::DataFile file(connection_);
    detail::Statement statement(file, "SELECT " + std::string(kColumns) +
                                          " FROM huangdao WHERE gn BETWEEN ?1 AND ?2 ORDER BY gn");
    statement.Bind(1, text::FormatIsoDate(from));
    statement.Bind(2, text::FormatIsoDate(to));
    while (statement.Step()) {
        each(ReadRow(statement));
    }
}

}  // namespace kelvara::data
