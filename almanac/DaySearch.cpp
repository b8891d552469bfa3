#include "almanac/DaySearch.h"

#include "calendar/DateCn.h"
#include "data/DayStore.h"
#include "text/DateText.h"
#include "text/Trim.h"
#include "text/Utf8.h"

#include <algorithm>

namespace kelvara::almanac {

namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

constexpr std::string_view kLichun = "立春";
constexpr std::array<std::string_view, 4> kShaNames{"东", "南", "西", "北"};

// The character that starts at pos, or an empty view at the end.
std::string_view CharAt(std::string_view s, std::size_t pos) {
    if (pos >= s.size()) {
        return {};
    }
    return s.substr(pos, text::Utf8SequenceLength(static_cast<unsigned char>(s[pos])));
}

// Day of February on which 立春 falls in the year; 4 February outside the calendar's years.
unsigned LichunDay(int y) {
    if (y >= DateCn::kFirstYear && y <= DateCn::kLastYear) {
        int index = 0;
        for (int i = 1; i <= 24; ++i) {
            if (kLichun == DateCn::kSolarTermNames[i]) {
                index = i;
            }
        }
        for (int d = 1; d <= 29; ++d) {
            if (DateCn::SolarTermIndex(y, 2, d) == index) {
                return static_cast<unsigned>(d);
            }
        }
    }
    return 4;
}

std::string WeekdayOf(std::string_view gn) {
    const auto date = text::ParseDateText(gn);
    if (!date) {
        return {};
    }
    return std::string(calendar::WeekdayName(*date));
}

// The lunar date is the first word of the overview ("农历冬月廿四 星期五 …").
std::string LunarOf(std::string_view nn) {
    const std::string_view trimmed = text::TrimView(nn);
    const std::string_view first = trimmed.substr(0, trimmed.find(' '));
    if (first.rfind("农历", 0) != 0) {
        return {};
    }
    return std::string(first);
}

std::string RangeText(const FoundDay& d, std::string_view label) {
    std::string line = d.date;
    for (const std::string* part : {&d.weekday, &d.lunar, &d.cong}) {
        if (!part->empty()) {
            line += ' ';
            line += *part;
        }
    }
    line += ' ';
    line += label;
    line += ':';
    line += d.list;
    return line;
}

}  // namespace

std::string ActivityFromTitle(std::string_view title) {
    std::string text(title);
    constexpr std::string_view kJiri = "吉日";
    for (auto pos = text.find(kJiri); pos != std::string::npos; pos = text.find(kJiri)) {
        text.erase(pos, kJiri.size());
    }
    return text::Trim(text);
}

std::optional<int> ZodiacOfBirth(year_month_day birth) {
    if (!birth.ok()) {
        return std::nullopt;
    }
    int y = static_cast<int>(birth.year());
    if (y < kFirstBirthYear || y > kLastBirthYear) {
        return std::nullopt;
    }
    const unsigned m = static_cast<unsigned>(birth.month());
    const unsigned d = static_cast<unsigned>(birth.day());
    if (m == 1 || (m == 2 && d < LichunDay(y))) {
        --y;  // still the animal of the year before
    }
    return ((y - 4) % 12 + 12) % 12;
}

