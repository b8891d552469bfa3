#include "calendar/Holidays.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <unordered_map>

#include "calendar/CalendarNames.h"
#include "text/DateText.h"
#include "text/Trim.h"
#include "text/Tsv.h"
#include "text/Utf8.h"

namespace kelvara::calendar {
namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr std::string_view kNoticeKey = "notice";

// The line's cells, each without blanks at its ends.
std::vector<std::string_view> Cells(std::string_view line) {
    std::vector<std::string_view> cells = text::SplitFields(line);
    for (std::string_view& cell : cells) {
        cell = text::TrimView(cell);
    }
    return cells;
}

bool IsWeekend(year_month_day date) {
    const unsigned weekday = std::chrono::weekday{sys_days{date}}.c_encoding();
    return weekday == 0 || weekday == 6;
}

// A cell as a problem quotes it: at most its first 20 characters, then "…".
std::string Quoted(std::string_view s) {
    constexpr std::size_t kShown = 20;
    std::string quoted = "“";
    std::size_t characters = 0;
    while (!s.empty() && characters < kShown) {
        const std::size_t n = text::Utf8SequenceLength(static_cast<unsigned char>(s.front()));
        quoted.append(s.substr(0, n));
        s.remove_prefix(std::min(n, s.size()));
        ++characters;
    }
    quoted += s.empty() ? "”" : "…”";
    return quoted;
}

}  // namespace

std::string_view KindMark(HolidayKind kind) {
    return kind == HolidayKind::Rest ? kRestMark : kWorkMark;
}

std::string MoreProblemsText(std::size_t count) {
    return "……另有 " + std::to_string(count) + " 行有误";
}

std::string HolidayProblem::Text() const {
    return file + " 第 " + std::to_string(line) + " 行：" + what;
}

