#include "data/Query.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "data/JetStatement.h"

namespace kelvara::data {

namespace {

[[noreturn]] void FailOpen(const std::string& path, const std::string& cause) {
    throw DataError("无法打开数据文件 " + path + "：" + cause);
}
[[noreturn]] void FailQuery(const std::string& path, const std::string& cause) {
    throw DataError("无法查询数据文件 " + path + "：" + cause);
}

// The file must exist as a readable, non-empty regular file; SQLite would otherwise take an
// empty file for an empty database and say only that the table is missing.
void CheckFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            FailOpen(path, "文件不存在");
        }
        if (error == EACCES) {
            FailOpen(path, "没有访问权限");
        }
        FailOpen(path, std::strerror(error));
    }
    if (S_ISDIR(info.st_mode)) {
        FailOpen(path, "这是一个目录，不是数据文件");
    }
    if (!S_ISREG(info.st_mode)) {
        FailOpen(path, "不是普通文件");
    }
    if (::access(path.c_str(), R_OK) != 0) {
        FailOpen(path, "没有读取权限");
    }
    if (info.st_size == 0) {
        FailOpen(path, "文件是空的，不是 SQLite 数据文件");
    }
}

// A "file:" URI that opens the file read-only and immutable: SQLite then takes no locks and
// never writes a journal, -wal or -shm file beside it. Every byte outside the unreserved set
// is percent-encoded, so "?", "#" and "%" in a directory name stay part of the path; a
// relative path gains "./" so that it can never read as ":memory:" or an authority.
std::string ReadOnlyUri(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string full = path.front() == '/' ? path : "./" + path;
    std::string uri = full.front() == '/' ? "file://" : "file:";
    for (const char ch : full) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            uri += ch;
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0x0F];
        }
    }
    return uri + "?mode=ro&immutable=1";
}

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Turns a failure of SQLite into a message that names the file and the cause.
[[noreturn]] void FailSqlite(const std::string& path, sqlite3* db, int rc) {
    const std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    switch (rc & 0xFF) {
        case SQLITE_NOTADB:
            FailOpen(path, "不是 SQLite 数据文件");
        case SQLITE_CORRUPT:
            FailOpen(path, "文件已损坏（" + message + "）");
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            FailOpen(path, "无法读取文件（" + message + "）");
        case SQLITE_NOMEM:
            throw std::bad_alloc();
        default:
            break;
    }
    static constexpr std::string_view kNoTable = "no such table: ";
    static constexpr std::string_view kNoColumn = "no such column: ";
    if (StartsWith(message, kNoTable)) {
        FailQuery(path, "数据表 “" + message.substr(kNoTable.size()) + "” 不存在");
    }
    if (StartsWith(message, kNoColumn)) {
        FailQuery(path, "字段 “" + message.substr(kNoColumn.size()) + "” 不存在");
    }
    FailQuery(path, "SQLite 错误：" + message);
}

}  // namespace

struct Query::Impl {
    std::string connection;
    std::string sql;
    bool open = false;
    std::string path;  // the file of the current result, for messages
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    std::size_t current = 0;

    const std::vector<std::string>* CurrentRow() const {
        return open && current < rows.size() ? &rows[current] : nullptr;
    }
};

Query::Query() : impl_(std::make_unique<Impl>()) {}
Query::~Query() = default;

void Query::SetConnectionString(std::string connection) {
    Close();
    impl_->connection = std::move(connection);
}
const std::string& Query::ConnectionString() const {
    return impl_->connection;
}
void Query::ClearSql() {
    Close();
    impl_->sql.clear();
}
void Query::SetSql(std::string sql) {
    Close();
    impl_->sql = std::move(sql);
}
const std::string& Query::Sql() const {
    return impl_->sql;
}

