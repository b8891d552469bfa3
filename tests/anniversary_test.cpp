// Anniversaries: lunar-to-Gregorian dates, the recurrence rules, the user's data file (also
// under a kill and with two writers, and a file of the earlier schema) and the iCalendar export
// read back with libical.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "calendar/Anniversary.h"
#include "calendar/IcsExport.h"
#include "calendar/LunarMonths.h"
#include "data/AnniversaryStore.h"

namespace {

using namespace DateCn;
using std::chrono::days;
using std::chrono::sys_days;
namespace fs = std::filesystem;

// Builds a Date from plain ints, casting month and day to the unsigned types std::chrono needs;
// nothing is checked, so a bad day gives a Date that is simply not ok().
Date D(int y, int m, int d) {
    return Date{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                std::chrono::day{static_cast<unsigned>(d)}};
}

// Formats as YYYY-MM-DD so results compare as strings with the expected dates, e.g. D(2025, 10, 6)
// gives "2025-10-06"; 32 bytes hold any year an int can print.
std::string Iso(Date d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return buf;
}

// Builds a lunar entry; first_year 0 is what the cases that expect an occurrence in every year
// pass.
Anniversary Lunar(std::string name, int month, int day, bool leap = false, int first_year = 0) {
    Anniversary e;
    e.name = std::move(name);
    e.lunar = true;
    e.leap = leap;
    e.month = month;
    e.day = day;
    e.first_year = first_year;
    return e;
}

// Reuses Lunar and only clears the lunar flag, so leap stays false and first_year stays 0.
Anniversary Solar(std::string name, int month, int day) {
    Anniversary e = Lunar(std::move(name), month, day);
    e.lunar = false;
    return e;
}

// Every day of the range goes to its lunar date and back again, which checks every month's
// start and length in the month table.
TEST(LunarMonths, EveryDayRoundTrips) {
    // Runs from the first Gregorian day of kFirstYear to the last day of kLastYear, one day at a
    // time.
    const sys_days first{D(kFirstYear, 1, 1)};
    const sys_days last{D(kLastYear, 12, 31)};
    for (sys_days d = first; d <= last; d += days{1}) {
        const Date date{d};
        const LunarCode code = LunarDate(date);
        const int month = std::abs(code / 100);
        // A January or February day that falls in lunar month 11 or 12 belongs to the previous
        // lunar year, e.g. 2025-01-28 is 腊月廿九 of lunar 2024, so 1 is taken off.
        const int year = static_cast<int>(date.year()) -
                         (static_cast<unsigned>(date.month()) <= 2 && month >= 11 ? 1 : 0);
        // Converting back needs the lunar year, month, leap flag (the sign) and day; a mismatch
        // means a month in the table starts or ends on the wrong day.
        const auto back = SolarDateOfLunar(year, month, code < 0, std::abs(code % 100));
        // ASSERT stops at the first wrong day, so one bad month does not print thousands of
        // failures.
        ASSERT_TRUE(back && *back == date) << Iso(date) << " code " << code;
    }
}

TEST(LunarMonths, LeapMonthsLengthsAndTexts) {
    // Lunar 2024 has no leap month, which LeapMonthOf reports as 0.
    EXPECT_EQ(LeapMonthOf(2020), 4);
    EXPECT_EQ(LeapMonthOf(2023), 2);
    EXPECT_EQ(LeapMonthOf(2025), 6);
    EXPECT_EQ(LeapMonthOf(2024), 0);
    EXPECT_EQ(LunarMonthLength(2024, 12, false), 29);  // 除夕 2025 was 腊月廿九
    EXPECT_EQ(LunarMonthLength(2023, 12, false), 30);
    // A leap month that the year does not have has length 0 rather than the ordinary month's
    // length.
    EXPECT_EQ(LunarMonthLength(2024, 4, true), 0);
    // Day 30 of a 29-day month has no Gregorian date; an OccurrencesInYear case checks the
    // fall-back to day 29 separately.
    EXPECT_FALSE(SolarDateOfLunar(2024, 12, false, 30));
    // kFirstYear - 2 rather than - 1: the January days of kFirstYear belong to lunar kFirstYear -
    // 1, whose last months the round trip above converts, so only a year before that lies wholly
    // outside the table.
    EXPECT_FALSE(SolarDateOfLunar(kFirstYear - 2, 1, false, 1));
    EXPECT_FALSE(SolarDateOfLunar(kLastYear + 1, 1, false, 1));
    EXPECT_EQ(LunarDateText(D(2025, 10, 6)), "农历八月十五");
    EXPECT_EQ(LunarDateText(D(2020, 5, 30)), "农历闰四月初八");
    // Month 11 is written 冬月 rather than 十一月.
    EXPECT_EQ(LunarDateText(D(2024, 12, 1)), "农历冬月初一");
}

// Dates of lunar years from public almanacs: 中秋 2024-09-17 and 2025-10-06, 除夕 2024-02-09
// (腊月三十) and 2025-01-28 (腊月廿九), 闰二月初一 2023-03-22, 二月初一 2025-02-28, 腊八
// 2022-01-10 and 2022-12-30, 冬月 2015 from 2014-12-22 and 2015-12-11.
TEST(Anniversary, RecurrenceRules) {
    // rule is printed when a case fails; dates are the expected occurrences as ISO strings, in
    // date order.
    struct Case {
        const char* rule;
        Anniversary entry;
        int year;
        std::vector<std::string> dates;
    };
    // One Gregorian year can hold the same lunar date twice or not at all, because lunar years
    // start in January or February. A leap-month entry falls back to the ordinary month in years
    // without that leap month. 29 February falls back to the 28th except in leap years, which
    // includes 2000 but not 2100. first_year is counted in lunar years, so 2015-01-05, which is in
    // lunar 2014, is left out.
    const std::vector<Case> cases = {
        {"lunar date", Lunar("中秋", 8, 15), 2025, {"2025-10-06"}},
        {"day 30 in a 30-day month", Lunar("年三十", 12, 30), 2024, {"2024-02-09"}},
        {"day 30 in a 29-day month", Lunar("年三十", 12, 30), 2025, {"2025-01-28"}},
        {"leap month in a year that has it", Lunar("闰二", 2, 1, true), 2023, {"2023-03-22"}},
        {"leap month in a year without it", Lunar("闰二", 2, 1, true), 2025, {"2025-02-28"}},
        {"ordinary month in a leap year", Lunar("二月", 2, 1), 2023, {"2023-02-20"}},
        {"twice in one year (腊月)", Lunar("腊月初五", 12, 5), 2022, {"2022-01-07", "2022-12-27"}},
        {"not at all in one year", Lunar("腊月初五", 12, 5), 2023, {}},
        {"twice in one year (冬月)", Lunar("冬月十五", 11, 15), 2015, {"2015-01-05", "2015-12-25"}},
        {"29 February in a leap year", Solar("闰日", 2, 29), 2024, {"2024-02-29"}},
        {"29 February in other years", Solar("闰日", 2, 29), 2025, {"2025-02-28"}},
        {"29 February in a year divisible by 400", Solar("闰日", 2, 29), 2000, {"2000-02-29"}},
        {"29 February in a century year", Solar("闰日", 2, 29), 2100, {"2100-02-28"}},
        {"first year: nothing before it", Lunar("晚辈", 8, 15, false, 2025), 2024, {}},
        {"first year counts lunar years",
         Lunar("冬月十五", 11, 15, false, 2015),
         2015,
         {"2015-12-25"}},
        {"first year, Gregorian", Solar("婚礼", 5, 20), 2025, {"2025-05-20"}},
        {"outside the calendar", Lunar("中秋", 8, 15), kLastYear + 1, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        // Each occurrence's date is turned into ISO text, so a whole year's result compares as one
        // vector.
        for (const Occurrence& o : OccurrencesInYear(c.entry, c.year)) {
            got.push_back(Iso(o.date));
        }
        EXPECT_EQ(got, c.dates) << c.rule;
    }
}

TEST(Anniversary, NextOccurrenceText) {
    const Anniversary mid_autumn = Lunar("妈妈生日", 8, 15);
    // From 2027-09-03 to 2027-09-15 is 12 days; on the day itself the text reads 今天 instead.
    EXPECT_EQ(NextOccurrenceText(mid_autumn, D(2027, 9, 3)), "还有 12 天：2027-09-15 星期三");
    EXPECT_EQ(NextOccurrenceText(mid_autumn, D(2027, 9, 15)), "今天：2027-09-15 星期三");
    // Past this year's, the next is next year's; a first year far ahead is waited for.
    EXPECT_EQ(NextOccurrenceText(mid_autumn, D(2027, 9, 16)), "还有 383 天：2028-10-03 星期二");
    // After the last day of the table's last year no next occurrence can be computed, and the text
    // is empty.
    EXPECT_EQ(NextOccurrenceText(Solar("未来", 1, 1), D(kLastYear, 12, 31)), "");
    // The coming week across the turn of the year: 腊月初五 of lunar 2022 and 2023-01-01.
    const std::vector<Anniversary> entries = {Lunar("腊月初五", 12, 5), Solar("元旦", 1, 1),
                                              Solar("远", 2, 1)};
    std::vector<std::string> coming;
    // The window of 7 days starts on 2022-12-27 and counts it: 腊月初五 that day and 元旦 five days
    // later are in, and 2023-02-01 is out.
    for (const DatedEntry& d : ComingAnniversaries(entries, D(2022, 12, 27), 7)) {
        coming.push_back(Iso(d.date) + " " + d.entry->name);
    }
    EXPECT_EQ(coming, (std::vector<std::string>{"2022-12-27 腊月初五", "2023-01-01 元旦"}));
    Anniversary later = Solar("以后", 3, 1);
    later.first_year = 2040;
    // With first_year 2040, the years 2026 to 2039 are skipped and the next occurrence is the
    // first one allowed.
    EXPECT_EQ(NextOccurrence(later, D(2026, 5, 1))->date, D(2040, 3, 1));
}

TEST(Anniversary, Validation) {
    // Each case pairs an entry with whether ValidateAnniversary should take it; the lambdas set
    // fields that Lunar and Solar do not.
    const struct {
        Anniversary entry;
        bool ok;
    } cases[] = {
        {Lunar("生日", 12, 30), true},
        {Solar("闰日", 2, 29), true},
        {Lunar("", 1, 1), false},
        {Lunar("   ", 1, 1), false},
        {Lunar("a\tb", 1, 1), false},
        {Lunar("\xE5\xA6", 1, 1), false},        // cut UTF-8
        {Lunar("妈妈\u0085生日", 1, 1), false},  // a C1 control
        {Lunar("妈妈\u202e日生", 1, 1), false},  // shows as 妈妈生日
        {Lunar("妈妈\u200b生日", 1, 1), false},
        {Lunar("妈妈\u2067生日", 1, 1), false},
        {Lunar("\ufeff妈妈生日", 1, 1), false},
        {Lunar(std::string(65, 'x'), 1, 1), false},
        {Lunar("x", 13, 1), false},
        {Lunar("x", 1, 31), false},
        {Solar("x", 2, 30), false},
        {Solar("x", 4, 31), false},
        {[] {
             Anniversary e = Solar("x", 1, 1);
             e.leap = true;
             return e;
         }(),
         false},
        {[] {
             Anniversary e = Solar("两天前", 1, 1);
             e.remind = 2;  // not one of the choices
             return e;
         }(),
         false},
        {[] {
             Anniversary e = Solar("不提醒", 1, 1);
             e.remind = kNoReminder;
             return e;
         }(),
         true},
    };
    for (const auto& c : cases) {
        // An empty message means the entry is valid; otherwise the message says why, and the name
        // labels a failure.
        EXPECT_EQ(ValidateAnniversary(c.entry).empty(), c.ok) << c.entry.name;
    }
    // The right-to-left override that makes 妈妈日生 display as 妈妈生日 gets its own message constant.
    EXPECT_EQ(ValidateAnniversary(Lunar("妈妈\u202e日生", 1, 1)), kInvisibleInName);
    // Read back from a file an earlier version wrote, such a name still counts.
    EXPECT_EQ(ValidateAnniversary(Lunar("妈妈\u202e日生", 1, 1), Validation::ForReading), "");
    EXPECT_EQ(OccurrencesInYear(Lunar("妈妈\u202e日生", 1, 1), 2027).size(), 1u);
}

// --- the data file ---

class AnniversaryStoreTest : public ::testing::Test {
  protected:
    // The folder name carries the pid and the test's name, so concurrent runs and different tests
    // never share files; remove_all first clears what a crashed earlier run left.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("anniversary_test." + std::to_string(getpid()) + "." +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The file sits two folders deep under dir_, so the store has to make those folders
        // itself.
        path_ = (dir_ / "data" / "kelvara" / "anniversaries.db").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Reads the whole file as raw bytes for exact before-and-after comparisons; a missing file
    // reads as an empty string.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
    std::string path_;
};

// Only listing and removing are done here, and neither may create the file or even its folders.
TEST_F(AnniversaryStoreTest, ListingWithoutAFileCreatesNothing) {
    kelvara::data::AnniversaryStore store(path_);
    EXPECT_TRUE(store.List().empty());
    EXPECT_FALSE(store.Remove(1));
    EXPECT_FALSE(fs::exists(dir_ / "data"));
}

// Add returns the new id and List returns entries in id order, which the index checks below rely
// on.
TEST_F(AnniversaryStoreTest, AddUpdateRemove) {
    kelvara::data::AnniversaryStore store(path_);
    Anniversary a = Lunar("妈妈生日", 8, 15, false, 1960);
    a.kind = AnniversaryKind::Birthday;
    // The note keeps its line break through storage.
    a.note = "第一行\n第二行";
    a.remind = 7;
    const auto id1 = store.Add(a);
    const auto id2 = store.Add(Solar("结婚纪念日", 2, 29));
    const auto id3 = store.Add(Lunar("外婆忌日", 4, 8, true));
    auto list = store.List();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].id, id1);
    EXPECT_EQ(list[0].name, "妈妈生日");
    EXPECT_EQ(list[0].kind, AnniversaryKind::Birthday);
    EXPECT_EQ(list[0].first_year, 1960);
    EXPECT_EQ(list[0].note, a.note);
    EXPECT_EQ(list[0].remind, 7);
    EXPECT_FALSE(list[1].lunar);
    EXPECT_TRUE(list[2].leap);

