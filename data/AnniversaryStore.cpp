#include "data/AnniversaryStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <system_error>
#include <type_traits>

#include "data/UserData.h"

namespace kelvara::data {
namespace {

constexpr int kBusyTimeoutMs = 10000;

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// Throws when a change could not be written for the folder's or the file's sake: a change
// needs the folder (for SQLite's journal beside the file) and the file writable.
void CheckWritable(const std::string& path) {
    const std::string folder = FolderOf(path);
    if (::access(folder.c_str(), W_OK) != 0) {
        throw DataError("纪念日文件所在的文件夹 " + folder + " 不可写（" + SystemErrorText(errno) +
                        "），未作改动");
    }
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) {
        throw DataError("纪念日文件 " + path + " 不可写（" + SystemErrorText(errno) +
                        "），未作改动");
    }
}

// What stands at the file's place must be missing, or a regular file that is empty (a first
// add that failed may leave one) or begins as every SQLite file does. Anything else is
// reported, before SQLite opens it: SQLite would take a file of less than a page for an empty
// database and write over it, and wait on a FIFO or fail on a folder with its own words.
// Returns false for a missing file.
bool CheckPlace(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return false;
        }
        throw DataError("纪念日文件 " + path + " 无法打开：" + SystemErrorText(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        throw DataError("纪念日文件的位置 " + path + " 是一个文件夹，未作改动");
    }
    if (!S_ISREG(info.st_mode)) {
        throw DataError("纪念日文件的位置 " + path + " 不是普通文件，未作改动");
    }
    if (info.st_size == 0) {
        return true;
    }
    static constexpr char kHeader[] = "SQLite format 3";  // with its NUL: 16 bytes
    char head[sizeof kHeader] = {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw DataError("纪念日文件 " + path + " 无法打开：" + SystemErrorText(errno));
    }
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    if (got != static_cast<ssize_t>(sizeof head) || std::memcmp(head, kHeader, sizeof head) != 0) {
        throw DataError("文件 " + path + " 不是纪念日文件，未作改动");
    }
    return true;
}

// Makes the missing folders of the path for the user alone (0700); folders that are there keep
// their modes.
void MakeFolders(const std::filesystem::path& folder) {
    if (folder.empty()) {
        return;
    }
    std::filesystem::path made;
    for (const std::filesystem::path& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            throw DataError("无法建立文件夹 " + made.string() + "：" + SystemErrorText(errno));
        }
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        throw DataError("无法建立文件夹 " + folder.string() + "：" +
                        SystemErrorText(errno != 0 ? errno : ENOTDIR));
    }
}

// Makes the file empty for the user alone (0600), unless it is there: SQLite would make it
// readable by everyone.
void MakeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    } else if (errno != EEXIST) {
        throw DataError("无法建立纪念日文件 " + path + "：" + SystemErrorText(errno));
    }
}

// One connection for one operation; closed on every path out.
class Connection {
  public:
    Connection(const std::string& path, int flags) : path_(path) {
        const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            const int system_error = db_ != nullptr ? sqlite3_system_errno(db_) : 0;
            const std::string message = system_error != 0 ? SystemErrorText(system_error)
                                        : db_ != nullptr  ? sqlite3_errmsg(db_)
                                                          : sqlite3_errstr(rc);
            sqlite3_close(db_);
            db_ = nullptr;
            throw DataError("纪念日文件 " + path + " 无法打开：" + message);
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* get() const { return db_; }

    [[noreturn]] void Fail(int rc) const {
        const int primary = rc & 0xFF;
        if (primary == SQLITE_NOTADB) {
            throw DataError("文件 " + path_ + " 不是纪念日文件，未作改动");
        }
        if (primary == SQLITE_CORRUPT) {
            throw DataError("纪念日文件 " + path_ + " 已损坏，未作改动");
        }
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
            throw DataError("纪念日文件 " + path_ + " 正被其他程序占用，请稍后再试");
        }
        if (primary == SQLITE_FULL) {
            throw DataError("磁盘已满，纪念日文件 " + path_ + " 未作改动");
        }
        if (primary == SQLITE_READONLY) {
            CheckWritable(path_);
            throw DataError("纪念日文件 " + path_ + " 不可写，未作改动");
        }
        const int system_error = sqlite3_system_errno(db_);
        throw DataError("纪念日文件 " + path_ + " 读写失败：" +
                        (system_error != 0 ? SystemErrorText(system_error) : sqlite3_errmsg(db_)));
    }

