/*
 * Derives a day's almanac signs, its twelve hours and a four-pillar reading from tab-separated
 * tables compiled into the program. TheTables builds one shared Tables on first use: it parses and
 * checks each table and throws TableError on a bad header, row or gap, and later calls only read
 * it. The day ganzhi comes from a fixed day count, and the hour ganzhi from the day stem. Solar
 * terms, sorted by instant, drive the pentad, 数九, 三伏, and the year and month pillars. Dates
 * outside the calendar's range raise std::out_of_range.
 */
#include "almanac/DaySigns.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <span>
#include <stdexcept>
#include <vector>

#include "almanac/AlmanacEngine.h"
#include "calendar/CalendarNames.h"
#include "calendar/DateCn.h"
#include "text/DateText.h"

namespace kelvara::almanac {

// The tables compiled into the program (see almanac/CMakeLists.txt).
namespace embedded {
extern const std::string_view kHourTables;
extern const std::string_view kStemTables;
extern const std::string_view kBranchTables;
extern const std::string_view kWuhouTables;
extern const std::string_view kDayTables;
extern const std::string_view kSolarTerms;
}  // namespace embedded

using namespace std::chrono;

namespace {

using calendar::kAnimals;
using calendar::kBranches;
using calendar::kStems;

constexpr std::array<std::string_view, 12> kTianshen = {
    "青龙", "明堂", "天刑", "朱雀", "金匮", "天德", "白虎", "玉堂", "天牢", "玄武", "司命", "勾陈"};
// Runs parallel to kTianshen: entry i tells whether the i-th god makes an hour lucky, and it is
// stored into HourFacts::lucky.
constexpr std::array<bool, 12> kTianshenHuangdao = {true,  true, false, false, true, true,
                                                    false, true, false, false, true, false};
// 煞 by branch: 申子辰 南, 巳酉丑 东, 寅午戌 北, 亥卯未 西 (branch mod 4).
constexpr std::array<std::string_view, 4> kSha = {"南", "东", "北", "西"};
constexpr std::array<std::string_view, 5> kElements = {"金", "木", "水", "火", "土"};
constexpr std::array<std::string_view, 3> kHouNames = {"初候", "二候", "三候"};
constexpr std::array<std::string_view, 9> kNumerals = {"一", "二", "三", "四", "五",
                                                       "六", "七", "八", "九"};
// Indices into DateCn::kSolarTermNames.
constexpr int kLichun = 3;
constexpr int kXiazhi = 12;
constexpr int kLiqiu = 15;
constexpr int kDongzhi = 24;
// The last term before the range: 冬至 of 1899 fell on 22 December.
constexpr sys_days kDongzhi1899 = sys_days{year{1899} / December / 22};
constexpr int kGeng = 6;  // the stem 庚

// Keeps the result in 0..modulus−1 for negative values. For example, Mod(-3, 60) is 57, where %
// alone gives -3.
int Mod(long long value, int modulus) {
    const auto r = static_cast<int>(value % modulus);
    return r < 0 ? r + modulus : r;
}

// The stem of the 子 hour of a day with the given stem (五鼠遁), and so of every hour.
int HourGanzhi(int day_stem, int branch) {
    // For example, a day with stem 1 and branch 0 gives hour stem 1 % 5 * 2 + 0 = 2.
    return GanzhiOf((day_stem % 5 * 2 + branch) % 10, branch);
}

// ---- the tables ----

std::vector<std::string_view> Split(std::string_view line, char separator) {
    // Always returns at least one field. An empty line gives one empty field, and two separators
    // in a row give an empty field between them.
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const auto end = line.find(separator, start);
        // At the last field, end is npos, and npos as the count takes the rest of the line.
        fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return fields;
        }
        start = end + 1;
    }
}