    list[1].name = "结婚";
    list[1].first_year = 2000;
    list[1].remind = kNoReminder;
    // Update reports success, and the changed name, first_year and reminder come back from a fresh
    // List.
    EXPECT_TRUE(store.Update(list[1]));
    EXPECT_EQ(store.List()[1].name, "结婚");
    EXPECT_EQ(store.List()[1].first_year, 2000);
    EXPECT_EQ(store.List()[1].remind, kNoReminder);

    EXPECT_TRUE(store.Remove(id3));
    EXPECT_FALSE(store.Remove(id3));
    Anniversary gone = list[2];
    // Updating an entry whose id is gone reports false rather than adding it back.
    EXPECT_FALSE(store.Update(gone));
    // A removed entry's id is never given again: exported UIDs stay its own.
    EXPECT_GT(store.Add(Solar("新", 1, 1)), id3);
    EXPECT_EQ(store.List().size(), 3u);
    // Add validates, and an invalid entry throws std::invalid_argument, not DataError.
    EXPECT_THROW(store.Add(Lunar("", 1, 1)), std::invalid_argument);
    (void)id2;
}

TEST_F(AnniversaryStoreTest, ForeignOrDamagedFilesAreReportedAndLeftAlone) {
    fs::create_directories(fs::path(path_).parent_path());
    // For each kind of file, every operation must throw DataError and leave the bytes unchanged;
    // the file is then deleted so the next case starts without it.
    const auto expect_untouched = [&](const char* what) {
        const std::string before = Read(path_);
        kelvara::data::AnniversaryStore store(path_);
        EXPECT_THROW(store.List(), kelvara::data::DataError) << what;
        EXPECT_THROW(store.Add(Solar("x", 1, 1)), kelvara::data::DataError) << what;
        EXPECT_THROW(store.Remove(1), kelvara::data::DataError) << what;
        EXPECT_TRUE(Read(path_) == before) << what;
        fs::remove(path_);
    };

    std::ofstream(path_) << "not a database, but the user's notes\n";
    expect_untouched("text file");

    // A valid SQLite database with an unrelated table must be refused too, not taken over.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE other (x); INSERT INTO other VALUES (1)", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
    expect_untouched("another program's database");

    {
        // Twenty entries make the file span several pages, so the damage written later hits table
        // data as well as headers; 1 + i % 28 keeps each day valid in every month.
        kelvara::data::AnniversaryStore store(path_);
        for (int i = 0; i < 20; ++i) {
            store.Add(Solar("条目 " + std::to_string(i), 1, 1 + i % 28));
        }
    }
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    // A user_version above the store's own marks a file of a newer schema, which the store must
    // not change.
    sqlite3_exec(db, "PRAGMA user_version = 9", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    {
        const std::string before = Read(path_);
        EXPECT_THROW(kelvara::data::AnniversaryStore(path_).Add(Solar("x", 1, 1)),
                     kelvara::data::DataError);
        EXPECT_TRUE(Read(path_) == before) << "newer version";
    }
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    // Lowers the version again, below the 3 a current file has, so the refusal that follows comes
    // from the damage and not from the version.
    sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Scribble over the pages after the header page, b-tree headers and all.
    {
        std::fstream f(path_, std::ios::in | std::ios::out | std::ios::binary);
        // With SQLite's default page size of 4096 bytes this keeps the first page, with the file
        // header, and overwrites the two pages after it.
        f.seekp(4096);
        f << std::string(8192, '\x5A');
    }
    expect_untouched("damaged database");
}

// SQLite takes a file shorter than a page for an empty database and would write over it: such
// files are refused like longer ones. An empty file, as a failed first add may leave, is new.
TEST_F(AnniversaryStoreTest, ShortForeignFilesAreRefusedAndAnEmptyOneIsTakenAsNew) {
    fs::create_directories(fs::path(path_).parent_path());
    // One store object is reused for every content, so nothing it remembers from an earlier case
    // may let a later file through.
    kelvara::data::AnniversaryStore store(path_);
    for (const std::string& content : {std::string("x"), std::string("\n"),
                                       std::string("SQLite format 3"), std::string(511, 'b')}) {
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << content;
        for (const auto& use : std::vector<std::function<void()>>{
                 [&] { store.List(); }, [&] { store.Add(Solar("x", 1, 1)); }}) {
            try {
                use();
                ADD_FAILURE() << content.size() << " bytes taken";
            } catch (const kelvara::data::DataError& e) {
                // The refusal has to be the store's own Chinese message, not a pass-through of
                // SQLite's.
                EXPECT_NE(std::string(e.what()).find("不是纪念日文件"), std::string::npos)
                    << e.what();
            }
        }
        EXPECT_TRUE(Read(path_) == content) << content.size() << " bytes changed";
    }
    // Truncating to zero bytes makes the file empty; the store then treats it as new, lists
    // nothing and takes an entry.
    std::ofstream(path_, std::ios::binary | std::ios::trunc).flush();
    EXPECT_TRUE(store.List().empty());
    store.Add(Solar("x", 1, 1));
    EXPECT_EQ(store.List().size(), 1u);
}

// What stands in the file's place, or a folder the user cannot write, is named in the message
// with the path, never SQLite's English.
TEST_F(AnniversaryStoreTest, PlacesThatCannotHoldTheFileAreNamed) {
    // Both listing and adding have to fail with a message that holds the path and the cause text.
    const auto expect_message = [&](const std::string& path, const std::string& cause) {
        kelvara::data::AnniversaryStore store(path);
        for (const auto& use : std::vector<std::function<void()>>{
                 [&] { store.List(); }, [&] { store.Add(Solar("x", 1, 1)); }}) {
            try {
                use();
                ADD_FAILURE() << cause << " not reported";
            } catch (const kelvara::data::DataError& e) {
                const std::string what = e.what();
                EXPECT_NE(what.find(path), std::string::npos) << what;
                EXPECT_NE(what.find(cause), std::string::npos) << what;
            }
        }
    };
    // A folder where the file should be.
    fs::create_directories(path_);
    expect_message(path_, "是一个文件夹");
    fs::remove(path_);
    // A named pipe where the file should be; opening it must not be attempted as a database.
    ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
    expect_message(path_, "不是普通文件");
    fs::remove(path_);

    // A writable file in a folder the user cannot write: root writes everywhere, so the change
    // is tried by a child that is not root.
    const fs::path folder = dir_ / "read-only";
    fs::create_directories(folder);
    const std::string path = (folder / "anniversaries.db").string();
    // The file is made while the folder is still writable, so later only the folder is what blocks
    // the child.
    kelvara::data::AnniversaryStore(path).Add(Solar("x", 1, 1));
    // 65534 is only used as a non-root uid and gid for the child.
    const uid_t nobody = 65534;
    if (::geteuid() == 0) {
        // Under root the file goes to that uid, so the child can write the file but not the
        // root-owned folder; otherwise the folder is made read-and-search only for its owner.
        ASSERT_EQ(::chown(path.c_str(), nobody, nobody), 0);
    } else {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    }
    // Exit codes from the child: 0 message names the folder, 1 another message (printed), 2 the
    // add succeeded, 3 dropping root failed; _exit skips the test framework's exit handlers in the
    // child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // setgid comes first because after setuid to a non-root user the process may no longer
        // change its group.
        if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) {
            ::_exit(3);
        }
        try {
            kelvara::data::AnniversaryStore(path).Add(Solar("y", 1, 1));
        } catch (const kelvara::data::DataError& e) {
            const std::string what = e.what();
            const bool named =
                what.find("文件夹 " + folder.string() + " 不可写") != std::string::npos;
            if (!named) {
                std::fprintf(stderr, "%s\n", e.what());
            }
            ::_exit(named ? 0 : 1);
        }
        ::_exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Restores the folder so TearDown can delete it; one entry listed shows the child's failed add
    // left nothing behind.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(kelvara::data::AnniversaryStore(path).List().size(), 1u);
}

