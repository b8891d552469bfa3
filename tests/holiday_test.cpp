// Public holidays and adjusted working days: the readable form and its problems, the days of
// real years, the table in the almanac data file and its damage, and the user's own file over
// the shipped days.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calendar/Holidays.h"
#include "data/ConnectionStrings.h"
#include "data/DataError.h"
#include "data/HolidayStore.h"
#include "tests/support/Files.h"
#include "text/DateText.h"
#include "tools/DataFileWriter.h"

using namespace kelvara::calendar;
using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

year_month_day Ymd(int y, unsigned m, unsigned d) {
    return year{y} / month{m} / day{d};
}

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

const fs::path kSample = fs::path(KELVARA_SOURCE_DIR) / "tests/data/holidays-sample.tsv";

HolidayCalendar SampleCalendar() {
    const HolidayFile file = ParseHolidayText(ReadFile(kSample), kSample.string());
    EXPECT_TRUE(file.problems.empty()) << file.problems.front().Text();
    HolidayCalendar calendar;
    calendar.Add(file.days);
    return calendar;
}

std::vector<std::string> ProblemTexts(const HolidayFile& file) {
    std::vector<std::string> texts;
    for (const HolidayProblem& p : file.problems) {
        texts.push_back(std::to_string(p.line) + " " + p.what);
    }
    return texts;
}

