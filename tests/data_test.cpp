// The data stores over small files written in the program's layout: lookups, ranges, damage of
// every kind, files another process writes, and connection strings.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/ConnectionStrings.h"
#include "data/DataError.h"
#include "data/DataFormat.h"
#include "data/DayStore.h"
#include "data/ReadingStore.h"
#include "tests/support/Files.h"
#include "text/DateText.h"
#include "tools/DataFileWriter.h"

using namespace kelvara::data;
using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

// A fresh directory under the system temp directory, removed with everything in it.
class TempDir {
  public:
    // mkdtemp replaces the trailing XXXXXX in place, which is why the string's own buffer is
    // passed; if it fails, the constructor throws and the test aborts. A non-empty inner makes
    // path_ a subdirectory, while root_ remains what is removed.
    explicit TempDir(const std::string& inner = "") {
        std::string pattern = (fs::temp_directory_path() / "kelvara-data-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        root_ = pattern;
        path_ = inner.empty() ? root_ : root_ / inner;
        fs::create_directories(path_);
    }
    // Owner rights on path_ are restored first, because a test may leave it readable only and
    // remove_all cannot delete entries from a directory without write permission. Errors are
    // swallowed so the destructor never throws.
    ~TempDir() {
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }
    // Builds the path of a file inside path_; nothing is created.
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& Path() const { return path_; }

  private:
    fs::path root_;
    fs::path path_;
};

year_month_day Ymd(int y, unsigned m, unsigned d) {
    return year{y} / month{m} / day{d};
}

// Same shape as the program's own connection strings, with the path quoted by QuoteConnectionValue
// so a path holding ';', '=' or quotes survives.
std::string Connection(const std::string& path) {
    return "Provider=SQLite;Data Source=" + QuoteConnectionValue(path) +
           ";Persist Security Info=True";
}

// The texts of a fixture day: the overview names the day, so that a row from another day or
// another version of the file shows.
DayRow FixtureDay(year_month_day d, const std::string& version = "") {
    // The day's ISO text and the version suffix go into the overview, so a row from another day,
    // or from the " v2" file, shows as a changed overview. Fields not set here keep DayRow's
    // defaults.
    const std::string iso = kelvara::text::FormatIsoDate(d);
    DayRow row;
    row.overview = "农历 " + iso + version;
    row.suici = "癸卯年";
    row.cong = "冲狗(壬戌)煞南";
    row.yi = "祭祀 开市";
    row.ji = "嫁娶";
    return row;
}

// kFirst to kLast, both ends included, spans 31 + 31 + 29 + 31 = 122 days, the count several tests
// expect.
const year_month_day kFirst = Ymd(2023, 12, 1);
const year_month_day kLast = Ymd(2024, 3, 31);

void WriteDays(const std::string& path, const std::string& version = "") {
    // Writes a whole file covering the fixed range, with one FixtureDay row per day.
    kelvara::tools::WriteDayFile(path, kFirst, kLast,
                                 [&](year_month_day d) { return FixtureDay(d, version); });
}

void WriteReadings(const std::string& path) {
    // Three readings: a plain key, a key with an empty third field, and a key holding an
    // apostrophe, which a query built by pasting text together would break on.
    kelvara::tools::WriteReadingFile(path, {{"21", {"明月光照", "吉", "独立权威"}},
                                            {"0", {"万物归元", "吉", ""}},
                                            {"it's", {"quoted", "凶", "q"}}});
}

// Collects the rows Range passes to its callback, in the order given; the default bounds cover the
// whole file.
std::vector<DayRow> All(const DayStore& store, year_month_day from = kFirst,
                        year_month_day to = kLast) {
    std::vector<DayRow> rows;
    store.Range(from, to, [&](const DayRow& row) { rows.push_back(row); });
    return rows;
}

// The DataError text of `run` ("" when it succeeds).
template <class F>
std::string ErrorOf(F&& run) {
    // Only DataError is caught, so any other exception escapes and fails the test instead of being
    // taken for an expected message. An empty result means the call succeeded.
    try {
        run();
    } catch (const DataError& e) {
        return e.what();
    }
    return "";
}

// Maps each directory entry's name to its bytes, and any entry that is not a regular file to a
// marker. Comparing two snapshots therefore shows any file created, removed or changed, including
// journal, -wal or -shm files.
std::map<std::string, std::string> Snapshot(const fs::path& directory) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (!entry.is_regular_file()) {
            files[entry.path().filename().string()] = "<not a file>";
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

class StoreTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for every test, so each test starts from freshly written
    // files.
    void SetUp() override {
        WriteDays(birth_);
        WriteReadings(dream_);
    }
    // Members are initialised in declaration order, so dir_ must come before the paths built from
    // it and the paths before the stores. The stores are constructed before SetUp writes the
    // files.
    TempDir dir_;
    std::string birth_ = dir_.File(kBirthFile);
    std::string dream_ = dir_.File(kDreamFile);
    DayStore days_{Connection(birth_)};
    ReadingStore readings_{Connection(dream_)};
};

}  // namespace