// A full disk is named as such, and the entries stored before stay. A small disk of its own needs
// root to mount it.
TEST_F(AnniversaryStoreTest, AFullDiskIsNamed) {
    const fs::path disk = dir_ / "small-disk";
    fs::create_directories(disk);
    // A 64 KiB tmpfs fills quickly and is separate from the real disk.
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "no small disk: mounting one needs root";
    }
    const std::string path = (disk / "anniversaries.db").string();
    kelvara::data::AnniversaryStore store(path);
    store.Add(Solar("x", 1, 1));
    {
        // Fill the disk to its last byte.
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        // Writes until a write fails, so the small disk has no free space left.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    std::string message;
    try {
        // Up to 50 long-named adds grow the file until one fails; if none fails, message stays
        // empty and the checks below fail.
        for (int i = 0; i < 50; ++i) {
            store.Add(Solar("一个很长的名字，让文件长大" + std::to_string(i), 1, 1 + i % 28));
        }
    } catch (const kelvara::data::DataError& e) {
        message = e.what();
    }
    // Listed before unmounting, since the file lives only on the tmpfs; at least the entry added
    // before filling must still be there.
    const std::size_t listed = store.List().size();
    ::umount(disk.c_str());
    EXPECT_NE(message.find("磁盘已满"), std::string::npos) << message;
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_GE(listed, 1u);
}

