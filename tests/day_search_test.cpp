// The day search: zodiac by 立春, 冲煞 reading, whole-term matching, the 宜 and 忌 rules, the
// result text and `kelvara-cli search`, over a small database whose answers are known, plus
// checks over the generated almanac file.
#include "almanac/DaySearch.h"
#include "calendar/CalendarNames.h"
#include "data/ConnectionStrings.h"
#include "data/DataError.h"
#include "data/DayStore.h"
#include "tests/support/Files.h"
#include "text/DateText.h"
#include "tools/DataFileWriter.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace kelvara::almanac;
using std::chrono::year_month_day;
namespace fs = std::filesystem;

std::string Iso(year_month_day d) {
    return kelvara::text::FormatIsoDate(d);
}

year_month_day Ymd(int y, unsigned m, unsigned d) {
    return year_month_day{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
}

std::string Animal(year_month_day birth) {
    const auto a = ZodiacOfBirth(birth);
    return a ? std::string(kZodiacAnimals[static_cast<std::size_t>(*a)]) : "none";
}

TEST(DaySearch, ZodiacYearTurnsOnLichunDay) {
    struct Case {
        year_month_day birth;
        const char* animal;
    };
    const Case cases[] = {
        {Ymd(2021, 2, 2), "鼠"},  // 立春 2021 fell on 3 February
        {Ymd(2021, 2, 3), "牛"},
        {Ymd(2024, 2, 3), "兔"},  // 立春 2024: 4 February
        {Ymd(2024, 2, 4), "龙"},
        {Ymd(2024, 1, 31), "兔"},
        {Ymd(1984, 12, 31), "鼠"},
        {Ymd(1900, 2, 3), "猪"},
        {Ymd(1900, 2, 4), "鼠"},  // 立春 1900: 4 February
        {Ymd(2050, 12, 31), "马"},
        {Ymd(2100, 12, 31), "猴"},
        {Ymd(2051, 3, 1), "羊"},
        {Ymd(1899, 12, 31), "none"},
        {Ymd(kLastBirthYear + 1, 1, 1), "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Animal(c.birth), c.animal)
            << static_cast<int>(c.birth.year()) << "-" << static_cast<unsigned>(c.birth.month())
            << "-" << static_cast<unsigned>(c.birth.day());
    }
    // A birth date on or after today is a date nobody changed, not a person.
    const year_month_day today = Ymd(2024, 1, 1);
    EXPECT_EQ(CheckBirth(Ymd(2023, 12, 31), today), BirthCheck::Ok);
    EXPECT_EQ(CheckBirth(today, today), BirthCheck::NotPast);
    EXPECT_EQ(CheckBirth(Ymd(2030, 1, 1), today), BirthCheck::NotPast);
    EXPECT_EQ(CheckBirth(Ymd(1899, 1, 1), today), BirthCheck::OutsideYears);
}

TEST(DaySearch, ReadsCongTermsAndCloseWords) {
    const auto dog = ParseCong("冲狗(壬戌)煞南");
    ASSERT_TRUE(dog);
    EXPECT_EQ(kZodiacAnimals[static_cast<std::size_t>(dog->animal)], "狗");
    EXPECT_EQ(dog->sha, ShaDirection::South);
    const auto dragon = ParseCong(" 冲龙(丙辰)煞北 ");
    ASSERT_TRUE(dragon);
    EXPECT_EQ(dragon->sha, ShaDirection::North);
    for (const char* bad : {"", "无", "冲狗(壬戌)", "冲X(壬戌)煞南", "冲狗(壬戌)煞中", "狗煞南"}) {
        EXPECT_FALSE(ParseCong(bad)) << bad;
    }

    EXPECT_TRUE(ListHasTerm("祭祀 开市 交易", "开市"));
    EXPECT_TRUE(ListHasTerm("开市", "开市"));
    EXPECT_FALSE(ListHasTerm("开市交易 祭祀", "开市"));  // a whole term only
    EXPECT_FALSE(ListHasTerm("开光 祭祀", "开"));
    EXPECT_FALSE(ListHasTerm("无", ""));

    EXPECT_EQ(ActivityFromTitle("开市吉日"), "开市");
    EXPECT_EQ(ActivityFromTitle("求医吉日"), "求医");

    // Shared characters first, then the fewest edits, then the most frequent.
    const std::vector<std::string> terms{"祭祀", "嫁娶", "开市", "结网", "开光", "纳采"};
    EXPECT_EQ(ClosestTerms("开业", terms, 3), (std::vector<std::string>{"开市", "开光", "祭祀"}));
    EXPECT_EQ(ClosestTerms("结婚", terms, 2), (std::vector<std::string>{"结网", "祭祀"}));
}

// The fixture's days around 1 January 2024 and what each one shows; every other day of the
// calendar has empty texts.
kelvara::data::DayRow FixtureDay(year_month_day date) {
    struct Day {
        const char* overview;
        const char* wuhang;
        const char* cong;
        const char* yi;
        const char* ji;
    };
    static const std::map<std::string, Day> days = {
        // 宜 开市: offered.
        {"2024-01-01",
         {"农历冬月二十 星期一 金匮黄道日 翼宿", "大林木 定执位", "冲狗(壬戌)煞南", "交易 开市",
          "嫁娶"}},
        {"2024-01-02",
         {"农历冬月廿一 星期二 天德黄道日 轸宿", "大林木 执执位", "冲龙(丙辰)煞北", "祭祀 开市",
          "无"}},
        // 开市交易 is no whole term.
        {"2024-01-03", {"农历冬月廿二 星期三", "", "冲鼠(甲子)煞北", "开市交易", "无"}},
        // 忌 开市.
        {"2024-01-04", {"农历冬月廿三 星期四", "", "冲猪(乙亥)煞东", "祭祀", "开市 安葬"}},
        {"2024-01-05",
         {"农历冬月廿四 星期五 天牢黑道日 鬼宿", "炉中火 破执位", "冲虎(丙寅)煞南", "开市", "无"}},
        // 宜 开市 on a day of 诸事不宜.
        {"2024-01-06", {"农历冬月廿五 星期六", "", "冲兔(丁卯)煞东", "开市 祭祀", "诸事不宜"}},
        // 开市 in both lists.
        {"2024-01-07", {"农历冬月廿六 星期日", "", "冲龙(戊辰)煞北", "交易 开市", "动土 开市"}},
        {"2024-01-10", {"农历冬月廿九 星期三", "", "冲马(壬午)煞南", "开市", "无"}},
        {"2024-02-05", {"农历腊月廿六 星期一", "", "冲兔(丁卯)煞东", "开市", "无"}},
        // The last day of "一年以内" from 1 January 2024 (364 days on), and the day after it.
        {"2024-12-30", {"农历冬月三十 星期一", "", "冲马(庚午)煞南", "开市", "无"}},
        {"2024-12-31", {"农历腊月初一 星期二", "", "冲羊(辛未)煞东", "开市", "无"}},
    };
    kelvara::data::DayRow row;
    const auto day = days.find(Iso(date));
    if (day != days.end()) {
        row.overview = day->second.overview;
        row.wuhang = day->second.wuhang;
        row.cong = day->second.cong;
        row.yi = day->second.yi;
        row.ji = day->second.ji;
    }
    return row;
}

// The fixture covers every day of the calendar, as the generated file does; it is written once.
void MakeFixture(const fs::path& file) {
    static const fs::path written = [] {
        const fs::path path = fs::temp_directory_path() /
                              ("kelvara_day_search_fixture_" + std::to_string(getpid()) + ".dll");
        kelvara::tools::WriteDayFile(path, kelvara::calendar::kFirstDate,
                                     kelvara::calendar::kLastDate, FixtureDay);
        std::atexit([] {
            fs::remove(fs::temp_directory_path() /
                       ("kelvara_day_search_fixture_" + std::to_string(getpid()) + ".dll"));
        });
        return path;
    }();
    fs::copy_file(written, file, fs::copy_options::overwrite_existing);
}

fs::path TestDir() {
    return fs::temp_directory_path() /
           ("kelvara_day_search_" +
            std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

const std::string kYear{kSearchRangeNames[5]};

class DaySearchDb : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = TestDir();
        fs::create_directories(dir_);
        file_ = (dir_ / "VeyoBirth.dll").string();
        MakeFixture(file_);
        store_ = kelvara::data::DayStore("Provider=SQLite;Data Source=" + file_ +
                                         ";Persist Security Info=True");
    }
    void TearDown() override { fs::remove_all(dir_); }

    static DaySearchRequest Request(const std::string& range = "一月以内",
                                    const char* choice = "宜") {
        DaySearchRequest r;
        r.activity = "开市";
        r.range = range;
        r.choice = choice;
        r.today = Ymd(2024, 1, 1);
        return r;
    }

    DaySearchOutcome Search(const DaySearchRequest& r) {
        DaySearchOutcome out = SearchDays(r, store_);
        EXPECT_EQ(out.notice, "");
        return out;
    }

    fs::path dir_;
    std::string file_;
    kelvara::data::DayStore store_;
};

TEST_F(DaySearchDb, RulesPickTheDays) {
    const auto north = static_cast<std::size_t>(ShaDirection::North);
    const auto south = static_cast<std::size_t>(ShaDirection::South);
    const auto east = static_cast<std::size_t>(ShaDirection::East);
    struct Case {
        const char* what;
        DaySearchRequest request;
        std::vector<BirthInput> persons;
        std::vector<std::size_t> sha;
        const char* days;  // date and, in 忌 mode, the note
    };
    const Case cases[] = {
        // Not 1-03 (no whole term), 1-04 (忌 only), 1-06 (诸事不宜), 1-07 (both lists).
        {"宜", Request(), {}, {}, "2024-01-01 2024-01-02 2024-01-05 2024-01-10"},
        {"3 days", Request("3天以内"), {}, {}, "2024-01-01 2024-01-02"},
        {"一年以内: 364 days on",
         Request("一年以内"),
         {},
         {},
         "2024-01-01 2024-01-02 2024-01-05 2024-01-10 2024-02-05 2024-12-30"},
        {"born in the year of the dog",
         Request(),
         {{"启用人员1", "1994", "6", "1"}},
         {},
         "2024-01-02 2024-01-05 2024-01-10"},
        // Before 立春 2000 (4 February): still the rabbit of 1999, no clash in January.
        {"rabbit",
         Request(),
         {{"启用人员2", "2000", "01", "15"}},
         {},
         "2024-01-01 2024-01-02 2024-01-05 2024-01-10"},
        {"dragon and dog",
         Request(),
         {{"老公", "2000", "3", "1"}, {"老婆", "1994", "6", "1"}},
         {},
         "2024-01-05 2024-01-10"},
        {"煞南", Request(), {}, {south}, "2024-01-02"},
        // 忌: the activity or 诸事不宜; persons and 煞 only add notes.
        {"忌", Request("一月以内", "忌"), {}, {}, "2024-01-04 2024-01-06 2024-01-07"},
        {"忌 with a dragon, 煞北 and 煞东",
         Request("一月以内", "忌"),
         {{"老公", "2000", "3", "1"}, {"老婆", "1994", "6", "1"}},
         {north, east},
         "2024-01-04[煞东] 2024-01-06[煞东] 2024-01-07[冲老公 煞北]"},
    };
    for (const Case& c : cases) {
        DaySearchRequest r = c.request;
        r.persons = c.persons;
        for (const std::size_t s : c.sha) {
            r.excluded_sha[s] = true;
        }
        std::string days;
        for (const FoundDay& d : Search(r).days) {
            days += (days.empty() ? "" : " ") + d.date + (d.note.empty() ? "" : "[" + d.note + "]");
        }
        EXPECT_EQ(days, c.days) << c.what;
    }
}

TEST_F(DaySearchDb, ResultSaysWhatItDid) {
    DaySearchRequest r = Request();
    r.persons = {{"老公", "1990", "5", "5"}, {"老婆", "1994", "6", "1"}};
    r.excluded_sha[static_cast<std::size_t>(ShaDirection::North)] = true;
    r.rest_or_work = [](year_month_day d) {
        return d == Ymd(2024, 1, 5) ? std::string("休息日") : std::string();
    };
    EXPECT_EQ(Search(r).text,
              "宜开市的日子：2024-01-01 至 2024-01-30，共找到 1 天。\n"
              "老公属马、老婆属狗，排除冲马、冲狗的日子；排除煞北的日子。\n"
              "另有2天宜开市但又忌开市或诸事不宜，不取；3天因冲煞排除。\n\n"
              "2024-01-05 星期五 农历冬月廿四 天牢黑道日 破日 冲虎(丙寅)煞南 休息日 "
              "吉时：寅 辰 巳 申 酉 亥 宜:开市");

    DaySearchRequest avoid = Request("一月以内", "忌");
    avoid.persons = {{"老公", "2000", "3", "1"}};
    avoid.excluded_sha[static_cast<std::size_t>(ShaDirection::North)] = true;
    EXPECT_EQ(Search(avoid).text,
              "忌开市的日子：2024-01-01 至 2024-01-30，共找到 3 天（忌开市或诸事不宜）。\n"
              "老公属龙，冲龙的日子在行末注明；煞北的日子在行末注明。\n\n"
              "2024-01-04 星期四 农历冬月廿三 冲猪(乙亥)煞东 忌:开市 安葬\n"
              "2024-01-06 星期六 农历冬月廿五 冲兔(丁卯)煞东 忌:诸事不宜\n"
              "2024-01-07 星期日 农历冬月廿六 冲龙(戊辰)煞北 忌:开市 动土 【冲老公 煞北】");
}

TEST_F(DaySearchDb, NothingFoundSaysWhyAndWhatToChange) {
    const year_month_day kEnd = kelvara::calendar::kLastDate;
    const year_month_day kNearEnd{std::chrono::sys_days(kEnd) - std::chrono::days(11)};
    const year_month_day kAfterEnd{std::chrono::sys_days(kEnd) + std::chrono::days(1)};
    const auto sha = [](std::initializer_list<ShaDirection> ds) {
        std::array<bool, 4> a{};
        for (const ShaDirection d : ds) {
            a[static_cast<std::size_t>(d)] = true;
        }
        return a;
    };
    struct Case {
        const char* activity;
        std::string range;
        const char* choice;
        year_month_day today;
        std::vector<BirthInput> persons;
        std::array<bool, 4> sha;
        std::string why;  // the last line of the text
    };
    const Case cases[] = {
        {"安床",
         "一月以内",
         "宜",
         Ymd(2024, 1, 1),
         {},
         {},
         "这段日子里没有哪一天的宜忌提到安床。可选择更长的日子范围再试。"},
        // No longer range than a year to suggest.
        {"动土", kYear, "宜", Ymd(2024, 1, 1), {}, {}, "这段日子里没有宜动土的日子。"},
        {"开市",
         "3天以内",
         "宜",
         Ymd(2024, 1, 6),
         {},
         {},
         "这段日子里宜开市的2天，当天又忌开市或诸事不宜，都不可取。可选择更长的日子范围再试。"},
        {"开市",
         "3天以内",
         "宜",
         Ymd(2024, 1, 1),
         {{"老公", "1994", "6", "1"}, {"老婆", "2000", "3", "1"}},
         sha({ShaDirection::South}),
         "这段日子里宜开市的2天都被冲煞条件排除了（冲老公1天、冲老婆1天、煞南1天）。可取消排除煞南"
         "或选择更长的日子范围再试。"},
        {"开市",
         "3天以内",
         "忌",
         Ymd(2024, 1, 1),
         {},
         {},
         "这段日子里没有忌开市的日子，也没有诸事不宜的日子。可选择更长的日子范围再试。"},
        // The range reaches past the data's end, then lies wholly beyond it.
        {"开市", "一月以内", "宜", kNearEnd, {}, {}, "这段日子里没有哪一天的宜忌提到开市。"},
        {"开市",
         "一月以内",
         "宜",
         kAfterEnd,
         {},
         {},
         "宜开市的日子：黄历数据只有" + Iso(kelvara::calendar::kFirstDate) + "至" + Iso(kEnd) +
             "的日子，无法测算" + Iso(kAfterEnd) + "起的日子，请检查系统时间。"},
    };
    for (const Case& c : cases) {
        DaySearchRequest r = Request(c.range, c.choice);
        r.activity = c.activity;
        r.today = c.today;
        r.persons = c.persons;
        r.excluded_sha = c.sha;
        const DaySearchOutcome out = Search(r);
        EXPECT_TRUE(out.days.empty()) << c.why;
        EXPECT_EQ(out.text.substr(out.text.rfind('\n') + 1), c.why) << out.text;
    }
    const DaySearchOutcome past_end = Search([&] {
        DaySearchRequest r = Request();
        r.today = kNearEnd;
        return r;
    }());
    EXPECT_NE(
        past_end.text.find(Iso(kNearEnd) + " 至 " + Iso(kEnd) + "，共找到 0 天。\n黄历数据只到" +
                           Iso(kEnd) + "，之后的日子未能测算。"),
        std::string::npos)
        << past_end.text;
}

TEST_F(DaySearchDb, RefusesBadInputBeforeQuerying) {
    // The store points at a missing file: any lookup would throw.
    store_ =
        kelvara::data::DayStore("Provider=SQLite;Data Source=" + (dir_ / "missing.dll").string());
    struct Case {
        const char* range;
        const char* choice;
        std::vector<BirthInput> persons;
        std::string notice;
    };
    const Case cases[] = {
        // The wedding window's start: both persons ticked, showing today.
        {"一月以内",
         "宜",
         {{"老公", "2024", "01", "01"}, {"老婆", "2024", "01", "01"}},
         "请选择老公、老婆的公历生日!"},
        {"一月以内",
         "忌",
         {{"启用人员1", "1990", "5", "5"}, {"启用人员2", "2030", "1", "1"}},
         "请选择启用人员2的公历生日!"},
        {"一月以内",
         "宜",
         {{"启用人员2", "2023", "2", "30"}},
         "启用人员2的公历生日不是有效的日期，请重新选择!"},
        {"一月以内",
         "宜",
         {{"老公", "abc", "1", "1"}},
         "老公的公历生日不是有效的日期，请重新选择!"},
        {"一月以内",
         "宜",
         {{"老婆", "2000", " ", "1"}},
         "老婆的公历生日不是有效的日期，请重新选择!"},
        {"一月以内",
         "宜",
         {{"启用人员1", "1850", "1", "1"}},
         "启用人员1的公历生日须在" + std::to_string(kFirstBirthYear) + "年至" +
             std::to_string(kLastBirthYear) + "年之间!"},
        {"两天", "宜", {}, "请选择日子的范围!"},
        {"一月以内", "吉", {}, "请选择宜或忌!"},
    };
    for (const Case& c : cases) {
        DaySearchRequest r = Request(c.range, c.choice);
        r.persons = c.persons;
        DaySearchOutcome out;
        EXPECT_NO_THROW(out = SearchDays(r, store_)) << c.notice;
        EXPECT_EQ(out.notice, c.notice);
        EXPECT_EQ(out.text, "");
    }
    // Good input reaches the data file, whose error names it.
    try {
        SearchDays(Request(), store_);
        ADD_FAILURE() << "no error for a missing file";
    } catch (const kelvara::data::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.dll"), std::string::npos) << e.what();
    }
}

// ---------------------------------------------------------------- kelvara-cli search

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

CliRun Cli(const fs::path& program, const std::vector<std::string>& args, const fs::path& scratch) {
    std::string line = "'" + program.string() + "'";
    for (const std::string& a : args) {
        line += " '" + a + "'";
    }
    const fs::path out = scratch / "stdout.txt";
    const fs::path err = scratch / "stderr.txt";
    const int raw =
        std::system((line + " >'" + out.string() + "' 2>'" + err.string() + "'").c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(out), ReadFile(err)};
}

std::string LocalDate(int days_from_today) {
    std::time_t t = std::time(nullptr) + days_from_today * 86400;
    std::tm local{};
    localtime_r(&t, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// A copy of the program beside the fixture, which it reads as its data file.
class SearchCli : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = TestDir();
        fs::create_directories(dir_);
        fs::copy_file(KELVARA_CLI_PATH, dir_ / "kelvara-cli");
        MakeFixture(dir_ / "VeyoBirth.dll");
    }
    void TearDown() override { fs::remove_all(dir_); }
    CliRun Search(std::vector<std::string> args) {
        args.insert(args.begin(), "search");
        return Cli(dir_ / "kelvara-cli", args, dir_);
    }
    fs::path dir_;
};

TEST_F(SearchCli, SameRulesAsTheWindowsAsTsv) {
    const CliRun yi = Search({"开市", "2024-01-01", "2024-01-31", "--born", "1994-06-01"});
    ASSERT_EQ(yi.status, 0) << yi.err;
    EXPECT_EQ(yi.out,
              "date\tweekday\tlunar\ttianshen\tjianchu\tchongsha\trest_or_work\tyi\tnote\n"
              "2024-01-02\t星期二\t农历冬月廿一\t天德黄道日\t执日\t冲龙(丙辰)煞北\t\t开市 祭祀\t\n"
              "2024-01-05\t星期五\t农历冬月廿四\t天牢黑道日\t破日\t冲虎(丙寅)煞南\t\t开市\t\n"
              "2024-01-10\t星期三\t农历冬月廿九\t\t\t冲马(壬午)煞南\t\t开市\t\n");
    EXPECT_EQ(yi.err, "");

    const CliRun ji = Search({"开市", "2024-01-01", "2024-01-31", "--avoid", "--born", "2000-03-01",
                              "--no-sha", "北", "--no-sha", "煞东"});
    ASSERT_EQ(ji.status, 0) << ji.err;
    EXPECT_EQ(ji.out,
              "date\tweekday\tlunar\ttianshen\tjianchu\tchongsha\trest_or_work\tji\tnote\n"
              "2024-01-04\t星期四\t农历冬月廿三\t\t\t冲猪(乙亥)煞东\t\t开市 安葬\t煞东\n"
              "2024-01-06\t星期六\t农历冬月廿五\t\t\t冲兔(丁卯)煞东\t\t诸事不宜\t煞东\n"
              "2024-01-07\t星期日\t农历冬月廿六\t\t\t冲龙(戊辰)煞北\t\t开市 动土\t冲人员1 煞北\n");

    // Nothing found: the empty table, and why on stderr.
    const CliRun none = Search({"开市", "2024-01-06", "2024-01-08"});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out.find('\n'), none.out.size() - 1);
    EXPECT_NE(none.err.find("当天又忌开市或诸事不宜"), std::string::npos) << none.err;
}

TEST_F(SearchCli, BadInputExitsWithTwoAndSaysWhy) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"开市", "2024-01-01", "2024-01-31", "--no-sha", "中"}, "'中' is no direction"},
        {{"开市", "2024-01-01", "2024-01-31", "--born", "1990-2-30"}, "not a valid date"},
        {{"开市", "2024-01-01", "2024-01-31", "--born", LocalDate(0)}, "today or later"},
        {{"开市", "2024-01-01", "2024-01-31", "--born", LocalDate(2)}, "today or later"},
        {{"开市", "2024-01-31", "2024-01-01"}, "is after TO"},
        {{"开市", "2024-01-01",
          Iso(year_month_day{std::chrono::sys_days(kelvara::calendar::kLastDate) +
                             std::chrono::days(1)})},
         "covers " + std::string(kelvara::calendar::kRangeText)},
        {{"开市", "2024-01-01"}, "usage"},
        {{"开市", "2024-01-01", "2024-01-31", "--born"}, "--born needs a value"},
        {{"开市", "2024-01-01", "2024-01-31", "--soon"}, "unknown option '--soon'"},
        // Named in no list of the whole data, though 开市 and 交易 are.
        {{"开业", "2024-01-01", "2024-01-31"}, "that exist: 开市 开市交易 "},
        {{"诸事不宜", "2024-01-01", "2024-01-31"}, "names the activity '诸事不宜'"},
    };
    for (const Case& c : cases) {
        const CliRun r = Search(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.out, "") << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // A data file that is no database is a failure, not bad input.
    std::ofstream(dir_ / "VeyoBirth.dll", std::ios::trunc) << "not a database";
    const CliRun broken = Search({"开市", "2024-01-01", "2024-01-31"});
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.err.find("VeyoBirth.dll"), std::string::npos) << broken.err;
}

