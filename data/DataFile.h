#pragma once
// Inside the data layer: one read-only SQLite connection to a data file for one lookup, and
// its prepared statements. The stores hold the statements; every value is bound.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace kelvara::data::detail {

class DataFile {
  public:
    // Opens the file the connection string names, read-only with SQLite's normal locking.
    // Throws DataError naming the file and the cause.
    explicit DataFile(std::string_view connection);
    ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // The file as messages show it.
    const std::string& Path() const { return path_; }
    sqlite3* Handle() const { return db_; }

    // Runs `sql` (no result rows), e.g. BEGIN / COMMIT.
    void Exec(const char* sql);

    // A failure of SQLite turned into a DataError naming the file and the cause.
    [[noreturn]] void Fail(int rc) const;
    // A DataError "无法读取数据文件 <path>：<cause>".
    [[noreturn]] void FailRead(const std::string& cause) const;

  private:
    std::string path_;
    sqlite3* db_ = nullptr;
};

// One read transaction over the lookup's statements: they all see the same state of the file,
// also while another process commits to it.
class ReadTransaction {
  public:
    explicit ReadTransaction(DataFile& file);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

  private:
    DataFile& file_;
};

class Statement {
  public:
    Statement(DataFile& file, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(int index, std::string_view text);
    // Moves to the next row; false after the last one.
    bool Step();
    // The value of a column of the current row, which must be text (or null, read as "") in
    // valid UTF-8 without NUL characters; anything else throws DataError naming the file and
    // the column.
    std::string Text(int column) const;
    bool IsNull(int column) const;
    // The value of an integer column of the current row; anything else throws DataError.
    std::int64_t Integer(int column) const;

    DataFile& File() const { return file_; }

  private:
    DataFile& file_;
    sqlite3_stmt* statement_ = nullptr;
    bool stepped_ = false;  // a row has been read
};

// The row of the table `contents` that says which rows one data table must hold
// (data/DataFormat.h).
struct Contents {
    std::string first;
    std::string last;
    std::int64_t count = 0;
};

// The contents row of `table` at the statement's current row, in the columns of
// format::kContentsColumns from `column` on (tbl first). A checksum that does not match, or a
// negative count, throws DataError "数据表 <table> 的目录记录与校验和不符，文件已损坏".
Contents ReadContents(const Statement& statement, std::string_view table, int column = 0);

// The contents row of `table`, read from the file; without one, DataError
// "缺少数据表 <table> 的目录记录，文件已损坏" (FailNoContents).
Contents ReadContents(DataFile& file, std::string_view table);
[[noreturn]] void FailNoContents(const DataFile& file, std::string_view table);

}  // namespace kelvara::data::detail
