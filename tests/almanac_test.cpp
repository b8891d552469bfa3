// The almanac content engine over the whole range, its fact tables, the generated data files
// read through the query object, and the almanac and mobile commands of kelvara-cli.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "almanac/AlmanacEngine.h"
#include "calendar/DateCn.h"
#include "data/ConnectionStrings.h"
#include "data/DayStore.h"
#include "data/ReadingStore.h"
#include "divination/NumberTable.h"
#include "tests/support/Files.h"
#include "text/DateText.h"
#include "text/Gbk.h"

using namespace kelvara::almanac;
using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

const fs::path kTablesDir = fs::path(KELVARA_SOURCE_DIR) / "almanac" / "data";
const fs::path kOutputDir = KELVARA_OUTPUT_DIR;

const FactTables& Tables() {
    static const FactTables tables = FactTables::Load(kTablesDir);
    return tables;
}

year_month_day Day(int y, unsigned m, unsigned d) {
    return year{y} / month{m} / day{d};
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);) {
        parts.push_back(part);
    }
    return parts;
}

std::vector<std::string> Columns(const DayEntry& e) {
    return {e.gn, e.nn, e.suici, e.tszf, e.wuhang, e.cong, e.pzbj, e.jsyq, e.yi, e.xsyq, e.ji};
}

