#include "data/DataFile.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <new>

#include "data/ConnectionStrings.h"
#include "data/DataError.h"
#include "data/DataFormat.h"
#include "text/Utf8.h"

namespace kelvara::data::detail {

namespace {

// How long a lookup waits for another process that is committing to the file.
constexpr int kBusyTimeoutMs = 5000;

[[noreturn]] void FailOpen(const std::string& path, const std::string& cause) {
    throw DataError("无法打开数据文件 " + path + "：" + cause);
}

// The file must exist as a readable, non-empty regular file; SQLite would otherwise take an
// empty file for an empty database and say only that the table is missing.
void CheckFile(const std::string& path, const std::string& shown) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            FailOpen(shown, "文件不存在");
        }
        if (error == EACCES) {
            FailOpen(shown, "没有访问权限");
        }
        FailOpen(shown, std::strerror(error));
    }
    if (S_ISDIR(info.st_mode)) {
        FailOpen(shown, "这是一个目录，不是数据文件");
    }
    if (!S_ISREG(info.st_mode)) {
        FailOpen(shown, "不是普通文件");
    }
    if (::access(path.c_str(), R_OK) != 0) {
        FailOpen(shown, "没有读取权限");
    }
    if (info.st_size == 0) {
        FailOpen(shown, "文件是空的，不是 SQLite 数据文件");
    }
}

// A "file:" URI that opens the file read-only: SQLite takes its normal shared locks but never
// creates the file nor writes a journal beside it. Every byte outside the unreserved set is
// percent-encoded, so "?", "#" and "%" in a directory name stay part of the path; a relative
// path gains "./" so that it can never read as ":memory:" or an authority.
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
    return uri + "?mode=ro";
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

DataFile::DataFile(std::string_view connection) {
    const std::string path = DataSourcePath(connection);
    if (path.empty()) {
        throw DataError("无法打开数据文件：连接字符串没有指定数据文件（Data Source）：" +
                        std::string(connection));
    }
    path_ = std::filesystem::path(path).lexically_normal().string();
    CheckFile(path, path_);
    const int rc = sqlite3_open_v2(ReadOnlyUri(path).c_str(), &db_,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        try {
            Fail(rc);
        } catch (...) {
            sqlite3_close_v2(db_);
            throw;
        }
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Without this, a double-quoted name that is not a column reads as a string literal.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
}

DataFile::~DataFile() {
    sqlite3_close_v2(db_);
}

void DataFile::Exec(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Fail(rc);
    }
}

void DataFile::FailRead(const std::string& cause) const {
    throw DataError("无法读取数据文件 " + path_ + "：" + cause);
}

void DataFile::Fail(int rc) const {
    const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    switch (rc & 0xFF) {
        case SQLITE_NOTADB:
            FailOpen(path_, "不是 SQLite 数据文件");
        case SQLITE_CORRUPT:
            FailOpen(path_, "文件已损坏（" + message + "）");
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            FailOpen(path_, "文件正被其他程序改写，请稍后再试（" + message + "）");
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_READONLY:
            FailOpen(path_, "无法读取文件（" + message + "）");
        case SQLITE_NOMEM:
            throw std::bad_alloc();
        default:
            break;
    }
    static constexpr std::string_view kNoTable = "no such table: ";
    static constexpr std::string_view kNoColumn = "no such column: ";
    if (StartsWith(message, kNoTable)) {
        FailRead("数据表 “" + message.substr(kNoTable.size()) + "” 不存在");
    }
    if (StartsWith(message, kNoColumn)) {
        // "h.pzbj": the column without the table's alias.
        const std::string column = message.substr(kNoColumn.size());
        FailRead("字段 “" + column.substr(column.find('.') + 1) + "” 不存在");
    }
    FailRead("SQLite 错误：" + message);
}

ReadTransaction::ReadTransaction(DataFile& file) : file_(file) {
    file.Exec("BEGIN");
}