// ---------------------------------------------------------------- lookups

TEST_F(StoreTest, DayRangeAndReadingGiveTheRowsAsWritten) {
    // Day returns the row with its date field filled; the fixture row lacks it, so the expected
    // row adds it.
    const auto row = days_.Day(Ymd(2024, 1, 5));
    ASSERT_TRUE(row);
    DayRow expected = FixtureDay(Ymd(2024, 1, 5));
    expected.date = "2024-01-05";
    EXPECT_EQ(*row, expected);
    // Outside the days the file holds: no row, as for any day the table lacks.
    EXPECT_FALSE(days_.Day(Ymd(2024, 4, 1)));
    EXPECT_FALSE(days_.Day(Ymd(1901, 1, 1)));

    // Both ends are included: the 29 days of February plus the first day of the next month make 30
    // rows, and index 28 is the leap day.
    const auto february = All(days_, Ymd(2024, 2, 1), Ymd(2024, 3, 1));
    ASSERT_EQ(february.size(), 30u);  // 2024 is a leap year
    EXPECT_EQ(february[28].date, "2024-02-29");
    EXPECT_EQ(All(days_).size(), 122u);
    // A range whose two ends are the same day yields exactly that day.
    EXPECT_EQ(All(days_, kLast, kLast).front().date, "2024-03-31");

    EXPECT_EQ(readings_.Reading("21"), (MobileReading{"明月光照", "吉", "独立权威"}));
    // The key with an apostrophe finds its row like any other key.
    EXPECT_EQ(readings_.Reading("it's"), (MobileReading{"quoted", "凶", "q"}));
    EXPECT_FALSE(readings_.Reading("80"));
    // A key is data, never SQL.
    EXPECT_FALSE(readings_.Reading("' or '1'='1"));
}

TEST_F(StoreTest, RangeBeyondTheFileIsAnErrorNamingWhatItHolds) {
    // One range starts a day before the first day held and the other ends a day after the last;
    // each must fail, naming the file and the range it holds.
    for (const auto& [from, to] : {std::pair{Ymd(2023, 11, 30), Ymd(2023, 12, 5)},
                                   std::pair{Ymd(2024, 3, 30), Ymd(2024, 4, 1)}}) {
        const auto text = ErrorOf([&] { All(days_, from, to); });
        EXPECT_NE(text.find(birth_), std::string::npos) << text;
        EXPECT_NE(text.find("2023-12-01 至 2024-03-31"), std::string::npos) << text;
    }
}

// ---------------------------------------------------------------- damage