void Query::Open() {
    Close();
    const std::string path = DataSourcePath(impl_->connection);
    if (path.empty()) {
        throw DataError("无法打开数据文件：连接字符串没有指定数据文件（Data Source）：" +
                        impl_->connection);
    }
    JetStatement parsed;
    try {
        parsed = ParseJetStatement(impl_->sql);
    } catch (const StatementError& e) {
        FailQuery(path, e.what());
    }
    CheckFile(path);

    sqlite3* raw = nullptr;
    const int openRc = sqlite3_open_v2(ReadOnlyUri(path).c_str(), &raw,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Database db(raw);
    if (openRc != SQLITE_OK) {
        FailSqlite(path, db.get(), openRc);
    }
    sqlite3_extended_result_codes(db.get(), 1);
    // Without this, a double-quoted name that is not a column reads as a string literal, and
    // a missing column would quietly give its own name as the value of every row.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DQS_DML, 0, nullptr);

    sqlite3_stmt* rawStatement = nullptr;
    const int prepareRc = sqlite3_prepare_v2(
        db.get(), parsed.sql.c_str(), static_cast<int>(parsed.sql.size()), &rawStatement, nullptr);
    Statement statement(rawStatement);
    if (prepareRc != SQLITE_OK) {
        FailSqlite(path, db.get(), prepareRc);
    }
    for (std::size_t i = 0; i < parsed.values.size(); ++i) {
        const auto& value = parsed.values[i];
        const int rc = sqlite3_bind_text64(statement.get(), static_cast<int>(i + 1), value.data(),
                                           value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        if (rc != SQLITE_OK) {
            FailSqlite(path, db.get(), rc);
        }
    }

    std::vector<std::string> columns;
    const int count = sqlite3_column_count(statement.get());
    for (int c = 0; c < count; ++c) {
        const char* name = sqlite3_column_name(statement.get(), c);
        columns.emplace_back(name != nullptr ? name : "");
    }
    std::vector<std::vector<std::string>> rows;
    for (;;) {
        const int rc = sqlite3_step(statement.get());
        if (rc == SQLITE_DONE) {
            break;
        }
        if (rc != SQLITE_ROW) {
            FailSqlite(path, db.get(), rc);
        }
        auto& row = rows.emplace_back();
        row.reserve(columns.size());
        for (int c = 0; c < count; ++c) {
            const auto* text = sqlite3_column_text(statement.get(), c);
            const auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), c));
            if (text == nullptr && sqlite3_column_type(statement.get(), c) != SQLITE_NULL) {
                throw std::bad_alloc();
            }
            row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "", bytes);
        }
    }

    impl_->path = path;
    impl_->columns = std::move(columns);
    impl_->rows = std::move(rows);
    impl_->current = 0;
    impl_->open = true;
}

void Query::Close() {
    impl_->open = false;
    impl_->columns.clear();
    impl_->rows.clear();
    impl_->current = 0;
}

bool Query::IsOpen() const {
    return impl_->open;
}
bool Query::HasRows() const {
    return impl_->open && !impl_->rows.empty();
}
bool Query::Eof() const {
    return impl_->CurrentRow() == nullptr;
}
void Query::Next() {
    if (impl_->CurrentRow() != nullptr) {
        ++impl_->current;
    }
}
std::size_t Query::RowCount() const {
    return impl_->open ? impl_->rows.size() : 0;
}

std::string Query::FieldByName(std::string_view column) const {
    if (!impl_->open) {
        return {};
    }
    for (std::size_t c = 0; c < impl_->columns.size(); ++c) {
        if (EqualsNoCase(impl_->columns[c], column)) {
            return Field(c);
        }
    }
    throw DataError("无法读取数据文件 " + impl_->path + " 的字段 “" + std::string(column) +
                    "”：查询结果中没有这个字段");
}

std::string Query::Field(std::size_t position) const {
    const auto* row = impl_->CurrentRow();
    if (row == nullptr || position >= row->size()) {
        return {};
    }
    return (*row)[position];
}

const std::vector<std::string>& Query::ColumnNames() const {
    return impl_->columns;
}

}  // namespace kelvara::data