// Family data: a new file only for the user (0600), the folders made for it too (0700); the
// modes the user gave an existing file and folder stay.
TEST_F(AnniversaryStoreTest, NewFileAndFoldersAreTheUsersAlone) {
    // A umask of 022 would give 0644 and 0755, so 0600 and 0700 below must come from the store
    // itself.
    const mode_t old_mask = ::umask(022);
    // Keeps the permission and special bits only, dropping the file type bits.
    const auto mode = [](const fs::path& p) {
        struct stat info {};
        EXPECT_EQ(::stat(p.c_str(), &info), 0) << p;
        return info.st_mode & 07777;
    };
    kelvara::data::AnniversaryStore store(path_);
    store.Add(Solar("x", 1, 1));
    EXPECT_EQ(mode(path_), 0600u);
    EXPECT_EQ(mode(fs::path(path_).parent_path()), 0700u);
    // dir_ already exists from SetUp, but data and kelvara under it are made by the store.
    EXPECT_EQ(mode(dir_ / "data"), 0700u);

    // Modes the user chose; another add must not set them back.
    ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
    ASSERT_EQ(::chmod(fs::path(path_).parent_path().c_str(), 0750), 0);
    store.Add(Solar("y", 1, 1));
    EXPECT_EQ(mode(path_), 0640u);
    EXPECT_EQ(mode(fs::path(path_).parent_path()), 0750u);
    ::umask(old_mask);
}