class TempDir {
  public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "kelvara-almanac-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

// ---------------------------------------------------------------- engine: well-known days

TEST(AlmanacEngine, WholeRowOfAWellKnownDay) {
    const DayEntry e = ComputeDay(Tables(), Day(2024, 1, 5));
    EXPECT_EQ(Columns(e),
              (std::vector<std::string>{
                  "2024-01-05",
                  "农历冬月廿四 星期五 天牢黑道日 鬼宿",
                  "癸卯年 甲子月 戊辰日",
                  "房床栖外正南",
                  "大林木 定执位",
                  "冲狗(壬戌)煞南",
                  "戊不受田田主不祥 辰不哭泣必主重丧",
                  "天恩 三合 临日 时阴 天仓 圣心",
                  "纳采 订盟 祭祀 祈福 开光 安香 出火 出行 会亲友 安机械 修造 动土 "
                  "竖柱 上梁 盖屋 起基 定磉 安床 安门 拆卸 移徙 造桥 造船 安葬 破土 入殓",
                  "死气 天牢",
                  "开市 造庙 置产 掘井",
              }));
}

TEST(AlmanacEngine, PillarsAndLunarTextsOfKnownDays) {
    struct Case {
        year_month_day date;
        const char* suici;
        const char* nn;
    };
    const Case cases[] = {
        // The day before 立春 still belongs to the old year and the 丑 month.
        {Day(2024, 2, 3), "癸卯年 乙丑月 丁酉日", "农历腊月廿四 星期六 勾陈黑道日 柳宿"},
        // 立春 day: new year, 寅 month by 五虎遁 (甲 year → 丙寅).
        {Day(2024, 2, 4), "甲辰年 丙寅月 戊戌日", "农历腊月廿五 星期日 司命黄道日 星宿"},
        {Day(2000, 1, 1), "己卯年 丙子月 戊午日", "农历冬月廿五 星期六 司命黄道日 胃宿"},
        // Before 小寒 1901, the 子 month of the 庚子 year.
        {Day(1901, 1, 1), "庚子年 戊子月 己卯日", "农历冬月十一 星期二 玉堂黄道日 尾宿"},
        {Day(2050, 12, 31), "庚午年 戊子月 乙酉日", "农历冬月十八 星期六 明堂黄道日 柳宿"},
        // The ends of the range: 1900-01-01 is a Monday and a 甲戌 day.
        {Day(1900, 1, 1), "己亥年 丙子月 甲戌日", "农历腊月初一 星期一 天刑黑道日 心宿"},
        {Day(2100, 12, 31), "庚申年 戊子月 丁未日", "农历腊月初一 星期五 勾陈黑道日 亢宿"},
        // 小寒 day: the whole day is in the 丑 month.
        {Day(2024, 1, 6), "癸卯年 乙丑月 己巳日", "农历冬月廿五 星期六 玉堂黄道日 柳宿"},
        // Leap months are named 闰 + month + 月.
        {Day(2001, 5, 23), "辛巳年 癸巳月 丙戌日", "农历闰四月初一 星期三 金匮黄道日 参宿"},
        {Day(2034, 1, 1), "癸丑年 甲子月 丁巳日", "农历闰冬月十一 星期日 玄武黑道日 房宿"},
    };
    for (const Case& c : cases) {
        const DayEntry e = ComputeDay(Tables(), c.date);
        EXPECT_EQ(e.suici, c.suici) << e.gn;
        EXPECT_EQ(e.nn, c.nn) << e.gn;
    }
}

TEST(AlmanacEngine, OutsideTheRangeThrows) {
    EXPECT_THROW(ComputeDay(Tables(), Day(1899, 12, 31)), std::out_of_range);
    EXPECT_THROW(ComputeDay(Tables(), Day(2101, 1, 1)), std::out_of_range);
    EXPECT_THROW(ComputeDay(Tables(), Day(2023, 2, 29)), std::out_of_range);
    EXPECT_NO_THROW(ComputeDay(Tables(), Day(1900, 1, 1)));
    EXPECT_NO_THROW(ComputeDay(Tables(), Day(2100, 12, 31)));
}

// ---------------------------------------------------------------- engine: the whole range

int CycleStep(int from, int to, int length) {
    return ((to - from) % length + length) % length;
}

TEST(AlmanacEngine, CyclesHoldOnEveryDayOfTheRange) {
    const sys_days first = sys_days{kelvara::calendar::kFirstDate};
    const sys_days last = sys_days{kelvara::calendar::kLastDate};
    Pillars prev = PillarsOf(year_month_day{first});
    int prev_mansion = MansionOf(year_month_day{first});
    std::string prev_zhixing = ComputeDay(Tables(), year_month_day{first}).wuhang;
    int jie_days = 0;
    int lichun_days = 0;
    for (sys_days d = first + days{1}; d <= last; d += days{1}) {
        const year_month_day date{d};
        const std::string iso = kelvara::text::FormatIsoDate(date);
        const Pillars p = PillarsOf(date);
        const DayEntry e = ComputeDay(Tables(), date);
        const int term = DateCn::SolarTermIndex(
            static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())));
        const bool jie = term % 2 == 1;
        jie_days += jie ? 1 : 0;
        lichun_days += term == 3 ? 1 : 0;

        ASSERT_EQ(CycleStep(prev.day, p.day, 60), 1) << iso;
        ASSERT_EQ(CycleStep(prev_mansion, MansionOf(date), 28), 1) << iso;
        // Month pillars run on unbroken through the 60-cycle, one step on each 节 day.
        ASSERT_EQ(CycleStep(prev.month, p.month, 60), jie ? 1 : 0) << iso;
        ASSERT_EQ(CycleStep(prev.year, p.year, 60), term == 3 ? 1 : 0) << iso;
        // 建除 moves on daily and repeats on a 节 day.
        ASSERT_EQ(
            e.wuhang.substr(e.wuhang.find(' ')) == prev_zhixing.substr(prev_zhixing.find(' ')), jie)
            << iso;

        // The almanac agrees with the calendar engine on the lunar date.
        const DateCn::LunarCode code = DateCn::LunarDate(date);
        const std::string month_name = DateCn::LunarMonthName(date);
        const std::string lunar =
            "农历" + month_name + (code < 0 ? "月" : "") + DateCn::LunarDayName(date) + " ";
        ASSERT_EQ(e.nn.rfind(lunar, 0), 0u) << iso << " " << e.nn;
        ASSERT_EQ(e.gn, iso);
        for (const std::string& column : Columns(e)) {
            ASSERT_FALSE(column.empty()) << iso;
        }

