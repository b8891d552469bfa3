#include "data/ReadingStore.h"

#include "data/DataFile.h"
#include "data/DataFormat.h"

namespace kelvara::data {

ReadingStore::ReadingStore(std::string connection) : connection_(std::move(connection)) {}

std::optional<MobileReading> ReadingStore::Reading(std::string_view key) const {
    detail::DataFile file(connection_);
    detail::Statement statement(
        file, "SELECT " + std::string(format::kReadingColumns) + " FROM shouji WHERE num = ?1");
    statement.Bind(1, key);
    detail::ReadTransaction transaction(file);
    const auto check = [&](const detail::Statement& row, const std::string& num,
                           const MobileReading& reading) {
        if (row.Integer(4) !=
            format::RowChecksum({num, reading.title, reading.verdict, reading.content})) {
            file.FailRead("记录 “" + num + "” 的内容与校验和不符，文件已损坏");
        }
    };
    if (statement.Step()) {
        const std::string num = statement.Text(0);
        MobileReading reading{statement.Text(1), statement.Text(2), statement.Text(3)};
        check(statement, num, reading);
        if (num != key) {
            file.FailRead("记录 “" + num + "” 不应出现在这里，文件已损坏");
        }
        return reading;
    }
    // No row for the key. The table is small: check that every row is whole and that it holds
    // as many rows as its contents table promises, so that a key lost to damage is an error.
    const std::int64_t count = detail::ReadContents(file, "shouji").count;
    detail::Statement rows(file, "SELECT " + std::string(format::kReadingColumns) + " FROM shouji");
    std::int64_t found = 0;
    while (rows.Step()) {
        check(rows, rows.Text(0), MobileReading{rows.Text(1), rows.Text(2), rows.Text(3)});
        ++found;
    }
    if (found != count) {
        file.FailRead("数据表 shouji 缺少记录，文件已损坏");
    }
    return std::nullopt;
}

}  // namespace kelvara::data