// A name with invisible formatting stored by an earlier version is listed as it is; a new one
// is refused.
TEST_F(AnniversaryStoreTest, EarlierNamesWithInvisibleFormattingStillList) {
    kelvara::data::AnniversaryStore store(path_);
    store.Add(Solar("x", 1, 1));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    // The raw SQL bypasses the store's validation and puts a right-to-left override in the stored
    // name.
    ASSERT_EQ(
        sqlite3_exec(db, "UPDATE anniversary SET name = 'a\u202eb'", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    ASSERT_EQ(store.List().size(), 1u);
    EXPECT_EQ(store.List()[0].name, "a\u202eb");
    // Adding a new name of the same kind is still refused.
    EXPECT_THROW(store.Add(Solar("c\u202ed", 1, 1)), std::invalid_argument);
}

// Two writers add entries in a loop (with a short pause, as people do, so that neither starves
// the other) while the test kills both; the file must come back whole, with every entry each
// writer finished, numbered without gaps.
TEST_F(AnniversaryStoreTest, SurvivesAKillDuringWritesByTwoProcesses) {
    // The first entry exists before the fork, so the file is there and list[0] is this entry.
    kelvara::data::AnniversaryStore(path_).Add(Solar("第一条", 1, 1));
    // Each writer adds until killed; any exception makes it exit with 3, which the WIFSIGNALED
    // check below reports, and _exit keeps the child from running the rest of the tests.
    const auto writer = [&](int who) {
        try {
            kelvara::data::AnniversaryStore store(path_);
            for (int n = 0;; ++n) {
                store.Add(
                    Solar("写者" + std::to_string(who) + " " + std::to_string(n), 1, 1 + n % 28));
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        } catch (...) {
            _exit(3);
        }
    };
    pid_t pids[2];
    for (int who = 0; who < 2; ++who) {
        pids[who] = fork();
        ASSERT_GE(pids[who], 0);
        if (pids[who] == 0) {
            // writer never returns, so the child stays in its loop until the parent kills it.
            writer(who);
        }
    }
    // Kill them once both have got a few entries in (the reads wait for the writers too).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        int in[2] = {0, 0};
        for (const Anniversary& e : kelvara::data::AnniversaryStore(path_).List()) {
            // Names look like 写者0 5 or 写者1 5; a 写者1 name counts for writer 1, any other 写者 name
            // for writer 0, and 第一条 adds nothing.
            in[e.name.starts_with("写者1") ? 1 : 0] += e.name.starts_with("写者") ? 1 : 0;
        }
        if ((in[0] >= 3 && in[1] >= 3) || std::chrono::steady_clock::now() > deadline) {
            break;
        }
    }
    for (pid_t pid : pids) {
        kill(pid, SIGKILL);
    }
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A writer that exited instead of being killed stopped on an error during the run.
        EXPECT_TRUE(WIFSIGNALED(status)) << "a writer stopped by itself: " << status;
    }

    const auto list = kelvara::data::AnniversaryStore(path_).List();
    std::map<std::string, int> next;  // writer -> next number expected
    // Index 0, 第一条, is skipped; each writer's numbers, in id order, must run 0, 1, 2 and so on, so
    // a lost or half-written entry shows as a gap.
    for (std::size_t i = 1; i < list.size(); ++i) {
        const std::string& name = list[i].name;
        // The writer's label is the text before the space and the number the text after it; next
        // starts each label at 0.
        const std::string who = name.substr(0, name.find(' '));
        const int n = std::stoi(name.substr(name.find(' ') + 1));
        EXPECT_EQ(n, next[who]++) << name;
    }
    EXPECT_EQ(next.size(), 2u) << "both writers got entries in";
    // Forked from one process, the writers still made tokens of their own.
    std::set<std::string> tokens;
    for (const Anniversary& e : list) {
        tokens.insert(e.token);
    }
    EXPECT_EQ(tokens.size(), list.size());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    // integrity_check returns the single row ok when the file has no damage.
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "ok");
    sqlite3_finalize(s);
    sqlite3_close(db);
    // And it takes more entries afterwards.
    EXPECT_GT(kelvara::data::AnniversaryStore(path_).Add(Solar("之后", 1, 1)), list.back().id);
}