ReadTransaction::~ReadTransaction() {
    // Only reads happened: ending it cannot lose anything, and closing the file would end it.
    sqlite3_exec(file_.Handle(), "COMMIT", nullptr, nullptr, nullptr);
}

Statement::Statement(DataFile& file, std::string_view sql) : file_(file) {
    const int rc = sqlite3_prepare_v2(file.Handle(), sql.data(), static_cast<int>(sql.size()),
                                      &statement_, nullptr);
    if (rc != SQLITE_OK) {
        file.Fail(rc);
    }
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

void Statement::Bind(int index, std::string_view text) {
    const int rc = sqlite3_bind_text64(statement_, index, text.data(), text.size(),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) {
        file_.Fail(rc);
    }
}

bool Statement::Step() {
    int rc = sqlite3_step(statement_);
    // SQLite gives up at once, without its busy handler, where waiting could deadlock: while
    // another process is in the middle of a commit, a reader may meet its journal before its
    // lock. Before the first row nothing has been read, so the statement starts again until
    // the busy timeout has passed.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    while ((rc & 0xFF) == SQLITE_BUSY && !stepped_ && std::chrono::steady_clock::now() < deadline) {
        sqlite3_reset(statement_);
        sqlite3_sleep(2);
        rc = sqlite3_step(statement_);
    }
    if (rc == SQLITE_ROW) {
        stepped_ = true;
        return true;
    }
    if (rc != SQLITE_DONE) {
        file_.Fail(rc);
    }
    return false;
}

namespace {

std::string FieldName(sqlite3_stmt* statement, int column) {
    const char* name = sqlite3_column_name(statement, column);
    return "字段 “" + std::string(name != nullptr ? name : "?") + "”";
}

}  // namespace

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t Statement::Integer(int column) const {
    if (sqlite3_column_type(statement_, column) != SQLITE_INTEGER) {
        file_.FailRead(FieldName(statement_, column) + "存放的不是整数，文件已损坏");
    }
    return sqlite3_column_int64(statement_, column);
}

std::string Statement::Text(int column) const {
    const std::string field = FieldName(statement_, column);
    switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_TEXT: {
            const auto* text = sqlite3_column_text(statement_, column);
            if (text == nullptr) {
                throw std::bad_alloc();
            }
            const std::string_view value(
                reinterpret_cast<const char*>(text),
                static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
            if (!text::IsCleanUtf8(value, true)) {
                file_.FailRead(field + "含有无效的文字（不是有效的 UTF-8 文本），文件已损坏");
            }
            return std::string(value);
        }
        case SQLITE_INTEGER:
            file_.FailRead(field + "存放的是整数而不是文本，文件已损坏");
        case SQLITE_FLOAT:
            file_.FailRead(field + "存放的是小数而不是文本，文件已损坏");
        default:
            file_.FailRead(field + "存放的是二进制数据而不是文本，文件已损坏");
    }
}

Contents ReadContents(const Statement& statement, std::string_view table, int column) {
    Contents contents{statement.Text(column + 1), statement.Text(column + 2),
                      statement.Integer(column + 3)};
    if (statement.Integer(column + 4) != format::RowChecksum({table, contents.first, contents.last,
                                                              std::to_string(contents.count)}) ||
        contents.count < 0) {
        statement.File().FailRead("数据表 " + std::string(table) +
                                  " 的目录记录与校验和不符，文件已损坏");
    }
    return contents;
}

Contents ReadContents(DataFile& file, std::string_view table) {
    Statement statement(
        file, "SELECT " + std::string(format::kContentsColumns) + " FROM contents WHERE tbl = ?1");
    statement.Bind(1, table);
    if (!statement.Step()) {
        FailNoContents(file, table);
    }
    return ReadContents(statement, table);
}

void FailNoContents(const DataFile& file, std::string_view table) {
    file.FailRead("缺少数据表 " + std::string(table) + " 的目录记录，文件已损坏");
}

}  // namespace kelvara::data::detail