TEST(Holidays, KnownDaysOfRealYears) {
    const HolidayCalendar calendar = SampleCalendar();
    const struct {
        year_month_day date;
        const char* label;
        const char* rest_or_work;
    } cases[] = {
        {Ymd(2019, 2, 2), "春节 班", "工作日"},  // a Saturday worked before 春节
        {Ymd(2019, 2, 4), "春节 休", "休息日"},
        {Ymd(2019, 10, 4), "国庆节 休", "休息日"},  // the middle of the 国庆 week
        {Ymd(2018, 12, 29), "元旦 班", "工作日"},   // set by the next year's notice
        {Ymd(2020, 1, 31), "春节 休", "休息日"},    // the lengthened 2020 春节
        {Ymd(2020, 2, 1), "春节 休", "休息日"},     // no longer worked
        {Ymd(2020, 2, 2), "春节 休", "休息日"},
        {Ymd(2020, 2, 3), "", "工作日"},
        {Ymd(2022, 1, 1), "元旦 休", "休息日"},   // 元旦 on a Saturday
        {Ymd(2022, 1, 3), "元旦 休", "休息日"},   // and the Monday after it
        {Ymd(2025, 1, 26), "春节 班", "工作日"},  // a Sunday worked
        {Ymd(2025, 3, 12), "", "工作日"},         // no arrangement, a Wednesday
        {Ymd(2025, 3, 15), "", "休息日"},         // no arrangement, a Saturday
        {Ymd(2021, 2, 12), "", ""},               // a year without a notice: nothing guessed
        {Ymd(2021, 2, 13), "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kelvara::text::FormatIsoDate(c.date));
        EXPECT_EQ(calendar.Label(c.date), c.label);
        EXPECT_EQ(calendar.RestOrWork(c.date), c.rest_or_work);
    }
    EXPECT_TRUE(calendar.KnowsYear(2020));
    EXPECT_FALSE(calendar.KnowsYear(2021));
    // The year's days in date order, whichever notice set them.
    const std::vector<HolidayDay> y2018 = calendar.DaysOfYear(2018);
    ASSERT_EQ(y2018.size(), 3u);
    EXPECT_EQ(y2018[0].date, Ymd(2018, 12, 29));
    EXPECT_EQ(y2018[0].notice_year, 2019);
    EXPECT_EQ(calendar.DaysOfYear(2020).size(), 12u);
    EXPECT_NE(calendar.Find(Ymd(2020, 2, 1))->notice.find("延长"), std::string::npos);
    EXPECT_TRUE(calendar.DaysOfYear(2021).empty());
}

// The program's own days, from the data file the build wrote out of calendar/data/holidays.tsv.
TEST(Holidays, ShippedDaysOfRealYears) {
    const std::string connection =
        "Provider=SQLite;Data Source=" +
        kelvara::data::QuoteConnectionValue(std::string(KELVARA_OUTPUT_DIR) + "/VeyoBirth.dll") +
        ";Persist Security Info=True";
    HolidayCalendar calendar;
    calendar.Add(kelvara::data::ShippedHolidays(connection));
    const struct {
        year_month_day date;
        const char* label;
        const char* rest_or_work;
    } cases[] = {
        {Ymd(2001, 12, 29), "元旦 班", "工作日"},  // set by the 2002 notice
        {Ymd(2001, 12, 31), "", ""},               // no notice for 2001
        {Ymd(2016, 2, 6), "春节 班", "工作日"},    // a Saturday worked before 春节
        {Ymd(2019, 2, 2), "春节 班", "工作日"},
        {Ymd(2024, 10, 4), "国庆节 休", "休息日"},  // the middle of the 国庆 week
        {Ymd(2024, 10, 12), "国庆节 班", "工作日"},
        {Ymd(2020, 1, 31), "春节 休", "休息日"},  // the lengthened 2020 春节
        {Ymd(2020, 2, 1), "春节 休", "休息日"},   // once a Saturday to work
        {Ymd(2020, 2, 2), "春节 休", "休息日"},
        {Ymd(2022, 1, 1), "元旦 休", "休息日"},  // 元旦 on a Saturday, off to Monday
        {Ymd(2022, 1, 3), "元旦 休", "休息日"},
        {Ymd(2022, 12, 31), "元旦 休", "休息日"},  // 2023's 元旦 from the year before
        {Ymd(2015, 9, 3), "抗日战争胜利70周年纪念日 休", "休息日"},
        {Ymd(2015, 9, 6), "抗日战争胜利70周年纪念日 班", "工作日"},
        {Ymd(2025, 1, 26), "春节 班", "工作日"},
        {Ymd(2026, 2, 14), "春节 班", "工作日"},
        {Ymd(2026, 2, 23), "春节 休", "休息日"},
        {Ymd(2024, 3, 12), "", "工作日"},  // no arrangement, a Tuesday
        {Ymd(2024, 3, 16), "", "休息日"},  // no arrangement, a Saturday
        {Ymd(2027, 2, 6), "", ""},         // no notice yet: nothing guessed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kelvara::text::FormatIsoDate(c.date));
        EXPECT_EQ(calendar.Label(c.date), c.label);
        EXPECT_EQ(calendar.RestOrWork(c.date), c.rest_or_work);
    }
    for (int year = 2002; year <= 2026; ++year) {
        EXPECT_TRUE(calendar.KnowsYear(year)) << year;
    }
}

// Each malformed line is reported with its number; every other line still counts.
TEST(Holidays, MalformedLinesAreReportedAndTheRestLoads) {
    const std::string text =
        "\xEF\xBB\xBF# comment\r\n"                                   // 1
        "2027-01-01\t元旦\t休\n"                                      // 2 before any notice
        "notice\t2027\t国务院办公厅关于2027年部分节假日安排的通知\n"  // 3
        "2027-01-01\t元旦\t休\r\n"                                    // 4
        "2027-02-30\t春节\t休\n"                                      // 5 no such day
        "2027-2-6\t春节\t休\n"                                        // 6 not yyyy-MM-dd
        "2027-02-07 春节 休\n"                                        // 7 blanks, not tabs
        "2027-02-08\t春节\t放\n"                                      // 8 neither 休 nor 班
        "2027-02-09\t\t休\n"                                          // 9 no name
        "2027-02-10\t春节\t班\n"                                      // 10 班 on a Wednesday
        "2029-02-11\t春节\t休\n"        // 11 beyond the notice's years
        "2027-01-01\t元旦\t休\n"        // 12 again in the same notice
        "2027-02-13\t春\xE8\x8A\t休\n"  // 13 cut UTF-8
        "   \n"                         // 14 blank
        "notice\t27\tx\n"               // 15 not a four-digit year
        "notice\t2028\t\n"              // 16 no title
        "notice\t2101\tx\n"             // 17 beyond the calendar
        "2027-02-06\t春节\t班\n"        // 18 a Saturday, kept
        "notice\t2028\t通知甲\n"        // 19 without days
        "notice\t2028\t通知乙\n"        // 20
        "2028-01-01\t元旦\t休";         // 21 no line end
    const HolidayFile file = ParseHolidayText(text, "/x/holidays.tsv", 20);
    const std::vector<std::string> problems = ProblemTexts(file);
    const std::vector<int> expected_lines = {2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 19};
    ASSERT_EQ(problems.size(), expected_lines.size()) << ::testing::PrintToString(problems);
    for (std::size_t i = 0; i < problems.size(); ++i) {
        EXPECT_EQ(file.problems[i].line, expected_lines[i]) << problems[i];
    }
    EXPECT_EQ(file.problems[0].Text(),
              "/x/holidays.tsv 第 2 行：日期行之前没有 notice 行（notice、年份、通知标题）");
    EXPECT_NE(problems[6].find("星期三"), std::string::npos) << problems[6];
    EXPECT_NE(problems[8].find("第 4 行"), std::string::npos) << problems[8];
    ASSERT_EQ(file.days.size(), 3u);
    EXPECT_EQ(file.days[0].date, Ymd(2027, 1, 1));
    EXPECT_EQ(file.days[0].kind, HolidayKind::Rest);
    EXPECT_EQ(file.days[1].date, Ymd(2027, 2, 6));
    EXPECT_EQ(file.days[1].kind, HolidayKind::Work);
    EXPECT_EQ(file.days[2].notice, "通知乙");
}

// Control characters (C1 included) and invisible formatting in any cell make the line a
// problem; a long cell is quoted short.
TEST(Holidays, NamesWithControlsOrInvisibleFormattingAreRefused) {
    const std::string long_cell(100000, '9');
    const std::string text =
        "notice\t2027\t国务院办公厅关于2027年部分节假日安排的通知\n"  // 1
        "2027-01-01\t元\u0085旦\t休\n"                                // 2 NEL (C1)
        "2027-01-02\t元\u202e旦\t休\n"                                // 3 right-to-left override
        "2027-01-03\t元\u200b旦\t休\n"                                // 4 zero-width space
        "notice\t2027\t通知\u2066标题\n"                              // 5 isolate in a title
        "2027-02-06\t春节\t班\n"                                      // 6 kept
        "2027-02-07\t春节\t休\ufeff\n"                                // 7 U+FEFF inside
        + long_cell + "\t春节\t休\n";                                 // 8
    const HolidayFile file = ParseHolidayText(text, "/x/holidays.tsv");
    const std::vector<std::string> problems = ProblemTexts(file);
    ASSERT_EQ(problems.size(), 6u) << ::testing::PrintToString(problems);
    const std::vector<int> lines = {2, 3, 4, 5, 7, 8};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(file.problems[i].line, lines[i]) << problems[i].substr(0, 200);
    }
    EXPECT_NE(problems[0].find("含有无效的文字"), std::string::npos) << problems[0];
    for (const std::size_t i : {1u, 2u, 3u, 4u}) {
        EXPECT_NE(problems[i].find("含有不可见的格式字符"), std::string::npos) << problems[i];
    }
    EXPECT_LT(problems[5].size(), 200u) << problems[5].substr(0, 200);
    ASSERT_EQ(file.days.size(), 1u);
    EXPECT_EQ(file.days[0].notice, "国务院办公厅关于2027年部分节假日安排的通知");
}