TEST(AnniversaryPath, FromTheEnvironment) {
    // Saved as copies, since setenv may change the strings getenv returned.
    const char* home = std::getenv("HOME");
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string saved_home = home ? home : "", saved_xdg = xdg ? xdg : "";
    setenv("HOME", "/h", 1);
    setenv("XDG_DATA_HOME", "/x/data", 1);
    // An absolute XDG_DATA_HOME is used as it is; a relative or missing one falls back to
    // HOME/.local/share; with no HOME there is no path and DataError is thrown.
    EXPECT_EQ(kelvara::data::DefaultAnniversaryPath(), "/x/data/kelvara/anniversaries.db");
    setenv("XDG_DATA_HOME", "relative", 1);  // only absolute paths count
    EXPECT_EQ(kelvara::data::DefaultAnniversaryPath(), "/h/.local/share/kelvara/anniversaries.db");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(kelvara::data::DefaultAnniversaryPath(), "/h/.local/share/kelvara/anniversaries.db");
    unsetenv("HOME");
    EXPECT_THROW(kelvara::data::DefaultAnniversaryPath(), kelvara::data::DataError);
    // Puts both variables back as they were, unsetting those that were not set.
    home ? setenv("HOME", saved_home.c_str(), 1) : unsetenv("HOME");
    xdg ? setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
}

// --- the iCalendar export, read back with libical ---

struct Event {
    // Fields read back from one VEVENT, with date as YYYY-MM-DD to compare with the test's other
    // dates.
    std::string uid, date, summary, description, category;
};

// Parses the export with libical; a parse failure records a failure and returns no events.
std::vector<Event> ParseEvents(const std::string& text) {
    std::vector<Event> events;
    icalcomponent* cal = icalparser_parse_string(text.c_str());
    EXPECT_NE(cal, nullptr);
    if (cal == nullptr) {
        return events;
    }
    for (icalcomponent* e = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT);
         e != nullptr; e = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
        const icaltimetype start = icalcomponent_get_dtstart(e);
        const icaltimetype end = icalcomponent_get_dtend(e);
        // Every event must be all-day, with DTEND exactly one day, 86400 seconds, after DTSTART.
        EXPECT_TRUE(start.is_date && end.is_date) << icalcomponent_get_uid(e);
        EXPECT_EQ(icaltime_compare(end, icaltime_add(start, icaldurationtype_from_int(86400))), 0);
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", start.year, start.month, start.day);
        icalproperty* cat = icalcomponent_get_first_property(e, ICAL_CATEGORIES_PROPERTY);
        const char* desc = icalcomponent_get_description(e);
        // A missing description or category reads as an empty string.
        events.push_back({icalcomponent_get_uid(e), date, icalcomponent_get_summary(e),
                          desc ? desc : "", cat ? icalproperty_get_categories(cat) : ""});
    }
    icalcomponent_free(cal);
    return events;
}