    void Exec(const char* sql) const {
        if (const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
            Fail(rc);
        }
    }

    const std::string& path() const { return path_; }

  private:
    std::string path_;
    sqlite3* db_ = nullptr;
};

class Statement {
  public:
    Statement(const Connection& c, const char* sql) : c_(c) {
        if (const int rc = sqlite3_prepare_v2(c.get(), sql, -1, &stmt_, nullptr); rc != SQLITE_OK) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            c.Fail(rc);
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }
    // True while there is a row.
    bool Step() const {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc == SQLITE_DONE) {
            return false;
        }
        c_.Fail(rc);
    }
    void Bind(int i, std::int64_t v) const { Check(sqlite3_bind_int64(stmt_, i, v)); }
    void Bind(int i, const std::string& v) const {
        Check(sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
    }
    void BindNull(int i) const { Check(sqlite3_bind_null(stmt_, i)); }

  private:
    void Check(int rc) const {
        if (rc != SQLITE_OK) {
            c_.Fail(rc);
        }
    }
    const Connection& c_;
    sqlite3_stmt* stmt_ = nullptr;
};

std::int64_t QueryInt(const Connection& c, const char* sql) {
    Statement s(c, sql);
    return s.Step() ? sqlite3_column_int64(s.get(), 0) : 0;
}

// The schema versions of the files of earlier versions: the table without tokens, and with
// tokens but without reminders.
constexpr int kUntokenedVersion = 1;
constexpr int kUnremindedVersion = 2;

enum class FileState { Empty, Untokened, Unreminded, Current };

// Tells an empty file from ours (of any version); throws for anything else. Run inside a
// transaction so that nobody changes the file between the look and the change.
FileState Recognise(const Connection& c) {
    const std::int64_t app_id = QueryInt(c, "PRAGMA application_id");
    const std::int64_t version = QueryInt(c, "PRAGMA user_version");
    const std::int64_t objects = QueryInt(c, "SELECT count(*) FROM sqlite_schema");
    if (app_id == 0 && version == 0 && objects == 0) {
        return FileState::Empty;
    }
    if (app_id != kAnniversaryApplicationId) {
        throw DataError("文件 " + c.path() + " 不是纪念日文件，未作改动");
    }
    if (version > kAnniversarySchemaVersion) {
        throw DataError("纪念日文件 " + c.path() + " 由较新版本的程序建立，未作改动");
    }
    {
        Statement check(c, "PRAGMA quick_check");
        const bool fine =
            check.Step() &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))) == "ok";
        if (!fine || version < kUntokenedVersion) {
            throw DataError("纪念日文件 " + c.path() + " 已损坏，未作改动");
        }
    }
    return version == kUntokenedVersion    ? FileState::Untokened
           : version == kUnremindedVersion ? FileState::Unreminded
                                           : FileState::Current;
}

// 128 random bits as 32 lowercase hex digits. A new std::random_device each time: no
// generator state is kept that a forked process could share with its parent.
std::string NewToken() {
    try {
        std::random_device random;
        std::string token;
        for (int i = 0; i < 4; ++i) {
            char part[9];
            std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random() & 0xFFFFFFFFu));
            token += part;
        }
        return token;
    } catch (const std::exception& e) {
        throw DataError(std::string("无法取得随机数：") + e.what());
    }
}

