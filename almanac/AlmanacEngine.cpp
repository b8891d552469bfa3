#include "almanac/AlmanacEngine.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "calendar/DateCn.h"
#include "text/DateText.h"
#include "text/Tsv.h"

namespace kelvara::almanac {

using namespace std::chrono;

const std::array<std::string_view, 28> kMansions = {
    "角", "亢", "氐", "房", "心", "尾", "箕", "斗", "牛", "女", "虚", "危", "室", "壁",
    "奎", "娄", "胃", "昴", "毕", "觜", "参", "井", "鬼", "柳", "星", "张", "翼", "轸"};

namespace {

using calendar::kAnimals;
// 建除十二值星: 建 falls on the day whose branch is the month branch.
constexpr std::array<std::string_view, 12> kZhixing = {"建", "除", "满", "平", "定", "执",
                                                       "破", "危", "成", "收", "开", "闭"};
// 十二天神 in their order; 青龙 starts on 子 in the 寅 and 申 months, two branches later for
// each following month pair.
constexpr std::array<std::string_view, 12> kTianshen = {
    "青龙", "明堂", "天刑", "朱雀", "金匮", "天德", "白虎", "玉堂", "天牢", "玄武", "司命", "勾陈"};
constexpr std::array<bool, 12> kTianshenHuangdao = {true,  true, false, false, true, true,
                                                    false, true, false, false, true, false};
// 煞 by day branch: 申子辰 南, 巳酉丑 东, 寅午戌 北, 亥卯未 西 (branch mod 4).
constexpr std::array<std::string_view, 4> kSha = {"南", "东", "北", "西"};

// Anchors of the unbroken cycles: 2000-01-01 is a 戊午 day and a 胃 day.
constexpr sys_days kAnchor = sys_days{year{2000} / January / 1};
constexpr int kAnchorGanzhi = 54;
constexpr int kAnchorMansion = 16;

constexpr sys_days kFirstDay = sys_days{calendar::kFirstDate};
constexpr sys_days kLastDay = sys_days{calendar::kLastDate};

int Mod(long long value, int modulus) {
    const auto r = static_cast<int>(value % modulus);
    return r < 0 ? r + modulus : r;
}

sys_days CheckedDay(year_month_day date) {
    if (!date.ok()) {
        throw std::out_of_range("invalid date");
    }
    const sys_days day{date};
    if (day < kFirstDay || day > kLastDay) {
        throw std::out_of_range("date outside " + std::string(calendar::kRangeText) + ": " +
                                text::FormatIsoDate(date));
    }
    return day;
}

// ---- TSV reading ----

// Lines of a TSV text without the header; checks the header. Each row with its line number.
struct Row {
    int line;
    std::vector<std::string_view> cells;
};

std::vector<Row> ReadTsv(std::string_view text, std::string_view header, std::string_view source) {
    const auto fail = [&](int line, const std::string& what) {
        throw TableError(std::string(source) + ":" + std::to_string(line) + ": " + what);
    };
    std::vector<std::string_view> lines = text::SplitFields(text, '\n');
    if (!lines.empty() && lines.back().empty()) {
        lines.pop_back();  // the final newline
    }
    if (lines.empty()) {
        fail(1, "empty table");
    }
    if (lines[0] != header) {
        fail(1, "header is not \"" + std::string(header) + "\"");
    }
    const std::size_t columns = text::SplitFields(header).size();
    std::vector<Row> rows;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const int line = static_cast<int>(i) + 1;
        auto cells = text::SplitFields(lines[i]);
        if (cells.size() != columns) {
            fail(line, "expected " + std::to_string(columns) + " columns, found " +
                           std::to_string(cells.size()));
        }
        for (auto cell : cells) {
            if (cell.empty() || cell.front() == ' ' || cell.back() == ' ' ||
                cell.find("  ") != std::string_view::npos ||
                cell.find('\r') != std::string_view::npos) {
                fail(line, "empty cell or stray blank in \"" + std::string(cell) + "\"");
            }
        }
        rows.push_back({line, std::move(cells)});
    }
    return rows;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw TableError("cannot read " + path.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        throw TableError("cannot read " + path.string());
    }
    return std::move(text).str();
}

}  // namespace

std::string GanzhiName(int ganzhi) {
    if (ganzhi < 0 || ganzhi >= 60) {
        throw std::out_of_range("ganzhi index " + std::to_string(ganzhi));
    }
    return std::string(kStems[static_cast<std::size_t>(StemOf(ganzhi))]) +
           std::string(kBranches[static_cast<std::size_t>(BranchOf(ganzhi))]);
}