// Only the first entry has a token; the other two have ids only, so both UID forms appear.
TEST(IcsExport, EventsDatesUidsAndDescriptions) {
    std::vector<Anniversary> entries = {Lunar("妈妈生日", 8, 15, false, 1960),
                                        Lunar("腊月初五", 12, 5), Solar("闰日", 2, 29)};
    entries[0].id = 7;
    entries[0].token = "0123456789abcdef0123456789abcdef";
    entries[0].kind = AnniversaryKind::Birthday;
    // Comma, semicolon and backslash are escaped in iCalendar text, so the read-back note checks
    // that escaping round trip.
    entries[0].note = "买月饼, 订餐; 早点\\到";
    entries[1].id = 8;
    entries[2].id = 9;
    IcsOptions o;
    o.from_year = 2022;
    o.to_year = 2024;
    const std::vector<Event> events = ParseEvents(ExportIcs(o, entries));

    // by_uid catches a UID given twice; on_day is a multimap because one day can hold several
    // events.
    std::map<std::string, Event> by_uid;
    std::multimap<std::string, std::string> on_day;  // date -> summary
    for (const Event& e : events) {
        EXPECT_TRUE(by_uid.emplace(e.uid, e).second) << "UID twice: " << e.uid;
        on_day.emplace(e.date, e.summary);
    }
    // Three years: 24 terms, 8 lunar festivals (除夕 of lunar 2021..2023 included), and the
    // anniversaries: 3 + 3 (腊月初五 twice in 2022, never in 2023) + 3.
    EXPECT_EQ(events.size(), 3u * 24 + 3 * 8 + 9);
    const auto has = [&](const std::string& date, const std::string& summary) {
        const auto [b, e] = on_day.equal_range(date);
        for (auto it = b; it != e; ++it) {
            if (it->second == summary) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(has("2024-09-17", "中秋节"));
    EXPECT_TRUE(has("2024-09-17", "妈妈生日"));
    EXPECT_TRUE(has("2022-12-22", "冬至"));
    EXPECT_TRUE(has("2024-02-09", "除夕"));
    EXPECT_TRUE(has("2022-01-07", "腊月初五"));
    EXPECT_TRUE(has("2022-12-27", "腊月初五"));
    EXPECT_TRUE(has("2023-02-28", "闰日"));
    EXPECT_TRUE(has("2024-02-29", "闰日"));

    // The year in the UID is the lunar year; 2024 - 1960 gives the 64 周年 in the description, after
    // the lunar date and before the note.
    const Event& birthday = by_uid.at("anniversary-0123456789abcdef0123456789abcdef-2024@kelvara");
    EXPECT_EQ(birthday.date, "2024-09-17");
    EXPECT_EQ(birthday.description, "农历八月十五\n64 周年\n" + entries[0].note);
    EXPECT_EQ(birthday.category, "生日");
    EXPECT_EQ(by_uid.at("festival-0815-2023@kelvara").description, "农历八月十五");
    // Without a token (an entry of an earlier version's file) the id stands in for it.
    EXPECT_EQ(by_uid.at("anniversary-8-2021@kelvara").date, "2022-01-07");
    EXPECT_EQ(by_uid.at("anniversary-8-2022@kelvara").date, "2022-12-27");

    // Another span and another moment give the same UID to the same event.
    o.from_year = 2024;
    o.to_year = 2025;
    o.stamp = 1700000000;
    for (const Event& e : ParseEvents(ExportIcs(o, entries))) {
        if (const auto it = by_uid.find(e.uid); it != by_uid.end()) {
            EXPECT_EQ(it->second.date, e.date) << e.uid;
            EXPECT_EQ(it->second.summary, e.summary) << e.uid;
        } else {
            // An event the first export lacked must lie outside 2024, i.e. every 2024 event was
            // already there.
            EXPECT_NE(e.date.substr(0, 4), "2024") << e.uid;
        }
    }
}

// Each reminder is an alarm at 09:00: on the day, or N days before the all-day start.
TEST(IcsExport, RemindersAreAlarmsAtNine) {
    // Remind values: 3 days before, on the day, 1 day before, and none.
    std::vector<Anniversary> entries = {Lunar("妈妈生日", 8, 15), Solar("结婚", 5, 20),
                                        Solar("提前一天", 6, 1), Solar("安静", 7, 1)};
    entries[0].remind = 3;
    entries[1].remind = 0;
    entries[2].remind = 1;
    entries[3].remind = kNoReminder;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].id = static_cast<std::int64_t>(i + 1);
    }
    IcsOptions o;
    o.from_year = 2027;
    o.to_year = 2027;
    // Only the anniversaries are exported, and a fixed stamp keeps the text the same from run to
    // run.
    o.festivals = o.terms = o.holidays = false;
    o.stamp = 1;
    const std::string text = ExportIcs(o, entries);
    // Counts occurrences in the raw text, since ParseEvents does not read alarms.
    const auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos;
             at = text.find(what, at + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count("BEGIN:VALARM"), 3u);
    EXPECT_EQ(count("ACTION:DISPLAY"), 3u);
    // Three days before midnight is -72 hours; 09:00 is 9 hours later, -63 hours, written
    // -P2DT15H.
    EXPECT_EQ(count("TRIGGER:-P2DT15H"), 1u) << text;
    EXPECT_EQ(count("DESCRIPTION:3天后：妈妈生日"), 1u);
    // On the day, 09:00 is 9 hours after the all-day start.
    EXPECT_EQ(count("TRIGGER:PT9H"), 1u);
    EXPECT_EQ(count("DESCRIPTION:今天：结婚"), 1u);
    // One day before: -24 + 9 = -15 hours.
    EXPECT_EQ(count("TRIGGER:-PT15H"), 1u);
    EXPECT_EQ(count("DESCRIPTION:明天：提前一天"), 1u);
    // The name appears once, in the summary, because the entry without a reminder gets no alarm
    // text.
    EXPECT_EQ(count("安静"), 1u);  // the summary only: no alarm
}

TEST(IcsExport, ChoicesAndSpan) {
    IcsOptions o;
    // Only the 24 solar terms of 2025 are exported; the entry passed in is ignored because
    // anniversaries are off.
    o.from_year = o.to_year = 2025;
    o.festivals = o.holidays = o.anniversaries = false;
    const std::vector<Event> terms = ParseEvents(ExportIcs(o, {Lunar("x", 1, 1)}));
    EXPECT_EQ(terms.size(), 24u);
    for (const Event& e : terms) {
        EXPECT_EQ(e.category, "节气");
    }
    o.to_year = 2024;
    // A span whose end is before its start is refused.
    EXPECT_THROW(ExportIcs(o, {}), std::invalid_argument);
    o.from_year = kFirstYear - 1;
    o.to_year = kFirstYear;
    // A span that starts before the table's first year is refused even though its end is inside
    // it.
    EXPECT_THROW(ExportIcs(o, {}), std::invalid_argument);
}

// --- the anniversaries' UIDs from the data file ---

// The anniversary UIDs of a store's export of 2025, in date order.
std::vector<std::string> Uids2025(const kelvara::data::AnniversaryStore& store) {
    IcsOptions o;
    o.from_year = o.to_year = 2025;
    o.festivals = o.terms = false;
    std::vector<std::string> uids;
    // The UIDs are collected in the export's event order, so vector comparisons also compare that
    // order.
    for (const Event& e : ParseEvents(ExportIcs(o, store.List()))) {
        uids.push_back(e.uid);
    }
    return uids;
}

// Reads the first column of the first row as text through a read-only connection; a failed prepare
// or no row gives an empty string.
std::string QueryText(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
        result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return result;
}