bool IsToken(const std::string& text) {
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

void CreateSchema(const Connection& c) {
    c.Exec(
        "PRAGMA application_id = 1263294017;"  // kAnniversaryApplicationId
        "PRAGMA user_version = 3;"
        "CREATE TABLE anniversary ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " name TEXT NOT NULL,"
        " kind TEXT NOT NULL,"
        " calendar TEXT NOT NULL CHECK (calendar IN ('lunar', 'solar')),"
        " leap INTEGER NOT NULL DEFAULT 0,"
        " month INTEGER NOT NULL,"
        " day INTEGER NOT NULL,"
        " first_year INTEGER,"
        " note TEXT NOT NULL DEFAULT '',"
        " token TEXT NOT NULL DEFAULT '',"
        " remind INTEGER NOT NULL DEFAULT 0)");
}
static_assert(kAnniversaryApplicationId == 1263294017);
static_assert(kAnniversarySchemaVersion == 3);

// The reminder an entry of a file without reminders has: its kind's default, as for a new
// entry. SQL of DateCn::DefaultReminder.
constexpr const char* kDefaultRemindSql = "CASE kind WHEN '纪念日' THEN 0 ELSE 3 END";

// A file of version 1 to version 2: the token column, with a token for every entry.
void AddTokens(const Connection& c) {
    c.Exec("ALTER TABLE anniversary ADD COLUMN token TEXT NOT NULL DEFAULT ''");
    std::vector<std::int64_t> ids;
    {
        Statement s(c, "SELECT id FROM anniversary");
        while (s.Step()) {
            ids.push_back(sqlite3_column_int64(s.get(), 0));
        }
    }
    for (const std::int64_t id : ids) {
        Statement s(c, "UPDATE anniversary SET token = ? WHERE id = ?");
        s.Bind(1, NewToken());
        s.Bind(2, id);
        s.Step();
    }
    c.Exec("PRAGMA user_version = 2");
}

// A file of version 2 to the current one: every entry gets its kind's default reminder.
void AddReminders(const Connection& c) {
    c.Exec("ALTER TABLE anniversary ADD COLUMN remind INTEGER NOT NULL DEFAULT 0");
    c.Exec((std::string("UPDATE anniversary SET remind = ") + kDefaultRemindSql).c_str());
    c.Exec("PRAGMA user_version = 3");
}

// A change: one immediate transaction, rolled back on any failure, and when the change returns
// false (it found nothing to change), so that such a call leaves the file as it was.
template <typename Change>
auto Write(const std::string& path, bool create, Change change) {
    if (create) {
        MakeFolders(std::filesystem::path(path).parent_path());
    }
    if (!CheckPlace(path)) {
        if (!create) {
            throw DataError("纪念日文件 " + path + " 不存在");
        }
        MakeFile(path);
    }
    CheckWritable(path);
    const Connection c(path, SQLITE_OPEN_READWRITE);
    c.Exec("BEGIN IMMEDIATE");
    try {
        switch (Recognise(c)) {
            case FileState::Empty:
                CreateSchema(c);
                break;
            case FileState::Untokened:
                AddTokens(c);
                AddReminders(c);
                break;
            case FileState::Unreminded:
                AddReminders(c);
                break;
            case FileState::Current:
                break;
        }
        auto result = change(c);
        if constexpr (std::is_same_v<decltype(result), bool>) {
            if (!result) {
                c.Exec("ROLLBACK");
                return result;
            }
        }
        c.Exec("COMMIT");
        return result;
    } catch (...) {
        sqlite3_exec(c.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

void BindEntry(const Statement& s, const DateCn::Anniversary& e) {
    s.Bind(1, e.name);
    s.Bind(2, std::string(DateCn::KindName(e.kind)));
    s.Bind(3, std::string(e.lunar ? "lunar" : "solar"));
    s.Bind(4, std::int64_t{e.leap ? 1 : 0});
    s.Bind(5, std::int64_t{e.month});
    s.Bind(6, std::int64_t{e.day});
    if (e.first_year == 0) {
        s.BindNull(7);
    } else {
        s.Bind(7, std::int64_t{e.first_year});
    }
    s.Bind(8, e.note);
    s.Bind(9, std::int64_t{e.remind});
}

void CheckEntry(const DateCn::Anniversary& e) {
    if (std::string problem = DateCn::ValidateAnniversary(e); !problem.empty()) {
        throw std::invalid_argument(problem);
    }
}

std::string ColumnText(sqlite3_stmt* s, int i) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return text == nullptr
               ? std::string()
               : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, i)));
}

}  // namespace