// Each change behind the store's back: every read that meets it fails naming the file (and
// the column where one is at fault); none gives a shorter or different answer.
TEST_F(StoreTest, DamagedRowsAreErrorsNamingFileAndColumn) {
    // The table as another program may have made it: columns without a type keep a number or a
    // blob as it is given.
    const std::string untyped =
        "CREATE TABLE h2 (gn TEXT NOT NULL PRIMARY KEY, nn, suici, tszf, wuhang, cong, pzbj, "
        "jsyq, yi, xsyq, ji, checksum) WITHOUT ROWID; INSERT INTO h2 SELECT * FROM huangdao; "
        "DROP TABLE huangdao; ALTER TABLE h2 RENAME TO huangdao; ";
    // Each case pairs SQL run against the file with text the error must contain. A column declared
    // TEXT stores the number 5 as the text '5', so the plain "nn = 5" case only breaks the
    // checksum; once the table is recreated without types, the integer is kept and the error names
    // its type instead.
    const struct {
        std::string sql;
        const char* cause;
    } cases[] = {
        {"UPDATE huangdao SET yi = '嫁娶' WHERE gn = '2024-01-05'", "校验和"},
        {"DELETE FROM huangdao WHERE gn = '2024-01-05'", "缺少 2024-01-05"},
        {"UPDATE huangdao SET gn = '2024-01-05x' WHERE gn = '2024-01-05'", "2024-01-05"},
        {"UPDATE huangdao SET nn = 5 WHERE gn = '2024-01-05'", "校验和"},
        {untyped + "UPDATE huangdao SET nn = 5 WHERE gn = '2024-01-05'", "字段 “nn”存放的是整数"},
        {untyped + "UPDATE huangdao SET cong = 1.5 WHERE gn = '2024-01-05'",
         "字段 “cong”存放的是小数"},
        {"UPDATE huangdao SET ji = x'00ff' WHERE gn = '2024-01-05'", "字段 “ji”存放的是二进制"},
        {"UPDATE huangdao SET yi = CAST(x'e5ae' AS TEXT) WHERE gn = '2024-01-05'",
         "字段 “yi”含有无效的文字"},
        {"UPDATE huangdao SET yi = CAST(x'41004142' AS TEXT) WHERE gn = '2024-01-05'",
         "字段 “yi”含有无效的文字"},
        {"UPDATE huangdao SET checksum = 'x' WHERE gn = '2024-01-05'", "字段 “checksum”"},
        {"UPDATE contents SET last = '2024-03-30'", "目录记录"},
        {"DELETE FROM contents", "目录记录"},
        {"ALTER TABLE huangdao DROP COLUMN pzbj", "字段 “pzbj” 不存在"},
    };
    // Each case begins by rewriting the file, so damage from the previous case never carries over.
    // A single-day read and a full range read must both fail with the file's path and the cause.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        WriteDays(birth_);
        Sql(birth_, c.sql);
        for (const std::string& text :
             {ErrorOf([&] { days_.Day(Ymd(2024, 1, 5)); }), ErrorOf([&] { All(days_); })}) {
            EXPECT_NE(text.find(birth_), std::string::npos) << text;
            EXPECT_NE(text.find(c.cause), std::string::npos) << text;
        }
    }

    // The readings file gets the same treatment: changed content, a renamed key, a deleted row,
    // and a deleted row with the contents count lowered to match. Each must be reported as a
    // damaged file.
    for (const char* sql :
         {"UPDATE shouji SET content = '凶' WHERE num = '21'",
          "UPDATE shouji SET num = '22' WHERE num = '21'", "DELETE FROM shouji WHERE num = '21'",
          // a lost row hidden by lowering the count in the contents row
          "DELETE FROM shouji WHERE num = '21'; "
          "UPDATE contents SET count = count - 1 WHERE tbl = 'shouji'"}) {
        SCOPED_TRACE(sql);
        WriteReadings(dream_);
        Sql(dream_, sql);
        const auto text = ErrorOf([&] { readings_.Reading("21"); });
        EXPECT_NE(text.find(dream_), std::string::npos) << text;
        EXPECT_NE(text.find("文件已损坏"), std::string::npos) << text;
    }
}

