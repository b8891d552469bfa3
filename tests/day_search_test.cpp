// The day search: zodiac by 立春, 冲煞 reading, whole-term matching, and whole searches over a
// small database whose answers are known, plus one over the generated almanac file.
#include "almanac/DaySearch.h"
#include "data/ConnectionStrings.h"
#include "data/DataError.h"
#include "data/DayStore.h"
#include "text/DateText.h"
#include "tools/DataFileWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace kelvara::almanac;
using std::chrono::year_month_day;
namespace fs = std::filesystem;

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
        {Ymd(2021, 2, 2), "鼠"},                               // 立春 2021 fell on 3 February
        {Ymd(2021, 2, 3), "牛"},     {Ymd(2024, 2, 3), "兔"},  // 立春 2024: 4 February
        {Ymd(2024, 2, 4), "龙"},     {Ymd(2024, 1, 31), "兔"},  {Ymd(1984, 12, 31), "鼠"},
        {Ymd(1900, 2, 3), "猪"},     {Ymd(1900, 2, 4), "鼠"},  // 立春 1900: 4 February
        {Ymd(2050, 12, 31), "马"},   {Ymd(2100, 12, 31), "猴"}, {Ymd(2051, 3, 1), "羊"},
        {Ymd(1899, 12, 31), "none"}, {Ymd(2101, 1, 1), "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Animal(c.birth), c.animal)
            << static_cast<int>(c.birth.year()) << "-" << static_cast<unsigned>(c.birth.month())
            << "-" << static_cast<unsigned>(c.birth.day());
    }
}

TEST(DaySearch, ReadsCongAndTerms) {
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
}

// A fixture database with a few days around 1 January 2024.
class DaySearchDb : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("kelvara_day_search_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        file_ = (dir_ / "VeyoBirth.dll").string();
        // A few days with content; every other day of the year has empty texts.
        const std::map<std::string, kelvara::data::DayRow> rows = {
            {"2024-01-01",
             {"", "农历冬月二十 星期一 金匮黄道日 翼宿", "", "", "", "冲狗(壬戌)煞南", "", "",
              "开市 交易", "", "嫁娶"}},
            {"2024-01-02",
             {"", "农历冬月廿一 星期二", "", "", "", "冲龙(丙辰)煞北", "", "", "祭祀 开市", "",
              "无"}},
            {"2024-01-03",
             {"", "农历冬月廿二 星期三", "", "", "", "冲鼠(甲子)煞北", "", "", "开市交易", "",
              "无"}},
            {"2024-01-04",
             {"", "农历冬月廿三 星期四", "", "", "", "冲猪(乙亥)煞东", "", "", "祭祀", "",
              "开市 安葬"}},
            {"2024-01-05",
             {"", "农历冬月廿四 星期五", "", "", "", "冲虎(丙寅)煞南", "", "", "开市", "", "无"}},
            {"2024-01-10",
             {"", "农历冬月廿九 星期三", "", "", "", "冲马(壬午)煞南", "", "", "开市", "", "无"}},
            {"2024-02-05",
             {"", "农历腊月廿六 星期一", "", "", "", "冲兔(丁卯)煞东", "", "", "开市", "", "无"}},
        };
        kelvara::tools::WriteDayFile(
            file_, Ymd(2024, 1, 1), Ymd(2024, 12, 31), [&](std::chrono::year_month_day d) {
                const auto row = rows.find(kelvara::text::FormatIsoDate(d));
                return row != rows.end() ? row->second : kelvara::data::DayRow{};
            });
        query_ = kelvara::data::DayStore("Provider=SQLite;Data Source=" + file_ +
                                         ";Persist Security Info=True");
    }
    void TearDown() override { fs::remove_all(dir_); }

    DaySearchRequest Request(const char* range = "一月以内", const char* choice = "宜") const {
        DaySearchRequest r;
        r.activity = "开市";
        r.range = range;
        r.choice = choice;
        r.today = Ymd(2024, 1, 1);
        return r;
    }

    std::vector<std::string> Dates(const DaySearchRequest& r) {
        const DaySearchOutcome out = SearchDays(r, query_);
        EXPECT_EQ(out.notice, "");
        std::vector<std::string> dates;
        for (const FoundDay& d : out.days) {
            dates.push_back(d.date);
        }
        return dates;
    }

    fs::path dir_;
    std::string file_;
    kelvara::data::DayStore query_;
};

using DateList = std::vector<std::string>;

TEST_F(DaySearchDb, FiltersByRangeChoicePersonsAndSha) {
    EXPECT_EQ(Dates(Request()), (DateList{"2024-01-01", "2024-01-02", "2024-01-05", "2024-01-10"}));
    EXPECT_EQ(Dates(Request("3天以内")), (DateList{"2024-01-01", "2024-01-02"}));
    EXPECT_EQ(Dates(Request("一年以年")),
              (DateList{"2024-01-01", "2024-01-02", "2024-01-05", "2024-01-10", "2024-02-05"}));
    EXPECT_EQ(Dates(Request("一月以内", "忌")), (DateList{"2024-01-04"}));

    DaySearchRequest dog = Request();  // born 1994, the year of the dog: 1 January clashes
    dog.persons.push_back({"启用人员1", "1994", "6", "1"});
    EXPECT_EQ(Dates(dog), (DateList{"2024-01-02", "2024-01-05", "2024-01-10"}));

    // Born before 立春 2000 (4 February): still the rabbit of 1999, no clash in January.
    DaySearchRequest rabbit = Request();
    rabbit.persons.push_back({"启用人员2", "2000", "01", "15"});
    EXPECT_EQ(Dates(rabbit), Dates(Request()));
    // After it: the dragon, which 2 January clashes with; two persons drop both days.
    DaySearchRequest two = Request();
    two.persons.push_back({"老公", "2000", "3", "1"});
    two.persons.push_back({"老婆", "1994", "6", "1"});
    EXPECT_EQ(Dates(two), (DateList{"2024-01-05", "2024-01-10"}));

    DaySearchRequest south = Request();
    south.excluded_sha[static_cast<std::size_t>(ShaDirection::South)] = true;
    EXPECT_EQ(Dates(south), (DateList{"2024-01-02"}));
}