int GanzhiIndex(std::string_view name) {
    for (int i = 0; i < 60; ++i) {
        if (GanzhiName(i) == name) {
            return i;
        }
    }
    return -1;
}

int JieDayOf(int year_number, int month_number) {
    if (year_number < kFirstYear || year_number > kLastYear || month_number < 1 ||
        month_number > 12) {
        throw std::out_of_range("no 节 table for " + std::to_string(year_number) + "-" +
                                std::to_string(month_number));
    }
    return DateCn::JieDay(year_number, month_number);
}

Pillars PillarsOf(year_month_day date) {
    const sys_days day = CheckedDay(date);
    const int y = static_cast<int>(date.year());
    const int m = static_cast<int>(static_cast<unsigned>(date.month()));
    const int d = static_cast<int>(static_cast<unsigned>(date.day()));

    // The Gregorian month m holds the 节 that opens branch m mod 12 (小寒 丑, 立春 寅, ...
    // 大雪 子); before that day the previous branch still rules.
    const bool after_jie = d >= JieDayOf(y, m);
    const int month_branch = Mod(after_jie ? m : m - 1, 12);
    // Before 立春 the day belongs to the previous ganzhi year.
    const int ganzhi_year = (m > 2 || (m == 2 && after_jie)) ? y : y - 1;

    Pillars p;
    p.year = Mod(ganzhi_year - 4, 60);  // 4 CE was a 甲子 year
    // 五虎遁: the 寅 month of a 甲 or 己 year is 丙寅, of 乙 or 庚 戊寅, and so on.
    const int months_from_yin = Mod(month_branch - 2, 12);
    const int month_stem = (StemOf(p.year) % 5 * 2 + 2 + months_from_yin) % 10;
    p.month = GanzhiOf(month_stem, month_branch);
    p.day = Mod(kAnchorGanzhi + (day - kAnchor).count(), 60);
    return p;
}

int MansionOf(year_month_day date) {
    const sys_days day = CheckedDay(date);
    return Mod(kAnchorMansion + (day - kAnchor).count(), 28);
}

FactTables FactTables::Parse(std::string_view day_tsv, std::string_view month_tsv,
                             std::string_view day_source, std::string_view month_source) {
    FactTables tables;

    std::array<bool, 60> seen_day{};
    for (const Row& row : ReadTsv(
             day_tsv, "day_gz\tnayin\ttaishen\tpengzu_gan\tpengzu_zhi\tchong_gz\tchong_animal\tsha",
             day_source)) {
        const auto fail = [&](const std::string& what) {
            throw TableError(std::string(day_source) + ":" + std::to_string(row.line) + ": " +
                             what);
        };
        const auto& c = row.cells;
        const int gz = GanzhiIndex(c[0]);
        if (gz < 0) {
            fail("not a ganzhi: " + std::string(c[0]));
        }
        auto& seen = seen_day[static_cast<std::size_t>(gz)];
        if (seen) {
            fail("second row for " + std::string(c[0]));
        }
        seen = true;
        const int clash_branch = (BranchOf(gz) + 6) % 12;
        const int clash = GanzhiOf((StemOf(gz) + 4) % 10, clash_branch);
        if (c[5] != GanzhiName(clash) || c[6] != kAnimals[static_cast<std::size_t>(clash_branch)]) {
            fail(std::string(c[0]) + " clashes with " + GanzhiName(clash) + ", not " +
                 std::string(c[5]) + std::string(c[6]));
        }
        if (c[7] != kSha[static_cast<std::size_t>(BranchOf(gz) % 4)]) {
            fail("wrong 煞 direction for " + std::string(c[0]));
        }
        tables.days_[static_cast<std::size_t>(gz)] =
            DayFacts{std::string(c[1]), std::string(c[2]), std::string(c[3]), std::string(c[4]),
                     std::string(c[5]), std::string(c[6]), std::string(c[7])};
    }
    for (int gz = 0; gz < 60; ++gz) {
        if (!seen_day[static_cast<std::size_t>(gz)]) {
            throw TableError(std::string(day_source) + ": no row for " + GanzhiName(gz));
        }
    }

    std::array<bool, 720> seen_pair{};
    for (const Row& row : ReadTsv(month_tsv,
                                  "month_branch\tday_gz\tzhixing\ttianshen\ttianshen_type\tjishen\t"
                                  "xiongsha\tyi\tji",
                                  month_source)) {
        const auto fail = [&](const std::string& what) {
            throw TableError(std::string(month_source) + ":" + std::to_string(row.line) + ": " +
                             what);
        };
        const auto& c = row.cells;
        int branch = -1;
        for (std::size_t b = 0; b < kBranches.size(); ++b) {
            if (c[0] == kBranches[b]) {
                branch = static_cast<int>(b);
            }
        }
        const int gz = GanzhiIndex(c[1]);
        if (branch < 0 || gz < 0) {
            fail("not a month branch and day ganzhi: " + std::string(c[0]) + " " +
                 std::string(c[1]));
        }
        const auto index = static_cast<std::size_t>(branch * 60 + gz);
        if (seen_pair[index]) {
            fail("second row for " + std::string(c[0]) + " " + std::string(c[1]));
        }
        seen_pair[index] = true;
        const auto offset = static_cast<std::size_t>((BranchOf(gz) - branch + 12) % 12);
        if (c[2] != kZhixing[offset]) {
            fail("建除 of " + std::string(c[1]) + " in the " + std::string(c[0]) + " month is " +
                 std::string(kZhixing[offset]));
        }
        // 青龙 on 子 in 寅/申 months, on 寅 in 卯/酉, ... : the start moves two branches a month.
        const auto god =
            static_cast<std::size_t>((BranchOf(gz) - 2 * ((branch + 10) % 6) + 24) % 12);
        if (c[3] != kTianshen[god] || c[4] != (kTianshenHuangdao[god] ? "黄道" : "黑道")) {
            fail("天神 of " + std::string(c[1]) + " in the " + std::string(c[0]) + " month is " +
                 std::string(kTianshen[god]));
        }
        tables.month_days_[index] = MonthDayFacts{
            std::string(c[2]), std::string(c[3]), std::string(c[4]), std::string(c[5]),
            std::string(c[6]), std::string(c[7]), std::string(c[8])};
    }
    for (int branch = 0; branch < 12; ++branch) {
        for (int gz = 0; gz < 60; ++gz) {
            if (!seen_pair[static_cast<std::size_t>(branch * 60 + gz)]) {
                throw TableError(std::string(month_source) + ": no row for " +
                                 std::string(kBranches[static_cast<std::size_t>(branch)]) + " " +
                                 GanzhiName(gz));
            }
        }
    }
    return tables;
}