// Kilobytes of random bytes over the middle of the file: a read gives exactly the rows written
// or fails naming the file.
TEST_F(StoreTest, RandomBytesInTheFileNeverGiveAWrongOrShorterAnswer) {
    // The clean file's bytes and rows are kept, so each round starts from them and is compared
    // with them.
    const std::string original = Snapshot(dir_.Path())[kBirthFile];
    const auto good = All(days_);
    // A fixed seed damages the same places on every run, so a failure can be repeated from the
    // offset and length in its message.
    std::mt19937 random(20241205);
    int failures = 0;
    for (int round = 0; round < 40; ++round) {
        std::string bytes = original;
        // Between 512 and 4607 bytes are overwritten, starting where the whole run still lies
        // inside the file; this needs the file to be larger than the longest run.
        const std::size_t length = 512 + random() % 4096;
        const std::size_t at = random() % (bytes.size() - length);
        for (std::size_t i = 0; i < length; ++i) {
            bytes[at + i] = static_cast<char>(random());
        }
        // The damaged bytes replace the file under the store that already exists.
        std::ofstream(birth_, std::ios::binary | std::ios::trunc) << bytes;
        std::vector<DayRow> rows;
        const auto text = ErrorOf([&] { rows = All(days_); });
        if (text.empty()) {
            EXPECT_EQ(rows, good) << "bytes " << at << "+" << length;
        } else {
            ++failures;
            EXPECT_NE(text.find(birth_), std::string::npos) << text;
        }
        const auto day = ErrorOf([&] {
            const auto row = days_.Day(Ymd(2024, 2, 29));
            // This check only runs when Day returns. good[90] is the leap day: 31 + 31 days come
            // before February, then 28 more.
            EXPECT_TRUE(row && *row == good[90]);
        });
        EXPECT_TRUE(day.empty() || day.find(birth_) != std::string::npos) << day;
    }
    // At least one of the 40 rounds must fail, which shows the damage reaches data the store
    // checks and the test cannot pass by damage going unnoticed.
    EXPECT_GT(failures, 0);
}

TEST(DataFiles, MissingOrBrokenFilesAreErrorsAndNothingIsCreated) {
    TempDir dir;
    {
        // Three bad inputs: a file of over 4000 bytes that is not a database, an empty file, and a
        // directory with a file's name. The streams close at the end of the block, before any
        // read.
        std::ofstream(dir.File("text.dll")) << std::string(4000, 'x') << "\nnot a database\n";
        std::ofstream(dir.File("empty.dll"));
        fs::create_directory(dir.File("folder.dll"));
    }
    const struct {
        std::string file;
        const char* cause;
    } cases[] = {
        {"absent/VeyoBirth.dll", "文件不存在"},
        {"VeyoBirth.dll.missing", "文件不存在"},
        {"text.dll", "不是 SQLite 数据文件"},
        {"empty.dll", "文件是空的"},
        {"folder.dll", "目录"},
    };
    // The snapshot taken before the failed opens is compared afterwards, to show they create
    // nothing.
    const auto before = Snapshot(dir.Path());
    for (const auto& c : cases) {
        const auto path = dir.File(c.file);
        for (const std::string& text :
             {ErrorOf([&] { DayStore(Connection(path)).Day(Ymd(2024, 1, 5)); }),
              ErrorOf([&] { ReadingStore(Connection(path)).Reading("1"); })}) {
            // rfind at position 0 returning 0 means the message starts with the fixed prefix
            // followed by the path.
            EXPECT_EQ(text.rfind("无法打开数据文件 " + path + "：", 0), 0u) << text;
            EXPECT_NE(text.find(c.cause), std::string::npos) << text;
        }
    }
    EXPECT_EQ(Snapshot(dir.Path()), before);
    // The missing parent directory must not have been created by the attempt to open.
    EXPECT_FALSE(fs::exists(dir.File("absent")));
    // A default-constructed store has no connection string; its error must name the Data Source
    // key.
    EXPECT_NE(ErrorOf([] { DayStore().Day(Ymd(2024, 1, 5)); }).find("Data Source"),
              std::string::npos);
}