TEST_F(DaySearchDb, FormatsHeadingAndOneLinePerDay) {
    const DaySearchOutcome out = SearchDays(Request("3天以内"), query_);
    EXPECT_EQ(out.text,
              "宜开市的日子：2024-01-01 至 2024-01-03，共找到 2 天\n"
              "2024-01-01 星期一 农历冬月二十 冲狗(壬戌)煞南 宜:开市 交易\n"
              "2024-01-02 星期二 农历冬月廿一 冲龙(丙辰)煞北 宜:祭祀 开市");

    DaySearchRequest none = Request("3天以内", "忌");
    const DaySearchOutcome empty = SearchDays(none, query_);
    EXPECT_TRUE(empty.days.empty());
    EXPECT_EQ(empty.text,
              "忌开市的日子：2024-01-01 至 2024-01-03，没有找到符合条件的日子，请选择更长的日子"
              "范围再试。");

    // A range past the last day of the calendar is searched to that day and says so.
    const std::string late_file = (dir_ / "late.dll").string();
    kelvara::data::DayRow last_day;
    last_day.overview = "农历腊月初一 星期五";
    last_day.cong = "冲虎(壬寅)煞南";
    last_day.yi = "开市";
    kelvara::tools::WriteDayFile(
        late_file, Ymd(2100, 12, 1), Ymd(2100, 12, 31), [&](std::chrono::year_month_day d) {
            return d == Ymd(2100, 12, 31) ? last_day : kelvara::data::DayRow{};
        });
    DaySearchRequest late = Request();
    late.today = Ymd(2100, 12, 30);
    EXPECT_EQ(
        SearchDays(late, kelvara::data::DayStore("Provider=SQLite;Data Source=" + late_file)).text,
        "宜开市的日子：2100-12-30 至 2101-01-28（数据只到2100-12-31），共找到 1 天\n"
        "2100-12-31 星期五 农历腊月初一 冲虎(壬寅)煞南 宜:开市");
}

TEST_F(DaySearchDb, RefusesBadInputBeforeQuerying) {
    // The query points at a missing file: any statement would throw.
    query_ =
        kelvara::data::DayStore("Provider=SQLite;Data Source=" + (dir_ / "missing.dll").string());
    struct Case {
        const char* range;
        const char* choice;
        BirthInput person;
        const char* notice;
    };
    const Case cases[] = {
        {"一月以内",
         "宜",
         {"启用人员2", "2023", "2", "30"},
         "启用人员2的公历生日不是有效的日期，请重新选择!"},
        {"一月以内", "宜", {"老公", "abc", "1", "1"}, "老公的公历生日不是有效的日期，请重新选择!"},
        {"一月以内", "宜", {"老婆", "2000", " ", "1"}, "老婆的公历生日不是有效的日期，请重新选择!"},
        {"一月以内",
         "宜",
         {"启用人员1", "1850", "1", "1"},
         "启用人员1的公历生日须在1900年至2100年之间!"},
        {"两天", "宜", {}, "请选择日子的范围!"},
        {"一月以内", "吉", {}, "请选择宜或忌!"},
    };
    for (const Case& c : cases) {
        DaySearchRequest r = Request(c.range, c.choice);
        if (!c.person.person.empty()) {
            r.persons.push_back({"启用人员1", "1990", "5", "5"});
            r.persons.push_back(c.person);
        }
        DaySearchOutcome out;
        EXPECT_NO_THROW(out = SearchDays(r, query_)) << c.notice;
        EXPECT_EQ(out.notice, c.notice);
        EXPECT_EQ(out.text, "");
    }
    // Good input reaches the data file, whose error names it.
    try {
        SearchDays(Request(), query_);
        ADD_FAILURE() << "no error for a missing file";
    } catch (const kelvara::data::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.dll"), std::string::npos) << e.what();
    }
}

TEST(DaySearchGenerated, FindsRealDaysForKaishi) {
    kelvara::data::SetProgramDirectoryForTesting(KELVARA_OUTPUT_DIR);
    const kelvara::data::DayStore query(kelvara::data::BirthConnectionString());
    kelvara::data::SetProgramDirectoryForTesting("");
    DaySearchRequest r;
    r.activity = "开市";
    r.range = "一月以内";
    r.choice = "宜";
    r.today = Ymd(2026, 12, 12);
    const DaySearchOutcome out = SearchDays(r, query);
    ASSERT_FALSE(out.days.empty()) << out.text;
    for (const FoundDay& d : out.days) {
        EXPECT_TRUE(ListHasTerm(d.list, "开市")) << d.date;
        EXPECT_GE(d.date, "2026-12-12");
        EXPECT_LE(d.date, "2027-01-10");
        EXPECT_EQ(d.lunar.rfind("农历", 0), 0u) << d.date;
        EXPECT_TRUE(ParseCong(d.cong)) << d.cong;
    }
}

}  // namespace