        prev = p;
        prev_mansion = MansionOf(date);
        prev_zhixing = e.wuhang;
    }
    EXPECT_EQ(jie_days, (DateCn::kLastYear - DateCn::kFirstYear + 1) * 12);
    EXPECT_EQ(lichun_days, DateCn::kLastYear - DateCn::kFirstYear + 1);
}

// ---------------------------------------------------------------- fact tables

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(FactTables, MalformedTablesAreRefusedWithTheirLine) {
    const std::string day = ReadFile(kTablesDir / "day-tables.tsv");
    const std::string month = ReadFile(kTablesDir / "month-tables.tsv");
    const std::size_t header_end = day.find('\n') + 1;
    const std::string first_day_row =
        day.substr(header_end, day.find('\n', header_end) + 1 - header_end);
    struct Case {
        std::string day;
        std::string month;
        const char* message;
    };
    const Case cases[] = {
        {Replace(day, "day_gz\tnayin", "day\tnayin"), month, "day-tables.tsv:1: header"},
        {Replace(day, "戊午\t马\t南", "戊午\t马\t北"), month, "day-tables.tsv:2: wrong 煞"},
        {Replace(day, "戊午\t马", "戊子\t马"), month, "day-tables.tsv:2: 甲子 clashes"},
        {Replace(day, "海中金", ""), month, "day-tables.tsv:2: empty cell"},
        {Replace(day, "\t占门碓外东南", "\t占门碓外东南\tx"), month,
         "day-tables.tsv:2: expected 8"},
        {day + first_day_row, month, "day-tables.tsv:62: second row for 甲子"},
        {day.substr(0, day.rfind('\n', day.size() - 2) + 1), month, "no row for 癸亥"},
        {day, Replace(month, "寅\t甲子\t开", "寅\t甲子\t闭"), "month-tables.tsv:2: 建除"},
        {day, Replace(month, "寅\t甲子\t开\t青龙\t黄道", "寅\t甲子\t开\t青龙\t黑道"),
         "month-tables.tsv:2: 天神"},
        {day, Replace(month, "寅\t甲子", "寅\t乙子"), "month-tables.tsv:2: not a month branch"},
        {day, Replace(month, "天恩 母仓", "天恩  母仓"), "month-tables.tsv:2: empty cell or stray"},
    };
    for (const Case& c : cases) {
        try {
            FactTables::Parse(c.day, c.month);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const TableError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(FactTables::Load("/nonexistent"), TableError);
}

// The program shows the entries in GBK: every fact must survive the round trip.
TEST(FactTables, EveryFactIsGbkText) {
    const auto gbk_safe = [](const std::string& text) {
        return kelvara::text::GbkToUtf8(kelvara::text::Utf8ToGbk(text)) == text;
    };
    for (int gz = 0; gz < 60; ++gz) {
        const DayFacts& d = Tables().Day(gz);
        for (const std::string* fact : {&d.nayin, &d.taishen, &d.pengzu_gan, &d.pengzu_zhi}) {
            EXPECT_TRUE(gbk_safe(*fact)) << *fact;
        }
        for (int branch = 0; branch < 12; ++branch) {
            const MonthDayFacts& m = Tables().MonthDay(branch, gz);
            for (const std::string* fact : {&m.jishen, &m.xiongsha, &m.yi, &m.ji}) {
                EXPECT_TRUE(gbk_safe(*fact)) << *fact;
            }
        }
    }
}

// ---------------------------------------------------------------- the generated files

class GeneratedFiles : public ::testing::Test {
  protected:
    void SetUp() override { kelvara::data::SetProgramDirectoryForTesting(kOutputDir.string()); }
    void TearDown() override { kelvara::data::SetProgramDirectoryForTesting(""); }

    static std::vector<std::string> Lookup(year_month_day date) {
        const auto row = kelvara::data::DayStore(kelvara::data::BirthConnectionString()).Day(date);
        if (!row) {
            return {};
        }
        return {row->date, row->overview, row->suici, row->tszf, row->wuhang, row->cong,
                row->pzbj, row->jsyq,     row->yi,    row->xsyq, row->ji};
    }
};

TEST_F(GeneratedFiles, DayLookupAsTheWindowDoesIt) {
    for (const auto day : {Day(2024, 1, 5), Day(1901, 1, 1), Day(2050, 12, 31), Day(1900, 1, 1),
                           Day(2100, 12, 31)}) {
        EXPECT_EQ(Lookup(day), Columns(ComputeDay(Tables(), day)));
    }
    EXPECT_TRUE(Lookup(Day(2101, 1, 1)).empty());
    EXPECT_TRUE(Lookup(Day(1899, 12, 31)).empty());
}

TEST_F(GeneratedFiles, RangeReturnsEveryDayInOrder) {
    std::vector<std::string> days;
    kelvara::data::DayStore(kelvara::data::BirthConnectionString())
        .Range(Day(2024, 2, 1), Day(2024, 3, 1),
               [&](const kelvara::data::DayRow& row) { days.push_back(row.date); });
    ASSERT_EQ(days.size(), 30u);  // 2024 is a leap year
    EXPECT_EQ(days.front(), "2024-02-01");
    EXPECT_EQ(days[28], "2024-02-29");
    EXPECT_EQ(days.back(), "2024-03-01");
}

// Every day of the range has exactly the row the engine computes, found through the key index.
TEST_F(GeneratedFiles, HuangdaoHoldsTheEngineRowOfEveryDay) {
    sqlite3* db = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2((kOutputDir / "VeyoBirth.dll").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    sqlite3_stmt* plan = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "EXPLAIN QUERY PLAN SELECT * FROM huangdao WHERE gn = ? LIMIT 1", -1,
                           &plan, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(plan), SQLITE_ROW);
    EXPECT_NE(std::string(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)))
                  .find("SEARCH huangdao USING PRIMARY KEY"),
              std::string::npos);
    sqlite3_finalize(plan);

    sqlite3_stmt* rows = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT gn, nn, suici, tszf, wuhang, cong, pzbj, jsyq, yi, xsyq, "
                                 "ji FROM huangdao ORDER BY gn",
                                 -1, &rows, nullptr),
              SQLITE_OK);
    sys_days day = sys_days{kelvara::calendar::kFirstDate};
    int count = 0;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        const auto expected = Columns(ComputeDay(Tables(), year_month_day{day}));
        for (int i = 0; i < 11; ++i) {
            ASSERT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(rows, i)),
                      expected[static_cast<std::size_t>(i)]);
        }
        day += days{1};
        ++count;
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    EXPECT_EQ(count, 73414);  // every day 1900-01-01 .. 2100-12-31
}