FactTables FactTables::Load(const std::filesystem::path& directory) {
    const auto day_path = directory / "day-tables.tsv";
    const auto month_path = directory / "month-tables.tsv";
    return Parse(ReadFile(day_path), ReadFile(month_path), day_path.string(), month_path.string());
}

DayEntry ComputeDay(const FactTables& tables, year_month_day date) {
    const sys_days day = CheckedDay(date);
    const Pillars p = PillarsOf(date);
    const DayFacts& facts = tables.Day(p.day);
    const MonthDayFacts& month_facts = tables.MonthDay(BranchOf(p.month), p.day);

    const DateCn::LunarCode code = DateCn::LunarDate(date);
    const int lunar_month = std::abs(code / 100);
    const int lunar_day = std::abs(code % 100);
    if (lunar_month < 1 || lunar_month > 12 || lunar_day < 1 || lunar_day > 30) {
        throw std::logic_error("calendar engine gives no lunar date for " +
                               text::FormatIsoDate(date));
    }

    DayEntry e;
    e.gn = text::FormatIsoDate(date);

    e.nn = "农历";
    if (code < 0) {
        e.nn += "闰";
    }
    e.nn += DateCn::kLunarMonthNames[lunar_month];
    e.nn += "月";
    e.nn += DateCn::kLunarDayNames[lunar_day];
    e.nn += " ";
    e.nn += calendar::kWeekdays[weekday{day}.c_encoding()];
    e.nn += " " + month_facts.tianshen + month_facts.tianshen_type + "日 ";
    e.nn += kMansions[static_cast<std::size_t>(MansionOf(date))];
    e.nn += "宿";

    e.suici = GanzhiName(p.year) + "年 " + GanzhiName(p.month) + "月 " + GanzhiName(p.day) + "日";
    e.tszf = facts.taishen;
    e.wuhang = facts.nayin + " " + month_facts.zhixing + "执位";
    e.cong = "冲" + facts.chong_animal + "(" + facts.chong_gz + ")煞" + facts.sha;
    e.pzbj = facts.pengzu_gan + " " + facts.pengzu_zhi;
    e.jsyq = month_facts.jishen;
    e.yi = month_facts.yi;
    e.xsyq = month_facts.xiongsha;
    e.ji = month_facts.ji;
    return e;
}

}  // namespace kelvara::almanac
