#include "calendar/Reminders.h"

#include <chrono>
#include <cstdio>

#include "calendar/CalendarNames.h"
#include "calendar/DateCn.h"
#include "calendar/LunarMonths.h"

namespace kelvara::calendar {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

std::string IsoDate(DateCn::Date date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

bool InCalendar(DateCn::Date date) {
    return InRange(date);
}

std::string_view Trim(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

}  // namespace

std::string ReminderSummary(int days_before, std::string_view name) {
    std::string text = days_before == 0   ? "今天"
                       : days_before == 1 ? "明天"
                                          : std::to_string(days_before) + "天后";
    text += "：";
    text += name;
    return text;
}

std::string DueReminder::Summary() const {
    return ReminderSummary(days_before, name);
}

std::string DueReminder::LunarText() const {
    return DateCn::LunarDateText(date);
}

std::string DueReminder::Body() const {
    return LunarText() + "（" + IsoDate(date) + " " + std::string(WeekdayName(date)) + "）";
}

std::vector<DueReminder> DueReminders(DateCn::Date today,
                                      const std::vector<DateCn::Anniversary>& entries,
                                      const HolidayCalendar* holidays,
                                      const ReminderOptions& options) {
    std::vector<DueReminder> due;
    if (!InCalendar(today)) {
        return due;
    }
    // Every anniversary's occurrence within the longest reminder, then those whose reminder
    // falls on today.
    for (const DateCn::DatedEntry& d : DateCn::ComingAnniversaries(entries, today, 7)) {
        const DateCn::Anniversary& e = *d.entry;
        const auto before = (sys_days{d.date} - sys_days{today}).count();
        if (e.remind == DateCn::kNoReminder || e.remind != before) {
            continue;
        }
        due.push_back({"anniversary-" + (e.token.empty() ? std::to_string(e.id) : e.token) + "-" +
                           IsoDate(d.date),
                       e.name, std::string(DateCn::KindName(e.kind)), d.date, e.remind});
    }
    const DateCn::Date tomorrow{sys_days{today} + days{1}};
    if (!InCalendar(tomorrow)) {
        return due;
    }
    if (options.solar_terms) {
        if (const std::string term = DateCn::SolarTermName(tomorrow); !term.empty()) {
            due.push_back(
                {"term-" + IsoDate(tomorrow), term, std::string(kSolarTermKind), tomorrow, 1});
        }
    }
    if (options.holidays && holidays != nullptr) {
        if (const HolidayDay* day = holidays->Find(tomorrow)) {
            if (day->kind == HolidayKind::Work) {
                due.push_back({"holiday-" + IsoDate(tomorrow), day->name + "调休上班",
                               std::string(kWorkdayKind), tomorrow, 1});
            } else {
                const HolidayDay* before = holidays->Find(today);
                const bool first = before == nullptr || before->kind != HolidayKind::Rest ||
                                   before->name != day->name;
                if (first) {
                    due.push_back({"holiday-" + IsoDate(tomorrow), day->name,
                                   std::string(kHolidayKind), tomorrow, 1});
                }
            }
        }
    }
    return due;
}

ReminderSettings ParseReminderSettings(std::string_view text, std::string* problem) {
    ReminderSettings settings;
    std::string section;
    int line_number = 0;
    const auto fail = [&](const std::string& why) {
        if (problem != nullptr) {
            *problem = "第 " + std::to_string(line_number) + " 行：" + why;
        }
        return ReminderSettings{};
    };
    while (!text.empty()) {
        ++line_number;
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            if (line.back() != ']') {
                return fail("缺少 ]");
            }
            section = std::string(Trim(line.substr(1, line.size() - 2)));
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || Trim(line.substr(0, equals)).empty()) {
            return fail("不是“键=值”");
        }
        if (section != "reminders") {
            continue;
        }
        const std::string_view key = Trim(line.substr(0, equals));
        const std::string_view value = Trim(line.substr(equals + 1));
        bool* target = key == "solar_terms" ? &settings.options.solar_terms
                       : key == "holidays"  ? &settings.options.holidays
                       : key == "at_login"  ? &settings.at_login
                                            : nullptr;
        if (target == nullptr) {
            continue;
        }
        if (value != "true" && value != "false") {
            return fail(std::string(key) + " 的值应为 true 或 false");
        }
        *target = value == "true";
    }
    return settings;
}

}  // namespace kelvara::calendar