// Two people's files each have entry 1; their exports go into one shared calendar.
TEST_F(AnniversaryStoreTest, UidsDifferBetweenFilesAndStayWithTheEntry) {
    kelvara::data::AnniversaryStore mine(path_);
    kelvara::data::AnniversaryStore theirs((dir_ / "theirs.db").string());
    // Both files give their first entry id 1, so only the token can tell their UIDs apart.
    ASSERT_EQ(mine.Add(Lunar("生日", 8, 15)), 1);
    ASSERT_EQ(theirs.Add(Lunar("生日", 8, 15)), 1);
    const std::vector<std::string> uids = Uids2025(mine);
    ASSERT_EQ(uids.size(), 1u);
    // A new entry's UID carries a 32-digit hex token instead of the id.
    EXPECT_TRUE(std::regex_match(uids[0], std::regex("anniversary-[0-9a-f]{32}-2025@kelvara")))
        << uids[0];
    EXPECT_NE(Uids2025(theirs), uids);
    // Exporting the same file again gives the same UIDs.
    EXPECT_EQ(Uids2025(mine), uids);

    // An edit keeps the token, whatever token the edited entry carries.
    Anniversary edited = mine.List()[0];
    edited.name = "妈妈生日";
    edited.day = 16;
    // Even an edit that arrives with no token keeps the stored token, so the UIDs stay the same.
    edited.token.clear();
    ASSERT_TRUE(mine.Update(edited));
    EXPECT_EQ(Uids2025(mine), uids);
}

TEST_F(AnniversaryStoreTest, AFileOfTheEarlierSchemaIsReadAsItIsAndUpgradedByTheNextChange) {
    fs::create_directories(fs::path(path_).parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    // Builds by hand the version 1 schema, with no token and no remind column; deleting row 2
    // leaves ids 1 and 3, and AUTOINCREMENT keeps 3 as the highest id used.
    ASSERT_EQ(
        sqlite3_exec(db,
                     "PRAGMA application_id = 1263294017;"
                     "PRAGMA user_version = 1;"
                     "CREATE TABLE anniversary ("
                     " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                     " name TEXT NOT NULL,"
                     " kind TEXT NOT NULL,"
                     " calendar TEXT NOT NULL CHECK (calendar IN ('lunar', 'solar')),"
                     " leap INTEGER NOT NULL DEFAULT 0,"
                     " month INTEGER NOT NULL,"
                     " day INTEGER NOT NULL,"
                     " first_year INTEGER,"
                     " note TEXT NOT NULL DEFAULT '');"
                     "INSERT INTO anniversary (name, kind, calendar, month, day) VALUES"
                     " ('妈妈生日', '生日', 'lunar', 8, 15), ('删掉的', '纪念日', 'solar', 1, 1),"
                     " ('闰日', '纪念日', 'solar', 2, 29);"
                     "DELETE FROM anniversary WHERE id = 2",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    const std::string old_file = Read(path_);

    // Read as before: the same entries, exported with the UIDs earlier versions gave them.
    kelvara::data::AnniversaryStore store(path_);
    std::vector<Anniversary> list = store.List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "妈妈生日");
    EXPECT_EQ(list[0].kind, AnniversaryKind::Birthday);
    // The gap left by the deleted row stays; ids are not renumbered.
    EXPECT_EQ(list[1].id, 3);
    // Without a reminder column, each entry has its kind's default: 提前3天 for 生日, 当天 for
    // 纪念日.
    EXPECT_EQ(list[0].remind, 3);
    EXPECT_EQ(list[1].remind, 0);
    // Old entries get id-based UIDs, in date order: 闰日 on 2025-02-28 comes before 中秋 on
    // 2025-10-06.
    EXPECT_EQ(Uids2025(store), (std::vector<std::string>{"anniversary-3-2025@kelvara",
                                                         "anniversary-1-2025@kelvara"}));
    // Neither reading nor a change that changes nothing touches it.
    EXPECT_FALSE(store.Remove(2));
    Anniversary removed = Solar("删掉的", 1, 1);
    removed.id = 2;
    EXPECT_FALSE(store.Update(removed));
    EXPECT_TRUE(Read(path_) == old_file);

    // The next change gives every entry a token, in a table like that of a new file.
    EXPECT_EQ(store.Add(Solar("新", 1, 1)), 4);
    list = store.List();
    ASSERT_EQ(list.size(), 3u);
    std::set<std::string> tokens;
    for (const Anniversary& e : list) {
        EXPECT_TRUE(std::regex_match(e.token, std::regex("[0-9a-f]{32}"))) << e.name;
        tokens.insert(e.token);
    }
    EXPECT_EQ(tokens.size(), 3u);
    EXPECT_EQ(list[0].name, "妈妈生日");
    EXPECT_EQ(list[1].id, 3);
    // The defaults are stored with the reminder column; the user's data are as they were.
    EXPECT_EQ(list[0].remind, 3);
    EXPECT_EQ(list[1].remind, 0);
    EXPECT_EQ(list[1].name, "闰日");
    EXPECT_EQ(list[1].day, 29);
    // The upgrade stores each entry's default reminder, and the new 纪念日 entry is stored with 0 as
    // well.
    EXPECT_EQ(QueryText(path_, "SELECT group_concat(remind) FROM anniversary"), "3,0,0");
    const auto uid = [](const Anniversary& e) {
        return "anniversary-" + e.token + "-2025@kelvara";
    };
    // After the upgrade all UIDs use tokens, in date order: 新 on 01-01, 闰日 on 02-28, 妈妈生日 on
    // 10-06.
    EXPECT_EQ(Uids2025(store),
              (std::vector<std::string>{uid(list[2]), uid(list[1]), uid(list[0])}));
    EXPECT_EQ(QueryText(path_, "PRAGMA user_version"), "3");
    const std::string fresh = (dir_ / "fresh.db").string();
    kelvara::data::AnniversaryStore(fresh).Add(Solar("x", 1, 1));
    const char* table = "SELECT sql FROM sqlite_schema WHERE name = 'anniversary'";
    // The upgraded table's CREATE statement must match, character for character, that of a file
    // the store made new.
    EXPECT_EQ(QueryText(path_, table), QueryText(fresh, table));
}

}  // namespace
