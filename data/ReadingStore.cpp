#include "data/ReadingStore.h"

#include "data/DataFile.h"

namespace kelvara::data {

ReadingStore::ReadingStore(std::string connection) : connection_(std::move(connection)) {}

std::optional<MobileReading> ReadingStore::Reading(std::string_view key) const {
    detail::DataFile file(connection_);
    detail::Statement statement(file, "SELECT title, jx, content FROM shouji WHERE num = ?1");
    statement.Bind(1, key);
    if (!statement.Step()) {
        return std::nullopt;
    }
    return MobileReading{statement.Text(0), statement.Text(1), statement.Text(2)};
}

}  // namespace kelvara::data