// Only the first problems are kept, in line order, and the rest counted: a file of 4 MB of bad
// lines is read in well under a second, however many lines it has.
TEST(Holidays, ManyBadLinesAreCountedNotKept) {
    const std::string bad_lines = [] {
        std::string text;
        for (int i = 0; i < 15; ++i) {
            text += "2027-01-0x\t元旦\t休\n";
        }
        return text;
    }();
    // A notice without days is found only at the next notice, after fifteen bad lines.
    const HolidayFile ordered = ParseHolidayText(
        "notice\t2027\tA\n" + bad_lines + "notice\t2027\tB\n2027-01-01\t元旦\t休\n", "f");
    ASSERT_EQ(ordered.problems.size(), kListedProblems);
    for (std::size_t i = 0; i < kListedProblems; ++i) {
        EXPECT_EQ(ordered.problems[i].line, static_cast<int>(i) + 1);
    }
    EXPECT_EQ(ordered.unlisted_problems, 6u);
    EXPECT_EQ(ordered.days.size(), 1u);
    EXPECT_EQ(MoreProblemsText(6), "……另有 6 行有误");

    std::string text;
    while (text.size() < (4u << 20) - 2) {
        text += "x\n";
    }
    const auto start = steady_clock::now();
    const HolidayFile file = ParseHolidayText(text, "f");
    const auto took = duration_cast<milliseconds>(steady_clock::now() - start);
    ASSERT_EQ(file.problems.size(), kListedProblems);
    EXPECT_EQ(file.problems.back().line, 10);
    EXPECT_EQ(file.problems.size() + file.unlisted_problems, text.size() / 2);
    std::printf("4 MB of bad lines (%zu lines) parsed in %lld ms\n", text.size() / 2,
                static_cast<long long>(took.count()));
    // Far above the time it takes, far below what keeping every problem took.
    EXPECT_LT(took, seconds(10));
}