TEST_F(GeneratedFiles, ShoujiRowsFollowTheNumberTable) {
    const kelvara::data::ReadingStore store(kelvara::data::DreamConnectionString());
    for (int key = 0; key < 80; ++key) {
        const auto row = store.Reading(std::to_string(key));
        ASSERT_TRUE(row) << key;
        // Key k reads the number k, key 0 the number 80; row r of the table is the number r+1.
        const auto reading = kelvara::divination::NumberRow(key == 0 ? 79 : key - 1);
        EXPECT_EQ(row->title, reading.verse) << key;
        EXPECT_EQ(row->verdict, reading.verdict) << key;
        const std::string& content = row->content;
        std::size_t characters = 0;
        for (const char c : content) {
            characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        }
        EXPECT_GE(characters, 40u) << key;
        EXPECT_LE(characters, 120u) << key;
        // The program shows texts in GBK: every character must survive the round trip.
        EXPECT_EQ(kelvara::text::GbkToUtf8(kelvara::text::Utf8ToGbk(content)), content) << key;
    }
    EXPECT_FALSE(store.Reading("80"));
}

TEST_F(GeneratedFiles, LookupsLeaveTheFilesUntouched) {
    const auto listing = [] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(kOutputDir)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto names_before = listing();
    const std::string birth_before = ReadFile(kOutputDir / "VeyoBirth.dll");
    const std::string dream_before = ReadFile(kOutputDir / "dream.dll");
    const auto birth_time = fs::last_write_time(kOutputDir / "VeyoBirth.dll");

    ASSERT_FALSE(Lookup(Day(2024, 1, 5)).empty());
    ASSERT_TRUE(kelvara::data::ReadingStore(kelvara::data::DreamConnectionString()).Reading("21"));

    EXPECT_EQ(listing(), names_before);
    EXPECT_TRUE(ReadFile(kOutputDir / "VeyoBirth.dll") == birth_before);
    EXPECT_TRUE(ReadFile(kOutputDir / "dream.dll") == dream_before);
    EXPECT_EQ(fs::last_write_time(kOutputDir / "VeyoBirth.dll"), birth_time);
}

