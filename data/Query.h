#pragma once
// The query object: a read-only SQLite connection made from a connection string, running the
// program's few Jet-dialect statements. Statements are parsed into prepared statements with
// bound values; anything outside the small grammar is refused.
//
// Grammar (keywords case-insensitive):
//   select top 1 * from <table> where <col> = #Y-M-D#
//   select * from <table> where <col> between #Y-M-D# and #Y-M-D# order by <col>
//   select <col>[,<col>...] from <table> where <col> = '<text>'
// (data/JetStatement.h has the full grammar.) A date literal matches the stored day whatever
// its leading zeros.
//
// Open() opens the file read-only and immutable (no lock, no journal, nothing written beside
// it, never created), reads every row of the result into memory and closes the file again;
// the result stays readable until Close(). Changing the connection string or the SQL text
// closes the query, as the statement no longer matches the result.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/ConnectionStrings.h"
#include "data/DataError.h"

namespace kelvara::data {

class Query {
  public:
    Query();
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void SetConnectionString(std::string connection);  // connects nothing
    const std::string& ConnectionString() const;
    void ClearSql();
    void SetSql(std::string sql);
    const std::string& Sql() const;

    // Runs the statement synchronously and reads its rows; throws DataError.
    void Open();
    void Close();  // harmless when closed
    bool IsOpen() const;

    bool HasRows() const;  // the result holds at least one row
    bool Eof() const;      // past the last row (or no rows)
    void Next();           // moves to the next row
    std::size_t RowCount() const;

    // Values of the current row as text; null reads as "". With no current row the values
    // read as "". An unknown column name throws DataError naming the file and the column.
    std::string FieldByName(std::string_view column) const;
    std::string Field(std::size_t position) const;
    const std::vector<std::string>& ColumnNames() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kelvara::data