class TempHome : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kelvara-holiday-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        setenv("HOME", (root_ / "home").c_str(), 1);
        setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        birth_ = (root_ / "VeyoBirth.dll").string();
        connection_ = "Provider=SQLite;Data Source=" + kelvara::data::QuoteConnectionValue(birth_) +
                      ";Persist Security Info=True";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // A data file of a few days with the sample's holidays.
    void WriteShipped() {
        const HolidayFile file = ParseHolidayText(ReadFile(kSample), kSample.string());
        kelvara::tools::WriteDayFile(
            birth_, Ymd(2025, 1, 1), Ymd(2025, 1, 3), [](year_month_day) { return DayRowOf(); },
            file.days);
    }
    static kelvara::data::DayRow DayRowOf() { return {}; }

    void Sql(const std::string& script) { ::Sql(birth_, script); }

    fs::path root_;
    std::string birth_;
    std::string connection_;
};

TEST_F(TempHome, UserFileAddsAYearChangesADayAndReportsItsMalformedLine) {
    WriteShipped();
    const std::string path = kelvara::data::DefaultHolidayOverridePath();
    EXPECT_EQ(path, (root_ / "data/kelvara/holidays.tsv").string());

    // No file: the shipped days, no problem, and nothing created.
    kelvara::data::HolidayLoad plain = kelvara::data::LoadHolidays(connection_, path);
    EXPECT_TRUE(plain.problems.empty());
    EXPECT_EQ(plain.calendar.Label(Ymd(2025, 1, 26)), "春节 班");
    EXPECT_FALSE(plain.calendar.KnowsYear(2027));
    EXPECT_FALSE(fs::exists(root_ / "data"));

    WriteFile(path,
              "notice\t2027\t国务院办公厅关于2027年部分节假日安排的通知\n"
              "2027-01-01\t元旦\t休\n"
              "2027-02-06\t春节\t班\n"
              "2027-02-31\t春节\t休\n"
              "notice\t2025\t更正\n"
              "2025-01-26\t春节\t休\n");
    const kelvara::data::HolidayLoad load = kelvara::data::LoadHolidays(connection_, path);
    ASSERT_EQ(load.problems.size(), 1u);
    EXPECT_EQ(load.problems[0].rfind(path + " 第 4 行：", 0), 0u) << load.problems[0];
    EXPECT_TRUE(load.calendar.KnowsYear(2027));
    EXPECT_EQ(load.calendar.Label(Ymd(2027, 1, 1)), "元旦 休");
    EXPECT_EQ(load.calendar.RestOrWork(Ymd(2027, 2, 6)), "工作日");
    EXPECT_EQ(load.calendar.RestOrWork(Ymd(2027, 3, 3)), "工作日");
    EXPECT_EQ(load.calendar.Label(Ymd(2025, 1, 26)), "春节 休");  // changed
    EXPECT_EQ(load.calendar.Label(Ymd(2025, 1, 28)), "春节 休");  // kept
    EXPECT_EQ(load.calendar.DaysOfYear(2027).size(), 2u);

    // Twelve bad lines: ten told, the other two counted.
    std::string bad = "notice\t2027\t通知\n2027-01-01\t元旦\t休\n";
    for (int i = 0; i < 12; ++i) {
        bad += "2027-01-0x\t元旦\t休\n";
    }
    WriteFile(path, bad);
    const kelvara::data::HolidayLoad many = kelvara::data::LoadHolidays(connection_, path);
    EXPECT_EQ(many.problems.size(), 10u);
    EXPECT_EQ(many.unlisted_problems, 2u);
    const std::vector<std::string> lines = many.ProblemLines();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines.front().rfind(path + " 第 3 行：", 0), 0u) << lines.front();
    EXPECT_EQ(lines.back(), "……另有 2 行有误");
    EXPECT_EQ(many.calendar.Label(Ymd(2027, 1, 1)), "元旦 休");

    // A folder in the file's place is reported, and the shipped days still count.
    fs::remove(path);
    fs::create_directories(path);
    const kelvara::data::HolidayLoad folder = kelvara::data::LoadHolidays(connection_, path);
    ASSERT_EQ(folder.problems.size(), 1u);
    EXPECT_NE(folder.problems[0].find("不是普通文件"), std::string::npos);
    EXPECT_EQ(folder.calendar.Label(Ymd(2025, 1, 26)), "春节 班");
}