std::string DefaultAnniversaryPath() {
    return UserDataDirectory() + "/anniversaries.db";
}

AnniversaryStore::AnniversaryStore(std::string path) : path_(std::move(path)) {}

std::vector<DateCn::Anniversary> AnniversaryStore::List() const {
    std::vector<DateCn::Anniversary> entries;
    if (!CheckPlace(path_)) {
        return entries;
    }
    // Read-write without create: a journal left by a killed writer is rolled back first.
    const int flags =
        access(path_.c_str(), W_OK) == 0 ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    const Connection c(path_, flags);
    c.Exec("BEGIN");
    const FileState state = Recognise(c);
    if (state == FileState::Empty) {
        return entries;
    }
    // A file of an earlier version is read as it is: it is changed only by a change. Its
    // entries have no tokens (version 1) and their kind's default reminder.
    const bool tokens = state != FileState::Untokened;
    const std::string sql = std::string(
                                "SELECT id, name, kind, calendar, leap, month, day,"
                                " first_year, note, ") +
                            (tokens ? "token" : "''") + ", " +
                            (state == FileState::Current ? "remind" : kDefaultRemindSql) +
                            " FROM anniversary ORDER BY id";
    Statement s(c, sql.c_str());
    while (s.Step()) {
        DateCn::Anniversary e;
        e.id = sqlite3_column_int64(s.get(), 0);
        e.name = ColumnText(s.get(), 1);
        const auto kind = DateCn::KindFromName(ColumnText(s.get(), 2));
        e.lunar = ColumnText(s.get(), 3) == "lunar";
        e.leap = sqlite3_column_int64(s.get(), 4) != 0;
        e.month = sqlite3_column_int(s.get(), 5);
        e.day = sqlite3_column_int(s.get(), 6);
        e.first_year = sqlite3_column_int(s.get(), 7);
        e.note = ColumnText(s.get(), 8);
        e.token = ColumnText(s.get(), 9);
        e.remind = sqlite3_column_int(s.get(), 10);
        if (!kind || !DateCn::ValidateAnniversary(e, DateCn::Validation::ForReading).empty() ||
            (tokens && !IsToken(e.token))) {
            throw DataError("纪念日文件 " + path_ + " 已损坏（第 " + std::to_string(e.id) +
                            " 条），未作改动");
        }
        e.kind = *kind;
        entries.push_back(std::move(e));
    }
    return entries;
}

std::int64_t AnniversaryStore::Add(const DateCn::Anniversary& entry) {
    CheckEntry(entry);
    const std::string token = NewToken();
    return Write(path_, true, [&](const Connection& c) {
        Statement s(c,
                    "INSERT INTO anniversary (name, kind, calendar, leap, month, day, first_year,"
                    " note, remind, token) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        BindEntry(s, entry);
        s.Bind(10, token);
        s.Step();
        return static_cast<std::int64_t>(sqlite3_last_insert_rowid(c.get()));
    });
}

bool AnniversaryStore::Update(const DateCn::Anniversary& entry) {
    CheckEntry(entry);
    if (!FileExists(path_)) {
        return false;
    }
    return Write(path_, false, [&](const Connection& c) {
        Statement s(c,
                    "UPDATE anniversary SET name = ?, kind = ?, calendar = ?, leap = ?, month = ?,"
                    " day = ?, first_year = ?, note = ?, remind = ? WHERE id = ?");
        BindEntry(s, entry);
        s.Bind(10, entry.id);
        s.Step();
        return sqlite3_changes(c.get()) > 0;
    });
}

bool AnniversaryStore::Remove(std::int64_t id) {
    if (!FileExists(path_)) {
        return false;
    }
    return Write(path_, false, [&](const Connection& c) {
        Statement s(c, "DELETE FROM anniversary WHERE id = ?");
        s.Bind(1, id);
        s.Step();
        return sqlite3_changes(c.get()) > 0;
    });
}

}  // namespace kelvara::data