// ---------------------------------------------------------------- the generated almanac file

TEST(DaySearchGenerated, RulesHoldOnRealDays) {
    kelvara::data::SetProgramDirectoryForTesting(KELVARA_OUTPUT_DIR);
    const kelvara::data::DayStore store(kelvara::data::BirthConnectionString());
    kelvara::data::SetProgramDirectoryForTesting("");
    DaySearchRequest r;
    r.activity = "交易";
    r.range = kYear;
    r.choice = "宜";
    r.today = Ymd(2026, 12, 12);
    const DaySearchOutcome yi = SearchDays(r, store);
    ASSERT_FALSE(yi.days.empty()) << yi.text;
    for (const FoundDay& d : yi.days) {
        EXPECT_EQ(d.list.rfind("交易", 0), 0u) << d.date;  // the activity first
        EXPECT_GE(d.date, "2026-12-12");
        EXPECT_LE(d.date, "2027-12-11");
        EXPECT_NE(d.date, "2027-02-04") << "立春 2027: 宜交易 but 诸事不宜";
        EXPECT_EQ(d.lunar.rfind("农历", 0), 0u) << d.date;
        EXPECT_TRUE(d.tianshen.ends_with("黄道日") || d.tianshen.ends_with("黑道日")) << d.date;
        EXPECT_EQ(d.jianchu.size(), std::string("成日").size()) << d.date;
        EXPECT_TRUE(ParseCong(d.cong)) << d.cong;
    }
    r.choice = "忌";
    r.range = "3天以内";
    const DaySearchOutcome ji = SearchDays(r, store);
    ASSERT_FALSE(ji.days.empty()) << ji.text;
    EXPECT_EQ(ji.days.front().date, "2026-12-12");  // 诸事不宜
    EXPECT_EQ(ji.days.front().list, "诸事不宜");
}

}  // namespace