TEST_F(StoreTest, UnreadableFileIsAnError) {
    // Root can read any file regardless of permissions, so the read would succeed and the test
    // would prove nothing.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    fs::permissions(birth_, fs::perms::none);
    const auto text = ErrorOf([&] { days_.Day(Ymd(2024, 1, 5)); });
    // Read rights are given back right after the read, before the checks.
    fs::permissions(birth_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_NE(text.find(birth_), std::string::npos) << text;
    EXPECT_NE(text.find("权限"), std::string::npos) << text;
}

// ---------------------------------------------------------------- files another process writes

// Reads leave nothing beside the files (no journal, -wal or -shm), also from a directory the
// program may not write to.
TEST_F(StoreTest, ReadsCreateNothingBesideTheFiles) {
    const auto before = Snapshot(dir_.Path());
    // With the directory readable only, any read that needed to create a file beside the data
    // could not do so; the reads are repeated three times.
    fs::permissions(dir_.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(days_.Day(Ymd(2024, 1, 5)));
        EXPECT_EQ(All(days_).size(), 122u);
        EXPECT_TRUE(readings_.Reading("21"));
    }
    // Write rights are restored before the final snapshot is compared.
    fs::permissions(dir_.Path(), fs::perms::owner_all);
    EXPECT_EQ(Snapshot(dir_.Path()), before);
}

// A writer in WAL mode: its committed change is seen; its open transaction is not.
TEST_F(StoreTest, SeesWhatAWriterHasCommittedInWalMode) {
    // A second connection, opened with sqlite3 directly, plays the part of the other process.
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(birth_.c_str(), &writer), SQLITE_OK);
    const auto exec = [&](const std::string& sql) {
        ASSERT_EQ(sqlite3_exec(writer, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    };
    exec("PRAGMA journal_mode=WAL");
    const DayRow changed = [] {
        DayRow r = FixtureDay(Ymd(2024, 1, 5), " v2");
        r.date = "2024-01-05";
        return r;
    }();
    // The checksum is computed over the changed row's fields in column order, so the update passes
    // the store's check and only its visibility is being tested.
    const auto checksum = format::RowChecksum(
        {changed.date, changed.overview, changed.suici, changed.tszf, changed.wuhang, changed.cong,
         changed.pzbj, changed.jsyq, changed.yi, changed.xsyq, changed.ji});
    exec("BEGIN");
    exec("UPDATE huangdao SET nn = '" + changed.overview +
         "', checksum = " + std::to_string(checksum) + " WHERE gn = '2024-01-05'");
    // While the writer's transaction is still open, the store must still see the previously
    // committed overview.
    EXPECT_EQ(days_.Day(Ymd(2024, 1, 5))->overview, "农历 2024-01-05");  // not yet committed
    exec("COMMIT");
    EXPECT_EQ(days_.Day(Ymd(2024, 1, 5)), changed);
    // Index 35 is the same day within the full range: the 31 days of December, then 4 more.
    EXPECT_EQ(All(days_)[35], changed);
    sqlite3_close(writer);
}

// While another process rewrites every row again and again, each read sees one whole version
// of the file: never rows mixed from two versions, never damage that is not there.
TEST_F(StoreTest, ReadsStayConsistentWhileAnotherProcessCommits) {
    // Two complete files to copy rows from; the second has " v2" at the end of every overview.
    const std::string v1 = dir_.File("v1.dll");
    const std::string v2 = dir_.File("v2.dll");
    WriteDays(v1);
    WriteDays(v2, " v2");
    std::atomic<bool> stop = false;
    std::atomic<int> commits = 0;
    std::thread writer([&] {
        sqlite3* db = nullptr;
        sqlite3_open(birth_.c_str(), &db);
        // Waits up to 5000 ms for a lock instead of failing at once.
        sqlite3_busy_timeout(db, 5000);
        sqlite3_exec(db, ("ATTACH '" + v1 + "' AS v1; ATTACH '" + v2 + "' AS v2").c_str(), nullptr,
                     nullptr, nullptr);
        for (int i = 0; !stop; ++i) {
            const std::string from = i % 2 == 0 ? "v2" : "v1";
            // BEGIN IMMEDIATE takes the write lock at the start. Each batch replaces every row
            // with the other version: even passes copy from v2, odd passes from v1.
            const std::string sql =
                "BEGIN IMMEDIATE; DELETE FROM main.huangdao; "
                "INSERT INTO main.huangdao SELECT * FROM " +
                from + ".huangdao; COMMIT;";
            if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) {
                ++commits;
            } else {
                // A failed batch may leave its transaction open; ROLLBACK clears it so the next
                // BEGIN can start.
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            }
            // A writer that never lets go would keep every reader waiting: pause as a real
            // one does between its changes.
            std::this_thread::sleep_for(milliseconds(2));
        }
        sqlite3_close(db);
    });
    // Both versions hold the same 122 days, so any read with a different count is a failure.
    const std::size_t count = All(days_).size();
    int reads = 0;
    std::string failure;
    // Reads for 1.5 seconds, stopping early at the first failure.
    for (const auto until = steady_clock::now() + milliseconds(1500);
         failure.empty() && steady_clock::now() < until; ++reads) {
        std::vector<DayRow> rows;
        failure = ErrorOf([&] { rows = All(days_); });
        if (failure.empty() && rows.size() != count) {
            failure = std::to_string(rows.size()) + " rows";
        }
        // The version of a read is set by its first row; any row from the other version is a
        // failure.
        const bool second = !rows.empty() && rows.front().overview.ends_with(" v2");
        for (const DayRow& row : rows) {
            if (failure.empty() && row.overview.ends_with(" v2") != second) {
                failure = "rows of two versions, first at " + row.date;
            }
        }
    }
    stop = true;
    writer.join();
    EXPECT_EQ(failure, "");
    EXPECT_GT(reads, 0);
    // More than one commit shows the writer replaced the rows at least twice while the reads ran.
    EXPECT_GT(commits, 1);
}

// ---------------------------------------------------------------- connection strings

TEST(ConnectionStrings, CarryTheDirectoryWithTwoSlashesBeforeTheFile) {
    // A directory with spaces and CJK characters is kept exactly as given, including its trailing
    // slash.
    SetProgramDirectoryForTesting("/opt/黄 历 kelvara/");
    EXPECT_EQ(ProgramDirectory(), "/opt/黄 历 kelvara/");
    // The file name is added after a "/", so a directory that already ends in "/" gives two
    // slashes; the value stays unquoted because it holds no separator or quote.
    EXPECT_EQ(BirthConnectionString(),
              "Provider=SQLite;Data Source=/opt/黄 历 kelvara//VeyoBirth.dll;Persist Security "
              "Info=True");
    EXPECT_EQ(DataSourcePath(DreamConnectionString()), "/opt/黄 历 kelvara//dream.dll");
    // A directory given without a trailing slash still ends up with two slashes before the file
    // name.
    SetProgramDirectoryForTesting("/srv/k");  // the final "/" is added
    EXPECT_EQ(DataSourcePath(BirthConnectionString()), "/srv/k//VeyoBirth.dll");

    // An empty directory restores the default: the directory of the running executable, found by
    // resolving /proc/self/exe.
    SetProgramDirectoryForTesting("");
    const auto exe = fs::canonical("/proc/self/exe");
    EXPECT_EQ(ProgramDirectory(), exe.parent_path().string() + "/");
    EXPECT_EQ(DataSourcePath(BirthConnectionString()),
              exe.parent_path().string() + "//VeyoBirth.dll");
}

// Directory names that would end or redirect an unquoted value: the connection string quotes
// them, reads back exactly the directory, and the store reads the file there; an error shows
// the path without the doubled "/".
TEST(ConnectionStrings, AnyDirectoryNameReadsBackExactly) {
    // Names holding ';', '=' or quotes are double-quoted, with inner double quotes doubled; plain
    // names, including non-ASCII ones, stay unquoted. An empty expected value means only the round
    // trip and the store are checked.
    const std::pair<const char*, const char*> cases[] = {
        {"a;b", "\"/ROOT/a;b//VeyoBirth.dll\""},
        {";Data Source=evil;x", "\"/ROOT/;Data Source=evil;x//VeyoBirth.dll\""},
        {"a=b", "\"/ROOT/a=b//VeyoBirth.dll\""},
        {"it's", "\"/ROOT/it's//VeyoBirth.dll\""},
        {"say \"hi\"", "\"/ROOT/say \"\"hi\"\"//VeyoBirth.dll\""},
        {" both ends ", ""},
        {"line\nbreak", ""},
        {"黄历 数据", "/ROOT/黄历 数据//VeyoBirth.dll"},
        {"a?b#c%20d", "/ROOT/a?b#c%20d//VeyoBirth.dll"},
    };
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        TempDir root;
        const fs::path dir = root.Path() / name;
        fs::create_directories(dir);
        WriteDays((dir / kBirthFile).string());
        // A trailing blank must not be lost when the directory is kept for later calls.
        SetProgramDirectoryForTesting(dir.string() + "/");
        // The directory is reset right after the string is built, so the connection string alone
        // must carry the path from here on.
        const std::string connection = BirthConnectionString();
        SetProgramDirectoryForTesting("");
        const std::string expected = dir.string() + "//VeyoBirth.dll";
        EXPECT_EQ(DataSourcePath(connection), expected) << connection;
        if (*value != '\0') {
            std::string quoted = value;
            quoted.replace(quoted.find("/ROOT"), 5, root.Path().string());
            EXPECT_EQ(connection,
                      "Provider=SQLite;Data Source=" + quoted + ";Persist Security Info=True");
        }
        // The store must find the file through the quoted connection string.
        EXPECT_TRUE(DayStore(connection).Day(Ymd(2024, 1, 5)));
        fs::remove(dir / kBirthFile);
        const auto text = ErrorOf([&] { DayStore(connection).Day(Ymd(2024, 1, 5)); });
        // After the file is removed, the error must show the path joined with a single slash,
        // followed by the missing-file cause, and nothing else.
        EXPECT_EQ(text, "无法打开数据文件 " + (dir / kBirthFile).string() + "：文件不存在");
    }
}

