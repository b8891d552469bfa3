#pragma once
// Reminders (提醒): what the user is to be reminded of on a given day. One computation for the
// program's notifications and for `kelvara-cli remind`, so that both always agree.
//
// - An anniversary with a reminder of N days (Anniversary::remind) is due N days before each
//   occurrence (on the day itself for 当天); one with kNoReminder never is.
// - With the solar-term switch on, each solar term is due the day before it.
// - With the holiday switch on, the first day of each holiday period (a 休 day whose day before
//   is not a 休 day of the same name) and each adjusted working day (调休上班) are due the day
//   before them.
// Items are in the order: anniversaries (by date, then in the entries' order), solar terms,
// holidays. Qt-free; texts are UTF-8.
#include <string>
#include <vector>

#include "calendar/Anniversary.h"
#include "calendar/Holidays.h"

namespace kelvara::calendar {

struct ReminderOptions {
    bool solar_terms = false;
    bool holidays = false;
    bool operator==(const ReminderOptions&) const = default;
};

inline constexpr std::string_view kSolarTermKind = "节气";
inline constexpr std::string_view kHolidayKind = "节假日";
inline constexpr std::string_view kWorkdayKind = "调休上班";

struct DueReminder {
    // Names the item and the day it reminds of, for remembering what was sent:
    // "anniversary-<token or id>-<yyyy-mm-dd>", "term-<yyyy-mm-dd>", "holiday-<yyyy-mm-dd>".
    std::string key;
    std::string name;   // "妈妈生日", "清明", "春节", "春节调休上班"
    std::string kind;   // 生日, 纪念日, 忌日, 节气, 节假日, 调休上班
    DateCn::Date date;  // the day reminded of
    int days_before = 0;

    // "3天后：妈妈生日"; "今天：妈妈生日", "明天：妈妈生日" for 0 and 1 days.
    std::string Summary() const;
    // "农历八月十五（2027-09-15 星期三）"
    std::string Body() const;
    // "农历八月十五": the lunar date of `date`.
    std::string LunarText() const;
};

// "3天后：妈妈生日"; "今天：…", "明天：…" for 0 and 1 days.
std::string ReminderSummary(int days_before, std::string_view name);

// What is due on `today`. `holidays` may be nullptr (no holiday reminders then).
std::vector<DueReminder> DueReminders(DateCn::Date today,
                                      const std::vector<DateCn::Anniversary>& entries,
                                      const HolidayCalendar* holidays,
                                      const ReminderOptions& options);

// The settings file's reminder switches, read the way Qt's INI settings write them:
// [reminders] solar_terms=true|false, holidays=true|false, at_login=true|false. Keys
// missing count as false. `problem` (when given) receives why the text is damaged
// (a line that is no section, key=value, comment or blank; a value that is not true or false);
// the switches of a damaged text are the defaults.
struct ReminderSettings {
    ReminderOptions options;
    bool at_login = false;
};
ReminderSettings ParseReminderSettings(std::string_view ini_text, std::string* problem);

}  // namespace kelvara::calendar