std::optional<CongSha> ParseCong(std::string_view cong) {
    cong = text::TrimView(cong);
    constexpr std::string_view kCong = "冲";
    constexpr std::string_view kSha = "煞";
    if (cong.rfind(kCong, 0) != 0) {
        return std::nullopt;
    }
    const std::string_view animal = CharAt(cong, kCong.size());
    const auto a = std::find(kZodiacAnimals.begin(), kZodiacAnimals.end(), animal);
    const auto sha_pos = cong.find(kSha);
    if (animal.empty() || a == kZodiacAnimals.end() || sha_pos == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view direction = CharAt(cong, sha_pos + kSha.size());
    const auto s = std::find(kShaNames.begin(), kShaNames.end(), direction);
    if (direction.empty() || s == kShaNames.end()) {
        return std::nullopt;
    }
    return CongSha{static_cast<int>(a - kZodiacAnimals.begin()),
                   static_cast<ShaDirection>(s - kShaNames.begin())};
}

bool ListHasTerm(std::string_view list, std::string_view term) {
    term = text::TrimView(term);
    if (term.empty()) {
        return false;
    }
    std::size_t pos = 0;
    while (pos < list.size()) {
        while (pos < list.size() && static_cast<unsigned char>(list[pos]) <= 32) {
            ++pos;
        }
        std::size_t end = pos;
        while (end < list.size() && static_cast<unsigned char>(list[end]) > 32) {
            ++end;
        }
        if (end > pos && list.substr(pos, end - pos) == term) {
            return true;
        }
        pos = end;
    }
    return false;
}

DaySearchOutcome SearchDays(const DaySearchRequest& request, const data::DayStore& store) {
    DaySearchOutcome outcome;

    const std::string range = text::Trim(request.range);
    const auto r = std::find(kSearchRangeNames.begin(), kSearchRangeNames.end(), range);
    if (r == kSearchRangeNames.end()) {
        outcome.notice = "请选择日子的范围!";
        return outcome;
    }
    const std::string choice = text::Trim(request.choice);
    if (choice != "宜" && choice != "忌") {
        outcome.notice = "请选择宜或忌!";
        return outcome;
    }
    const bool avoid = choice == "忌";

    std::vector<int> animals;
    for (const BirthInput& p : request.persons) {
        const std::string s =
            text::Trim(p.year) + "-" + text::Trim(p.month) + "-" + text::Trim(p.day);
        const auto birth = text::ParseDateText(s);
        if (!birth) {
            outcome.notice = p.person + "的公历生日不是有效的日期，请重新选择!";
            return outcome;
        }
        const auto animal = ZodiacOfBirth(*birth);
        if (!animal) {
            outcome.notice = p.person + "的公历生日须在" + std::to_string(kFirstBirthYear) +
                             "年至" + std::to_string(kLastBirthYear) + "年之间!";
            return outcome;
        }
        animals.push_back(*animal);
    }
    const bool needs_cong =
        !animals.empty() || std::find(request.excluded_sha.begin(), request.excluded_sha.end(),
                                      true) != request.excluded_sha.end();

    const auto days = kSearchRangeDays[static_cast<std::size_t>(r - kSearchRangeNames.begin())];
    const year_month_day first = request.today;
    const year_month_day last{sys_days(first) + std::chrono::days(days)};
    const std::string from = text::FormatIsoDate(first);
    const std::string to = text::FormatIsoDate(last);

    // Days past the calendar's last one have no data: the search stops there and says so.
    const year_month_day searched_last =
        sys_days(last) > sys_days(calendar::kLastDate) ? calendar::kLastDate : last;
    store.Range(first, searched_last, [&](const data::DayRow& row) {
        FoundDay found;
        found.list = text::Trim(avoid ? row.ji : row.yi);
        if (!ListHasTerm(found.list, request.activity)) {
            return;
        }
        found.cong = text::Trim(row.cong);
        if (needs_cong) {
            // A day whose 冲煞 cannot be read is not offered: it may clash.
            const auto cs = ParseCong(found.cong);
            if (!cs || std::find(animals.begin(), animals.end(), cs->animal) != animals.end() ||
                request.excluded_sha[static_cast<std::size_t>(cs->sha)]) {
                return;
            }
        }
        found.date = text::Trim(row.date);
        found.weekday = WeekdayOf(found.date);
        found.lunar = LunarOf(row.overview);
        outcome.days.push_back(std::move(found));
    });

    std::string heading = choice + request.activity + "的日子：" + from + " 至 " + to;
    if (sys_days(last) > sys_days(calendar::kLastDate)) {
        heading += "（数据只到" + text::FormatIsoDate(calendar::kLastDate) + "）";
    }
    if (outcome.days.empty()) {
        outcome.text = heading + "，没有找到符合条件的日子，请选择更长的日子范围再试。";
        return outcome;
    }
    outcome.text = heading + "，共找到 " + std::to_string(outcome.days.size()) + " 天";
    for (const FoundDay& d : outcome.days) {
        outcome.text += '\n';
        outcome.text += RangeText(d, choice);
    }
    return outcome;
}

}  // namespace kelvara::almanac