HolidayFile ParseHolidayText(std::string_view text, std::string_view file_name,
                             std::size_t listed) {
    HolidayFile result;
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.substr(0, kBom.size()) == kBom) {
        text.remove_prefix(kBom.size());
    }
    // The notice the following day lines belong to.
    struct Notice {
        int year = 0;
        std::string title;
        int line = 0;
        std::size_t days = 0;
    };
    std::optional<Notice> notice;
    int notices = 0;
    // Where each date was met: its line, the notice it came under, its place in result.days.
    struct Seen {
        int line;
        int notice;
        std::size_t index;
    };
    std::unordered_map<std::int64_t, Seen> seen_days;  // by sys_days count
    // Keeps the problems of the first lines, in line order, and counts the others; a problem's
    // text is made only when it is kept, so a file of bad lines costs little more than a good one.
    const auto problem = [&](int line, const auto& what) {
        auto& problems = result.problems;
        if (problems.size() == listed && (listed == 0 || problems.back().line <= line)) {
            ++result.unlisted_problems;
            return;
        }
        auto at = problems.end();
        while (at != problems.begin() && (at - 1)->line > line) {
            --at;
        }
        problems.insert(at, {std::string(file_name), line, what()});
        if (problems.size() > listed) {
            problems.pop_back();
            ++result.unlisted_problems;
        }
    };
    const auto close_notice = [&] {
        if (notice && notice->days == 0) {
            problem(notice->line,
                    [&] { return std::to_string(notice->year) + " 年的通知下没有日期行"; });
        }
    };

    int number = 0;
    while (!text.empty()) {
        ++number;
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::string_view trimmed = text::TrimView(line);
        if (trimmed.empty() || trimmed.front() == '#') {
            continue;
        }
        const std::vector<std::string_view> cells = Cells(line);
        text::Utf8Fault fault = text::Utf8Fault::None;
        for (const std::string_view cell : cells) {
            if (fault == text::Utf8Fault::None) {
                fault = text::NameFault(cell);
            }
        }
        if (fault == text::Utf8Fault::Invisible) {
            problem(number, [] {
                return std::string(
                    "含有不可见的格式字符（零宽字符或双向文字控制符），显示出来会与实际内容不同");
            });
            continue;
        }
        if (fault != text::Utf8Fault::None) {
            problem(number, [&] {
                return std::string("含有无效的文字（不是有效的 UTF-8 文本或含控制字符）");
            });
            continue;
        }
        if (cells.size() != 3) {
            problem(number, [&] {
                return std::string(
                    "应为以制表符分隔的三列（日期、节日名称、休或班，或 "
                    "notice、年份、通知标题），这一行有 " +
                    std::to_string(cells.size()) + " 列");
            });
            continue;
        }
        if (cells[0] == kNoticeKey) {
            const auto year = text::ParseDateText(std::string(cells[1]) + "-1-1");
            if (cells[1].size() != 4 || !year || !InRange(*year)) {
                problem(number, [&] {
                    return std::string("通知的年份 " + Quoted(cells[1]) + " 不是 " +
                                       std::to_string(kFirstYear) + " 至 " +
                                       std::to_string(kLastYear) + " 之间的四位年份");
                });
                continue;
            }
            if (cells[2].empty()) {
                problem(number, [&] { return std::string("缺少通知的标题"); });
                continue;
            }
            close_notice();
            ++notices;
            notice = Notice{static_cast<int>(year->year()), std::string(cells[2]), number, 0};
            continue;
        }
        const auto date = text::ParseDateText(cells[0]);
        if (!date || text::FormatIsoDate(*date) != cells[0]) {
            problem(number, [&] {
                return std::string("日期 " + Quoted(cells[0]) + " 无效，应写作 yyyy-MM-dd");
            });
            continue;
        }
        if (!InRange(*date)) {
            problem(number, [&] {
                return std::string("日期 " + std::string(cells[0]) + " 不在 " +
                                   std::string(kRangeText) + " 之内");
            });
            continue;
        }
        if (cells[1].empty()) {
            problem(number, [&] { return std::string("缺少节日名称"); });
            continue;
        }
        if (cells[2] != kRestMark && cells[2] != kWorkMark) {
            problem(number, [&] {
                return std::string("第三列应为“休”或“班”，而不是 " + Quoted(cells[2]));
            });
            continue;
        }
        const HolidayKind kind = cells[2] == kRestMark ? HolidayKind::Rest : HolidayKind::Work;
        if (!notice) {
            problem(number, [&] {
                return std::string("日期行之前没有 notice 行（notice、年份、通知标题）");
            });
            continue;
        }
        const int year = static_cast<int>(date->year());
        if (std::abs(year - notice->year) > 1) {
            problem(number, [&] {
                return std::string("日期 " + std::string(cells[0]) + " 不属于第 " +
                                   std::to_string(notice->line) + " 行 " +
                                   std::to_string(notice->year) + " 年的通知");
            });
            continue;
        }
        if (kind == HolidayKind::Work && !IsWeekend(*date)) {
            problem(number, [&] {
                return std::string("调休上班日 " + std::string(cells[0]) + " 是" +
                                   std::string(WeekdayName(*date)) + "，应为星期六或星期日");
            });
            continue;
        }
        HolidayDay day{*date, std::string(cells[1]), kind, notice->year, notice->title};
        const auto key = sys_days{*date}.time_since_epoch().count();
        ++notice->days;
        if (const auto seen = seen_days.find(key); seen != seen_days.end()) {
            // A later notice may change a day an earlier one set (2020's longer 春节); one
            // notice naming a day twice is a slip.
            if (seen->second.notice == notices) {
                --notice->days;
                problem(number, [&] {
                    return std::string("日期 " + std::string(cells[0]) + " 已在第 " +
                                       std::to_string(seen->second.line) + " 行出现");
                });
                continue;
            }
            result.days[seen->second.index] = std::move(day);
            seen->second.line = number;
            seen->second.notice = notices;
            continue;
        }
        seen_days.emplace(key, Seen{number, notices, result.days.size()});
        result.days.push_back(std::move(day));
    }
    close_notice();
    return result;
}

void HolidayCalendar::Add(const std::vector<HolidayDay>& days) {
    for (const HolidayDay& d : days) {
        days_.insert_or_assign(sys_days{d.date}, d);
        years_.insert(d.notice_year);
    }
}

const HolidayDay* HolidayCalendar::Find(year_month_day date) const {
    if (days_.empty()) {
        return nullptr;
    }
    const auto it = days_.find(sys_days{date});
    return it == days_.end() ? nullptr : &it->second;
}

std::string HolidayCalendar::Label(year_month_day date) const {
    const HolidayDay* d = Find(date);
    return d == nullptr ? std::string() : d->name + " " + std::string(KindMark(d->kind));
}

std::vector<HolidayDay> HolidayCalendar::DaysOfYear(int year) const {
    using namespace std::chrono;
    std::vector<HolidayDay> result;
    const auto first = days_.lower_bound(sys_days{std::chrono::year{year} / January / 1});
    const auto last = days_.upper_bound(sys_days{std::chrono::year{year} / December / 31});
    for (auto it = first; it != last; ++it) {
        result.push_back(it->second);
    }
    return result;
}

std::string_view HolidayCalendar::RestOrWork(year_month_day date) const {
    if (const HolidayDay* d = Find(date)) {
        return d->kind == HolidayKind::Rest ? kRestDay : kWorkDay;
    }
    if (!KnowsYear(static_cast<int>(date.year()))) {
        return {};
    }
    return IsWeekend(date) ? kRestDay : kWorkDay;
}

}  // namespace kelvara::calendar