// ---------------------------------------------------------------- generator

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

ProgramRun RunProgram(const std::string& command_line, const fs::path& scratch) {
    const fs::path out = scratch / "stdout.txt";
    const fs::path err = scratch / "stderr.txt";
    const int raw =
        std::system((command_line + " >'" + out.string() + "' 2>'" + err.string() + "'").c_str());
    ProgramRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadFile(out);
    r.err = ReadFile(err);
    fs::remove(out);
    fs::remove(err);
    return r;
}

TEST(Generator, SameSourcesGiveTheSameBytes) {
    TempDir dir;
    const fs::path scratch = dir.Path() / "scratch";
    fs::create_directories(scratch);
    const ProgramRun run =
        RunProgram(std::string("'") + KELVARA_GEN_DATA_PATH + "' '" + kTablesDir.string() + "' '" +
                       KELVARA_SOURCE_DIR + "/divination/data/shouji.tsv' '" + dir.Path().string() +
                       "' '" + KELVARA_HOLIDAYS_TSV + "'",
                   scratch);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(ReadFile(dir.Path() / "VeyoBirth.dll") == ReadFile(kOutputDir / "VeyoBirth.dll"));
    EXPECT_TRUE(ReadFile(dir.Path() / "dream.dll") == ReadFile(kOutputDir / "dream.dll"));
}