// The rows of a table: comment lines (#) and blank lines skipped, the first other line the
// header (none when `header` lists the columns only for counting them: `has_header` false),
// every row as many cells as the header.
std::vector<std::vector<std::string_view>> Rows(std::string_view text, std::string_view header,
                                                std::string_view source, bool has_header = true) {
    std::vector<std::vector<std::string_view>> rows;
    bool seen_header = !has_header;
    int number = 0;
    // Columns are counted from the expected header, so a table without a header line is still
    // checked for width.
    const std::size_t columns = Split(header, '\t').size();
    // A trailing newline yields a final empty line, which the empty-line test skips.
    for (const std::string_view line : Split(text, '\n')) {
        // number counts every line, skipped ones included, so the positions in errors match the
        // source text.
        ++number;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (!seen_header) {
            if (line != header) {
                throw TableError(std::string(source) + ":" + std::to_string(number) +
                                 ": the header should be " + std::string(header));
            }
            seen_header = true;
            continue;
        }
        auto cells = Split(line, '\t');
        // A table without a header line may end a row with a note.
        if (cells.size() != columns && !(!has_header && cells.size() == columns + 1)) {
            throw TableError(std::string(source) + ":" + std::to_string(number) + ": " +
                             std::to_string(cells.size()) + " cells, not " +
                             std::to_string(columns));
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

// Returns −1 for a name that isn't listed, and callers treat any negative value as bad.
int IndexIn(std::span<const std::string_view> names, std::string_view name) {
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

struct HourFacts {
    std::string tianshen;
    bool lucky = false;
    std::string yi;
    std::string ji;
};

struct StemFacts {
    int element = 0;
    // element indexes kElements.
    std::array<std::string, 5> directions;  // 喜 福 财 阳贵 阴贵
};

struct Term {
    sys_seconds instant;
    sys_days day;  // the calendar's day of the term
    // Index 0 is not used by the tables, which are read from name matches 1 to 24.
    int index;     // 1 小寒 .. 24 冬至
};

struct Tables {
    // 720 = 60 day ganzhi × 12 hour branches. wuhou has 25 rows, so term indices 1..24 are used
    // directly and row 0 stays empty.
    std::array<HourFacts, 720> hour_facts;  // [day ganzhi * 12 + branch]
    std::array<StemFacts, 10> stems;
    std::array<int, 12> branch_elements{};
    std::array<std::string, 12> branch_hours;
    std::array<std::array<std::string, 3>, 25> wuhou;  // [term index][hou]
    std::array<std::string, 60> nayin;
    std::vector<Term> terms;  // in time order

    // A TableError thrown by any loader leaves the object unbuilt and passes out of TheTables.
    Tables() {
        LoadHours();
        LoadStems();
        LoadBranches();
        LoadWuhou();
        LoadNayin();
        LoadTerms();
    }

    void LoadHours() {
        const std::string_view source = "hour-tables.tsv";
        const auto rows = Rows(embedded::kHourTables, "day_gz\thour_gz\ttianshen\tyi\tji", source);
        // seen records coverage, so a repeated row overwrites its cell without counting twice, and
        // the count must reach exactly 720.
        std::array<bool, 720> seen{};
        for (const auto& r : rows) {
            const int day = GanzhiIndex(r[0]);
            const int hour = GanzhiIndex(r[1]);
            const int tianshen = IndexIn(kTianshen, r[2]);
            if (day < 0 || hour < 0 || tianshen < 0 ||
                HourGanzhi(StemOf(day), BranchOf(hour)) != hour || r[3].empty() || r[4].empty()) {
                throw TableError(std::string(source) + ": a bad row for " + std::string(r[0]) +
                                 " " + std::string(r[1]));
            }
            // For example, day ganzhi 54 and hour branch 3 go to cell 54 * 12 + 3 = 651.
            const auto at = static_cast<std::size_t>(day * 12 + BranchOf(hour));
            seen[at] = true;
            hour_facts[at] = {std::string(r[2]),
                              kTianshenHuangdao[static_cast<std::size_t>(tianshen)],
                              std::string(r[3]), std::string(r[4])};
        }
        if (std::count(seen.begin(), seen.end(), true) != 720) {
            throw TableError(std::string(source) + ": not every hour of every day ganzhi");
        }
    }

    void LoadStems() {
        const auto rows =
            Rows(embedded::kStemTables, "stem\telement\txishen\tfushen\tcaishen\tyanggui\tyingui",
                 "stem-tables.tsv");
        // Rows must come in stem order, because row i is checked against kStems[i].
        if (rows.size() != 10) {
            throw TableError("stem-tables.tsv: not ten stems");
        }
        for (std::size_t i = 0; i < 10; ++i) {
            const auto& r = rows[i];
            const int element = IndexIn(kElements, r[1]);
            if (r[0] != kStems[i] || element < 0) {
                throw TableError("stem-tables.tsv: a bad row for " + std::string(kStems[i]));
            }
            stems[i].element = element;
            for (std::size_t d = 0; d < 5; ++d) {
                stems[i].directions[d] = std::string(r[d + 2]);
            }
        }
    }

    void LoadBranches() {
        const auto rows =
            Rows(embedded::kBranchTables, "branch\telement\thours", "branch-tables.tsv");
        if (rows.size() != 12) {
            throw TableError("branch-tables.tsv: not twelve branches");
        }
        for (std::size_t i = 0; i < 12; ++i) {
            const int element = IndexIn(kElements, rows[i][1]);
            if (rows[i][0] != kBranches[i] || element < 0) {
                throw TableError("branch-tables.tsv: a bad row for " + std::string(kBranches[i]));
            }
            branch_elements[i] = element;
            branch_hours[i] = std::string(rows[i][2]);
        }
    }

    void LoadWuhou() {
        const auto rows = Rows(embedded::kWuhouTables, "term\thou\twuhou", "wuhou.tsv");
        std::size_t filled = 0;
        for (const auto& r : rows) {
            int term = 0;
            // The scan keeps the last matching term. A result of 0 means the name is no term, and
            // the row is rejected below.
            for (int t = 1; t <= 24; ++t) {
                term = r[0] == DateCn::kSolarTermNames[t] ? t : term;
            }
            const int hou = IndexIn(kHouNames, r[1]);
            if (term == 0 || hou < 0 || r[2].empty()) {
                throw TableError("wuhou.tsv: a bad row for " + std::string(r[0]));
            }
            auto& cell = wuhou[static_cast<std::size_t>(term)][static_cast<std::size_t>(hou)];
            // Only newly filled cells are counted, so a repeated (term, hou) row replaces the text
            // without counting. Full coverage is 24 terms × 3 pentads = 72.
            filled += cell.empty() ? 1U : 0U;
            cell = std::string(r[2]);
        }
        if (filled != 72) {
            throw TableError("wuhou.tsv: not the 72 pentads");
        }
    }

    void LoadNayin() {
        const auto rows = Rows(embedded::kDayTables,
                               "day_gz\tnayin\ttaishen\tpengzu_gan\tpengzu_zhi\tchong_gz\t"
                               "chong_animal\tsha",
                               "day-tables.tsv");
        // Only the ganzhi and nayin columns are read, but each row must still have all eight
        // cells. All 60 ganzhi must appear.
        for (const auto& r : rows) {
            const int gz = GanzhiIndex(r[0]);
            if (gz < 0) {
                throw TableError("day-tables.tsv: a bad ganzhi " + std::string(r[0]));
            }
            nayin[static_cast<std::size_t>(gz)] = std::string(r[1]);
        }
        for (const auto& n : nayin) {
            if (n.empty()) {
                throw TableError("day-tables.tsv: not every ganzhi");
            }
        }
    }

    void LoadTerms() {
        // date, term, instant (UTC+8) and, where the day is not the instant's, why.
        const auto rows =
            Rows(embedded::kSolarTerms, "date\tterm\tinstant", "solar-terms.tsv", false);
        for (const auto& r : rows) {
            int index = 0;
            for (int t = 1; t <= 24; ++t) {
                index = r[1] == DateCn::kSolarTermNames[t] ? t : index;
            }
            const auto day = text::ParseDateText(r[0]);
            const auto instant_day = text::ParseDateText(r[2].substr(0, 10));
            // The instant must be 19 characters: a date, one separator, then hh:mm:ss. The
            // separator after the date and the colons' neighbours are checked only by position.
            const std::string_view clock = r[2].size() == 19 ? r[2].substr(11) : "";
            if (index == 0 || !day || !instant_day || clock.size() != 8 || clock[2] != ':' ||
                clock[5] != ':') {
                throw TableError("solar-terms.tsv: a bad row for " + std::string(r[0]));
            }
            const auto number = [&](std::size_t at) {
                return (clock[at] - '0') * 10 + (clock[at + 1] - '0');
            };
            // For example, a clock of 08:30:05 adds 8 hours, 30 minutes and 5 seconds to the
            // instant's day.
            terms.push_back({sys_days{*instant_day} + hours{number(0)} + minutes{number(3)} +
                                 seconds{number(6)},
                             sys_days{*day}, index});
        }
        // Sorted by instant because TermOnOrBefore, TermDay and BaziOf binary-search this vector.
        std::sort(terms.begin(), terms.end(),
                  [](const Term& a, const Term& b) { return a.instant < b.instant; });
    }
};

// The function-local static is built once, on the first call, and the language makes its
// initialization thread-safe. If the constructor throws, the object stays unbuilt and the next
// call tries again.
const Tables& TheTables() {
    static const Tables tables;
    return tables;
}

sys_days CheckedDay(year_month_day date) {
    if (!calendar::InRange(date)) {
        // The date is added to the message only when date.ok().
        throw std::out_of_range("date outside " + std::string(calendar::kRangeText) +
                                (date.ok() ? ": " + text::FormatIsoDate(date) : ""));
    }
    return sys_days{date};
}

// Mod keeps days before 2000 in range. For example, the day before 2000-01-01 is offset −1 and
// gives 53.
int DayGanzhi(sys_days day) {
    // 2000-01-01 is a 戊午 day (54).
    return Mod((day - sys_days{year{2000} / January / 1}).count() + 54, 60);
}

// The last term on or before a day (by the calendar's day of each term), as (day, index).
std::pair<sys_days, int> TermOnOrBefore(const Tables& t, sys_days day) {
    // Terms are in time order, and so in order of their days.
    const auto it = std::upper_bound(t.terms.begin(), t.terms.end(), day,
                                     [](sys_days d, const Term& term) { return d < term.day; });
    // A day before the table's first term falls back to 1899's 冬至.
    if (it == t.terms.begin()) {
        return {kDongzhi1899, kDongzhi};
    }
    return {std::prev(it)->day, std::prev(it)->index};
}

// The day of a year's term, by index.
sys_days TermDay(const Tables& t, int year_number, int index) {
    // Starts at the first term whose day is on or after 1 January of the year, and scans at most
    // 24 terms for the index. If the index is not found, it throws std::logic_error.
    const auto it =
        std::lower_bound(t.terms.begin(), t.terms.end(), sys_days{year{year_number} / January / 1},
                         [](const Term& term, sys_days d) { return term.day < d; });
    for (auto i = it; i != t.terms.end() && i - it < 24; ++i) {
        if (i->index == index) {
            return i->day;
        }
    }
    throw std::logic_error("no solar term " + std::to_string(index) + " in " +
                           std::to_string(year_number));
}

// The first day on or after `from` whose stem is 庚.
sys_days FirstGengFrom(sys_days from) {
    // For example, from a day with stem 3, Mod(6 − 3, 10) is 3, so the result is three days later.
    // A day whose stem is already 庚 is returned unchanged.
    return from + days{Mod(kGeng - StemOf(DayGanzhi(from)), 10)};
}

std::string Count(std::string_view name, long long day_index) {
    // day_index is zero-based, so Count("初伏", 0) gives 初伏第1天.
    return std::string(name) + "第" + std::to_string(day_index + 1) + "天";
}

std::string Shujiu(const Tables& t, sys_days day) {
    const int y = static_cast<int>(year_month_day{day}.year());
    // Counting starts at the latest 冬至 on or before the day: this year's if it has come, else last
    // year's, or 1899's when last year is before the table. The 81 days from it form nine groups
    // of nine. For example, n = 20 gives 三九第3天.
    sys_days start = y - 1 < calendar::kFirstYear ? kDongzhi1899 : TermDay(t, y - 1, kDongzhi);
    // After kLastYear, this year's 冬至 is not looked up, and only last year's is used.
    if (y <= calendar::kLastYear) {
        const sys_days this_year = TermDay(t, y, kDongzhi);
        start = this_year <= day ? this_year : start;
    }
    const long long n = (day - start).count();
    if (n < 0 || n >= 81) {
        return {};
    }
    return Count(std::string(kNumerals[static_cast<std::size_t>(n / 9)]) + "九", n % 9);
}

// 初伏 begins on the third 庚 day from 夏至, 中伏 on the fourth, 末伏 on the first 庚 day from
// 立秋; 初伏 and 末伏 last ten days, 中伏 until 末伏.
std::string Sanfu(const Tables& t, sys_days day) {
    const int y = static_cast<int>(year_month_day{day}.year());
    // Adding 20 days to the first 庚 day reaches the third, because 庚 days repeat every ten. 中伏
    // then starts ten days later, on the fourth.
    const sys_days chufu = FirstGengFrom(TermDay(t, y, kXiazhi)) + days{20};
    const sys_days zhongfu = chufu + days{10};
    const sys_days mofu = FirstGengFrom(TermDay(t, y, kLiqiu));
    // For example, a day at chufu + 12 that is before mofu falls in 中伏, as 中伏第3天.
    if (day < chufu || day >= mofu + days{10}) {
        return {};
    }
    if (day < zhongfu) {
        return Count("初伏", (day - chufu).count());
    }
    if (day < mofu) {
        return Count("中伏", (day - zhongfu).count());
    }
    return Count("末伏", (day - mofu).count());
}

std::string Chong(int ganzhi) {
    // The clashing branch is six away and its stem four on. For example, stem 0 and branch 0 give
    // stem 4 and branch 6, and the text shows kAnimals[6] with that ganzhi's name.
    const int branch = (BranchOf(ganzhi) + 6) % 12;
    const int clash = GanzhiOf((StemOf(ganzhi) + 4) % 10, branch);
    return "冲" + std::string(kAnimals[static_cast<std::size_t>(branch)]) + "(" +
           GanzhiName(clash) + ")";
}

}  // namespace

int HourBranchOf(int hour) {
    if (hour < 0 || hour > 23) {
        throw std::out_of_range("hour outside 0..23: " + std::to_string(hour));
    }
    // Each branch spans two clock hours that start at an odd hour: 23 and 0 give 0, 1 and 2 give
    // 1, and 21 and 22 give 11.
    return (hour + 1) / 2 % 12;
}

std::array<HourRow, 12> HoursOf(year_month_day date) {
    const Tables& t = TheTables();
    const int day = DayGanzhi(CheckedDay(date));
    std::array<HourRow, 12> rows;
    // There is one row per branch, starting at 子. The god, luck, 宜 and 忌 come from the hour table
    // at day * 12 + b. The hour's ganzhi and clash are computed, and the 煞 direction is taken from
    // b % 4.
    for (std::size_t b = 0; b < 12; ++b) {
        const int gz = HourGanzhi(StemOf(day), static_cast<int>(b));
        const HourFacts& facts = t.hour_facts[static_cast<std::size_t>(day) * 12 + b];
        rows[b] = {std::string(kBranches[b]),
                   t.branch_hours[b],
                   GanzhiName(gz),
                   facts.tianshen,
                   facts.lucky,
                   Chong(gz),
                   "煞" + std::string(kSha[b % 4]),
                   facts.yi,
                   facts.ji};
    }
    return rows;
}

std::string LuckyHoursText(year_month_day date) {
    std::string text;
    for (const HourRow& row : HoursOf(date)) {
        if (row.lucky) {
            // The lucky hours' names are joined by blanks, and the text is empty when no hour is
            // lucky.
            text += (text.empty() ? "" : " ") + row.hour;
        }
    }
    return text;
}

DaySigns SignsOf(year_month_day date) {
    const Tables& t = TheTables();
    const sys_days day = CheckedDay(date);
    // The five direction gods depend only on the day's stem.
    const StemFacts& stem = t.stems[static_cast<std::size_t>(StemOf(DayGanzhi(day)))];
    DaySigns signs;
    signs.xishen = stem.directions[0];
    signs.fushen = stem.directions[1];
    signs.caishen = stem.directions[2];
    signs.yanggui = stem.directions[3];
    signs.yingui = stem.directions[4];
    const auto [term_day, term] = TermOnOrBefore(t, day);
    // The pentad advances every five days after the latest term and stops at 2. For example, 11
    // days after the term gives 11 / 5 = 2, and 16 days gives 3, which is capped at 2.
    const auto hou = static_cast<std::size_t>(std::min<long long>((day - term_day).count() / 5, 2));
    signs.hou = std::string(DateCn::kSolarTermNames[term]) + std::string(kHouNames[hou]);
    signs.wuhou = t.wuhou[static_cast<std::size_t>(term)][hou];
    signs.shujiu = Shujiu(t, day);
    signs.sanfu = Sanfu(t, day);
    return signs;
}

Bazi BaziOf(year_month_day date, int hour, int minute) {
    const Tables& t = TheTables();
    const sys_days day = CheckedDay(date);
    if (minute < 0 || minute > 59) {
        throw std::out_of_range("minute outside 0..59: " + std::to_string(minute));
    }
    const int hour_branch = HourBranchOf(hour);
    // The instant uses the clock given by the caller and the same day count as the term instants.
    const sys_seconds at = day + hours{hour} + minutes{minute};

    // The last 节 and the last 立春 at or before the instant. Before the first 节 of the table
    // (1900-01-06) it is still the 子 month of the year 1899.
    const auto next = std::upper_bound(
        t.terms.begin(), t.terms.end(), at,
        [](sys_seconds instant, const Term& term) { return instant < term.instant; });
    // Walking back from next, the first odd-indexed term sets the month branch; for example, index
    // 3 gives 4 / 2 = 2, and index 23 gives 12 % 12 = 0. The walk stops at the first 立春, whose
    // day's year becomes the pillar year.
    int month_branch = -1;
    int year_number = calendar::kFirstYear - 1;
    for (auto it = next; it != t.terms.begin();) {
        --it;
        if (month_branch < 0 && it->index % 2 == 1) {
            month_branch = (it->index + 1) / 2 % 12;
        }
        if (it->index == kLichun) {
            year_number = static_cast<int>(year_month_day{floor<days>(it->instant)}.year());
            break;
        }
    }
    month_branch = std::max(month_branch, 0);

    Bazi bazi;
    const int year_gz = Mod(year_number - 4, 60);               // 1984 was a 甲子 year
    const int tiger_stem = (StemOf(year_gz) % 5 * 2 + 2) % 10;  // 五虎遁: the stem of 寅
    // The month stem counts on from the 寅 month's stem by the months after 寅. For example, tiger
    // stem 2 with month branch 0 gives (2 + Mod(−2, 12)) % 10 = 2.
    const int month_gz = GanzhiOf((tiger_stem + Mod(month_branch - 2, 12)) % 10, month_branch);
    const int day_gz = DayGanzhi(day);
    // 23:00..23:59 is the next day's 子 hour.
    const int hour_day_stem = (StemOf(day_gz) + (hour == 23 ? 1 : 0)) % 10;
    // Only the stem moves to the next day for hour 23. Its branch is still 子, from HourBranchOf.
    const int hour_gz = HourGanzhi(hour_day_stem, hour_branch);

    const std::array<int, 4> pillars = {year_gz, month_gz, day_gz, hour_gz};
    // Each pillar adds one count for its stem's element and one for its branch's element, so the
    // five counts always sum to 8.
    for (std::size_t i = 0; i < 4; ++i) {
        bazi.pillars[i] = GanzhiName(pillars[i]);
        bazi.nayin[i] = t.nayin[static_cast<std::size_t>(pillars[i])];
        ++bazi.elements[static_cast<std::size_t>(
            t.stems[static_cast<std::size_t>(StemOf(pillars[i]))].element)];
        ++bazi.elements[static_cast<std::size_t>(
            t.branch_elements[static_cast<std::size_t>(BranchOf(pillars[i]))])];
    }
    bazi.animal = std::string(kAnimals[static_cast<std::size_t>(BranchOf(year_gz))]);

    // Looks at up to four terms around the instant, at most two before next, for a 节 within two
    // minutes of it. A match records its name, date and clock, and a later match replaces an
    // earlier one.
    const auto near_from = next - std::min<std::ptrdiff_t>(next - t.terms.begin(), 2);
    for (auto it = near_from; it != t.terms.end() && it - near_from < 4; ++it) {
        const Term& term = *it;
        if (term.index % 2 == 1 && abs(term.instant - at) <= minutes{2}) {
            const auto d = year_month_day{floor<days>(term.instant)};
            const hh_mm_ss<seconds> clock{term.instant - floor<days>(term.instant)};
            // " hh:mm:ss" takes 9 characters plus the terminator, which fits in 16.
            char text[16];
            std::snprintf(text, sizeof text, " %02d:%02d:%02d",
                          static_cast<int>(clock.hours().count()),
                          static_cast<int>(clock.minutes().count()),
                          static_cast<int>(clock.seconds().count()));
            bazi.near_jie = std::string(DateCn::kSolarTermNames[term.index]) + " " +
                            text::FormatIsoDate(d) + text;
        }
    }
    return bazi;
}

std::string ElementsText(const std::array<int, 5>& counts) {
    std::string text;
    for (std::size_t i = 0; i < 5; ++i) {
        // For example, counts {1, 2, 0, 3, 2} give 金1 木2 水0 火3 土2.
        text += (i == 0 ? "" : " ") + std::string(kElements[i]) + std::to_string(counts[i]);
    }
    return text;
}

}  // namespace kelvara::almanac