TEST(ConnectionStrings, ParsedAsOleDbReadsThem) {
    // Keys match regardless of case and surrounding spaces, unquoted values are trimmed, and
    // double- or single-quoted values are kept exactly, with a doubled quote read as one. Empty
    // segments are skipped, and a missing or empty Data Source gives "".
    const std::pair<const char*, const char*> cases[] = {
        {"Provider=SQLite;Data Source=/a/b.dll;Persist Security Info=True", "/a/b.dll"},
        {"Provider=SQLite; data source =  /a b/b.dll  ;", "/a b/b.dll"},
        {"Data Source=\" /x;y=z \"\" \";Mode=Read", " /x;y=z \" "},
        {"Data Source = 'it''s;\"x\"' ;", "it's;\"x\""},
        {"Provider=SQLite;;Persist Security Info=True", ""},
        {"Data Source=;Provider=SQLite", ""},
        {"a==b=1;Data Source=/k", "/k"},
        {"", ""},
    };
    for (const auto& [connection, path] : cases) {
        EXPECT_EQ(DataSourcePath(connection), path) << connection;
    }
    // Each of these must throw: an unterminated quote, text after a closing quote, an unquoted
    // segment without '=', and Data Source given twice.
    for (const char* bad : {"Data Source=\"/a", "Data Source=\"/a\"b;", "Data Source=/a;b/c",
                            "Data Source=/a;Data Source=/b"}) {
        EXPECT_THROW(DataSourcePath(bad), DataError) << bad;
    }
    // Whatever QuoteConnectionValue produces must be read back exactly, for empty values, leading
    // or trailing whitespace, separators, quotes and a newline.
    for (const std::string value :
         {"", "plain", " lead", "trail\t", "a;b", "x=y", "'", "\"\"", "\n", "中文 ;'\"="}) {
        EXPECT_EQ(DataSourcePath("Data Source=" + QuoteConnectionValue(value) + ";Mode=Read"),
                  value);
    }
}