// A broken source writes nothing: no data file, no temporary file left behind.
TEST(Generator, BrokenSourceWritesNothing) {
    const std::string shouji =
        ReadFile(fs::path(KELVARA_SOURCE_DIR) / "divination/data/shouji.tsv");
    struct Case {
        std::string tsv;
        const char* message;
    };
    const Case cases[] = {
        {Replace(shouji, "\n79\t", "\n78\t"), "second row for key 78"},
        {shouji.substr(0, shouji.rfind("79\t")), "no row for key 79"},
        {Replace(shouji, "\n7\t", "\n07\t"), "without leading zeros"},
        {Replace(shouji, "num\tcontent", "num"), "header"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path scratch = dir.Path() / "scratch";
        const fs::path out = dir.Path() / "out";
        fs::create_directories(scratch);
        std::ofstream(dir.Path() / "shouji.tsv", std::ios::binary) << c.tsv;
        const ProgramRun run = RunProgram(
            std::string("'") + KELVARA_GEN_DATA_PATH + "' '" + kTablesDir.string() + "' '" +
                (dir.Path() / "shouji.tsv").string() + "' '" + out.string() + "'",
            scratch);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(out)) << c.message;
    }

    // A holiday file with a malformed line: the build stops and names the line.
    TempDir dir;
    const fs::path scratch = dir.Path() / "scratch";
    const fs::path out = dir.Path() / "out";
    fs::create_directories(scratch);
    const std::string holidays =
        ReadFile(fs::path(KELVARA_HOLIDAYS_TSV)) + "notice\t2027\tx\n2027-02-10\t春节\t班\n";
    std::ofstream(dir.Path() / "holidays.tsv", std::ios::binary) << holidays;
    const ProgramRun run =
        RunProgram(std::string("'") + KELVARA_GEN_DATA_PATH + "' '" + kTablesDir.string() + "' '" +
                       KELVARA_SOURCE_DIR + "/divination/data/shouji.tsv' '" + out.string() +
                       "' '" + (dir.Path() / "holidays.tsv").string() + "'",
                   scratch);
    EXPECT_EQ(run.status, 1);
    const std::string line = std::to_string(std::count(holidays.begin(), holidays.end(), '\n'));
    EXPECT_NE(run.err.find("holidays.tsv 第 " + line + " 行：调休上班日 2027-02-10 是星期三"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(out));
}

// ---------------------------------------------------------------- kelvara-cli

ProgramRun Cli(const std::string& program, const std::vector<std::string>& args,
               const fs::path& scratch) {
    std::string line = "'" + program + "'";
    for (const std::string& a : args) {
        line += " '" + a + "'";
    }
    return RunProgram(line, scratch);
}

std::string TsvLine(const std::vector<std::string>& cells) {
    std::string line;
    for (const std::string& cell : cells) {
        line += (line.empty() ? "" : "\t") + cell;
    }
    return line + "\n";
}

const std::string kHeader = "gn\tnn\tsuici\ttszf\twuhang\tcong\tpzbj\tjsyq\tyi\txsyq\tji\n";

TEST(AlmanacCli, PrintsRowsOfTheDataFile) {
    TempDir scratch;
    const ProgramRun one = Cli(KELVARA_CLI_PATH, {"almanac", "2024-1-5"}, scratch.Path());
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.out, kHeader + TsvLine(Columns(ComputeDay(Tables(), Day(2024, 1, 5)))));

    const ProgramRun range =
        Cli(KELVARA_CLI_PATH, {"almanac", "2023-12-31", "2024-01-02"}, scratch.Path());
    EXPECT_EQ(range.status, 0) << range.err;
    EXPECT_EQ(range.out, kHeader + TsvLine(Columns(ComputeDay(Tables(), Day(2023, 12, 31)))) +
                             TsvLine(Columns(ComputeDay(Tables(), Day(2024, 1, 1)))) +
                             TsvLine(Columns(ComputeDay(Tables(), Day(2024, 1, 2)))));

    // --extended: the same rows with the day's signs after them, empty where a count stops.
    const ProgramRun extended = Cli(
        KELVARA_CLI_PATH, {"almanac", "2024-07-14", "2024-07-15", "--extended"}, scratch.Path());
    EXPECT_EQ(extended.status, 0) << extended.err;
    const auto with_signs = [](const std::string& row, const std::string& signs) {
        return row.substr(0, row.size() - 1) + "\t" + signs + "\n";
    };
    EXPECT_EQ(
        extended.out,
        with_signs(kHeader, "xishen\tfushen\tcaishen\tyanggui\tyingui\thou\twuhou\tshujiu\tsanfu") +
            with_signs(TsvLine(Columns(ComputeDay(Tables(), Day(2024, 7, 14)))),
                       "东北\t正北\t正北\t正北\t西南\t小暑二候\t蟋蟀居壁\t\t") +
            with_signs(TsvLine(Columns(ComputeDay(Tables(), Day(2024, 7, 15)))),
                       "西北\t西南\t正东\t正南\t东北\t小暑二候\t蟋蟀居壁\t\t初伏第1天"));

    const ProgramRun mobile = Cli(KELVARA_CLI_PATH, {"mobile", "12345678901"}, scratch.Path());
    EXPECT_EQ(mobile.status, 0);
    const auto reading = kelvara::divination::NumberRow(20);
    EXPECT_EQ(
        mobile.out.rfind(
            "21\t" + std::string(reading.verse) + "\t" + std::string(reading.verdict) + "\t", 0),
        0u)
        << mobile.out;
}

