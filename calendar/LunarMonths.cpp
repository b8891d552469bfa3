#include "calendar/LunarMonths.h"

#include <cstdlib>
#include <vector>

namespace DateCn {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

struct Month {
    int lunar_year = 0;
    int month = 0;  // negative for a leap month
    sys_days first;
    int length = 0;  // 0 when the month runs past the end of the range
};

struct MonthTable {
    std::vector<Month> months;
    // Index in `months` of the first month of each lunar year from kFirstYear - 1.
    std::vector<std::size_t> year_start;
};

sys_days FirstDay() {
    return sys_days{Date{std::chrono::year{kFirstYear}, std::chrono::January, std::chrono::day{1}}};
}
sys_days LastDay() {
    return sys_days{
        Date{std::chrono::year{kLastYear}, std::chrono::December, std::chrono::day{31}}};
}

// Walks the range month by month: a month of 29 days is followed by a first day on its 30th
// day, so two lookups per month settle its length.
MonthTable BuildTable() {
    MonthTable table;
    const sys_days first = FirstDay();
    const sys_days last = LastDay();
    const LunarCode code0 = LunarDate(Date{first});
    sys_days start = first - days{std::abs(code0 % 100) - 1};
    int month = code0 / 100;
    int lunar_year = kFirstYear - 1;  // 1 January lies in 冬月 or 腊月 of the year before
    table.months.reserve(static_cast<std::size_t>(kLastYear - kFirstYear + 2) * 13);
    table.year_start.push_back(0);
    for (;;) {
        Month m{lunar_year, month, start, 0};
        const sys_days day30 = start + days{29};
        if (day30 > last) {
            table.months.push_back(m);
            break;
        }
        const LunarCode at30 = LunarDate(Date{day30});
        m.length = std::abs(at30 % 100) == 1 ? 29 : 30;
        table.months.push_back(m);
        start += days{m.length};
        if (start > last) {
            break;
        }
        month = LunarDate(Date{start}) / 100;
        if (month == 1) {
            ++lunar_year;
            table.year_start.push_back(table.months.size());
        }
    }
    return table;
}

const MonthTable& Table() {
    static const MonthTable table = BuildTable();
    return table;
}

// The month of a lunar year with that signed number, or nullptr.
const Month* FindMonth(int lunar_year, int signed_month) {
    const MonthTable& t = Table();
    const int index = lunar_year - (kFirstYear - 1);
    if (index < 0 || index >= static_cast<int>(t.year_start.size())) {
        return nullptr;
    }
    const std::size_t end = index + 1 < static_cast<int>(t.year_start.size())
                                ? t.year_start[static_cast<std::size_t>(index) + 1]
                                : t.months.size();
    for (std::size_t i = t.year_start[static_cast<std::size_t>(index)]; i < end; ++i) {
        if (t.months[i].month == signed_month) {
            return &t.months[i];
        }
    }
    return nullptr;
}

}  // namespace

int LeapMonthOf(int lunar_year) {
    for (int m = 1; m <= 12; ++m) {
        if (FindMonth(lunar_year, -m) != nullptr) {
            return m;
        }
    }
    return 0;
}

int LunarMonthLength(int lunar_year, int month, bool leap) {
    const Month* m = FindMonth(lunar_year, leap ? -month : month);
    return m == nullptr ? 0 : m->length;
}

std::optional<Date> SolarDateOfLunar(int lunar_year, int month, bool leap, int day) {
    if (month < 1 || month > 12 || day < 1 || day > 30) {
        return std::nullopt;
    }
    const Month* m = FindMonth(lunar_year, leap ? -month : month);
    if (m == nullptr) {
        return std::nullopt;
    }
    const sys_days date = m->first + days{day - 1};
    if (date < FirstDay() || date > LastDay()) {
        return std::nullopt;
    }
    // A month whose end is past the range has a known length only for days inside it.
    if ((m->length != 0 && day > m->length) || (m->length == 0 && day == 30)) {
        return std::nullopt;
    }
    return Date{date};
}

std::string LunarMonthDayText(int month, bool leap, int day) {
    if (month < 1 || month > 12 || day < 1 || day > 30) {
        return {};
    }
    std::string text = leap ? "闰" : "";
    text += kLunarMonthNames[month];
    text += "月";
    text += kLunarDayNames[day];
    return text;
}

std::string LunarDateText(Date date) {
    const LunarCode code = LunarDate(date);
    if (code == 0) {
        return {};
    }
    return "农历" + LunarMonthDayText(std::abs(code / 100), code < 0, std::abs(code % 100));
}

}  // namespace DateCn