// The table of the data file: what was written comes back; damage is an error naming the file.
TEST_F(TempHome, ShippedTableRoundTripsAndDamageIsAnError) {
    WriteShipped();
    const HolidayFile file = ParseHolidayText(ReadFile(kSample), kSample.string());
    std::vector<HolidayDay> sorted = file.days;
    std::sort(sorted.begin(), sorted.end(), [](const HolidayDay& a, const HolidayDay& b) {
        return sys_days{a.date} < sys_days{b.date};
    });
    EXPECT_EQ(kelvara::data::ShippedHolidays(connection_), sorted);

    const struct {
        const char* sql;
        const char* cause;
    } cases[] = {
        {"UPDATE holiday SET kind = '班' WHERE day = '2025-01-28'", "校验和"},
        {"UPDATE holiday SET name = '元宵' WHERE day = '2025-01-28'", "校验和"},
        {"DELETE FROM holiday WHERE day = '2025-01-28'", "实有"},
        {"DELETE FROM holiday WHERE day = '2025-10-11'", "实有"},
        {"UPDATE contents SET count = 3 WHERE tbl = 'holiday'", "目录记录"},
        {"DELETE FROM contents WHERE tbl = 'holiday'", "目录记录"},
        {"DROP TABLE holiday", "数据表 “holiday” 不存在"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        WriteShipped();
        Sql(c.sql);
        try {
            kelvara::data::LoadHolidays(connection_, "");
            ADD_FAILURE() << "no error";
        } catch (const kelvara::data::DataError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(birth_), std::string::npos) << text;
            EXPECT_NE(text.find(c.cause), std::string::npos) << text;
        }
    }
}

}  // namespace