TEST(AlmanacCli, BadInputIsRefused) {
    TempDir scratch;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"almanac", "2024-02-30"},
             {"almanac", "2024-01-05", "x"},
             {"almanac", "2024-03-01", "2024-02-01"},
             {"almanac", "#2024-01-05#"},
             {"almanac", "2101-01-01"},
             {"almanac", "2024-01-05", "2101-01-01"},
             {"almanac", "1899-12-31", "2024-01-05"},
             {"almanac"},
         }) {
        const ProgramRun r = Cli(KELVARA_CLI_PATH, args, scratch.Path());
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_TRUE(r.out.empty());
        EXPECT_FALSE(r.err.empty());
    }
}

// Beside a copy of the program without its data files: a clear error naming the file, exit 1
// (the input was good), and no file is created.
TEST(AlmanacCli, MissingDataFileIsAnErrorAndCreatesNothing) {
    TempDir dir;
    const fs::path scratch = dir.Path() / "scratch";
    const fs::path bin = dir.Path() / "程序 目录";
    fs::create_directories(scratch);
    fs::create_directories(bin);
    fs::copy_file(KELVARA_CLI_PATH, bin / "kelvara-cli");
    const std::string program = (bin / "kelvara-cli").string();

    const ProgramRun almanac = Cli(program, {"almanac", "2024-01-05"}, scratch);
    EXPECT_EQ(almanac.status, 1);
    EXPECT_NE(almanac.err.find("VeyoBirth.dll"), std::string::npos) << almanac.err;
    const ProgramRun mobile = Cli(program, {"mobile", "13812345678"}, scratch);
    EXPECT_EQ(mobile.status, 1);
    EXPECT_NE(mobile.err.find("dream.dll"), std::string::npos) << mobile.err;
    EXPECT_FALSE(fs::exists(bin / "VeyoBirth.dll"));
    EXPECT_FALSE(fs::exists(bin / "dream.dll"));

    std::ofstream(bin / "VeyoBirth.dll") << "not a database";
    const ProgramRun broken = Cli(program, {"almanac", "2024-01-05"}, scratch);
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.err.find("VeyoBirth.dll"), std::string::npos) << broken.err;
    EXPECT_EQ(ReadFile(bin / "VeyoBirth.dll"), "not a database");

    // Kilobytes of random bytes in the middle of the real file: the full range fails naming the
    // file instead of printing some of the days and exiting 0.
    std::string bytes = ReadFile(kOutputDir / "VeyoBirth.dll");
    std::mt19937 random(7);
    for (std::size_t i = 0; i < 4096; ++i) {
        bytes[bytes.size() / 2 + i] = static_cast<char>(random());
    }
    std::ofstream(bin / "VeyoBirth.dll", std::ios::binary | std::ios::trunc) << bytes;
    const ProgramRun damaged = Cli(program, {"almanac", "1900-01-01", "2100-12-31"}, scratch);
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.err.find(bin.string() + "/VeyoBirth.dll"), std::string::npos) << damaged.err;
}

// A damaged row in a range: the complete rows before it are on stdout, nothing of it or after
// it, and the exit status is 1. Damage at the first row, the last, in the middle, and after
// more than the 64 kB the command gathers before it writes. With --json the same rows as
// complete objects in the array left open: closing it gives them all.
TEST(AlmanacCli, RowsBeforeTheDamageStayOnStdout) {
    TempDir dir;
    const fs::path scratch = dir.Path() / "scratch";
    const fs::path bin = dir.Path() / "bin";
    fs::create_directories(scratch);
    fs::create_directories(bin);
    fs::copy_file(KELVARA_CLI_PATH, bin / "kelvara-cli");
    const std::string program = (bin / "kelvara-cli").string();
    const struct {
        std::string from, to, damaged;
    } cases[] = {
        {"2024-01-01", "2024-01-10", "2024-01-01"},
        {"2024-01-01", "2024-01-10", "2024-01-05"},
        {"2024-01-01", "2024-01-10", "2024-01-10"},
        {"2023-01-01", "2024-12-31", "2024-01-05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from + " " + c.to + " damaged " + c.damaged);
        const ProgramRun clean = Cli(KELVARA_CLI_PATH, {"almanac", c.from, c.to}, scratch);
        ASSERT_EQ(clean.status, 0) << clean.err;
        const auto cut = clean.out.find("\n" + c.damaged + "\t");
        ASSERT_NE(cut, std::string::npos);

        fs::copy_file(kOutputDir / "VeyoBirth.dll", bin / "VeyoBirth.dll",
                      fs::copy_options::overwrite_existing);
        Sql((bin / "VeyoBirth.dll").string(),
            "UPDATE huangdao SET yi = yi || '嫁娶' WHERE gn = '" + c.damaged + "'");
        const ProgramRun damaged = Cli(program, {"almanac", c.from, c.to}, scratch);
        EXPECT_EQ(damaged.status, 1);
        EXPECT_TRUE(damaged.out == clean.out.substr(0, cut + 1))
            << damaged.out.size() << " bytes instead of " << cut + 1;
        EXPECT_NE(damaged.err.find(c.damaged), std::string::npos) << damaged.err;

        const ProgramRun json = Cli(program, {"almanac", c.from, c.to, "--json"}, scratch);
        EXPECT_EQ(json.status, 1);
        const nlohmann::json rows = nlohmann::json::parse(json.out + "\n]", nullptr, false);
        ASSERT_TRUE(rows.is_array()) << json.out.substr(json.out.size() - 200);
        const auto rows_before = std::count(clean.out.begin(), clean.out.begin() + cut, '\n');
        ASSERT_EQ(static_cast<std::ptrdiff_t>(rows.size()), rows_before);
        if (!rows.empty()) {
            const std::string last_row = clean.out.substr(clean.out.rfind('\n', cut - 1) + 1);
            EXPECT_EQ(rows.back().at("gn"), last_row.substr(0, last_row.find('\t')));
        }
    }
}

// Installed, the programs lie in bin and the data files in share/kelvara: a copy of the program
// in such a tree reads them there; a data file beside the program still comes first, as in the
// build tree.
TEST(AlmanacCli, InstalledProgramReadsTheDataFilesUnderShare) {
    TempDir dir;
    const fs::path scratch = dir.Path() / "scratch";
    const fs::path bin = dir.Path() / "前缀 usr" / "bin";
    const fs::path share = (bin / kelvara::data::kDataFolderFromProgram).lexically_normal();
    fs::create_directories(scratch);
    fs::create_directories(bin);
    fs::create_directories(share);
    fs::copy_file(KELVARA_CLI_PATH, bin / "kelvara-cli");
    for (const char* file : {kelvara::data::kBirthFile, kelvara::data::kDreamFile}) {
        fs::copy_file(kOutputDir / file, share / file);
    }
    const std::string program = (bin / "kelvara-cli").string();

    const ProgramRun installed = Cli(program, {"almanac", "2024-01-05"}, scratch);
    EXPECT_EQ(installed.status, 0) << installed.err;
    EXPECT_EQ(installed.out, Cli(KELVARA_CLI_PATH, {"almanac", "2024-01-05"}, scratch).out);
    const ProgramRun mobile = Cli(program, {"mobile", "13812345678"}, scratch);
    EXPECT_EQ(mobile.status, 0) << mobile.err;

    std::ofstream(bin / "VeyoBirth.dll") << "not a database";
    const ProgramRun beside = Cli(program, {"almanac", "2024-01-05"}, scratch);
    EXPECT_EQ(beside.status, 1);
    EXPECT_NE(beside.err.find(bin.string() + "/VeyoBirth.dll"), std::string::npos) << beside.err;
}

}  // namespace
