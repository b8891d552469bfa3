#include "calendar/IcsExport.h"

#include <libical/ical.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <stdexcept>

#include "calendar/LunarMonths.h"
#include "calendar/Reminders.h"

namespace DateCn {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

struct Writer {
    icalcomponent* calendar;
    icaltimetype stamp;
    icalcomponent* Add(const std::string& uid, Date date, const std::string& summary,
                       const std::string& description, const char* category) const;
};

icaltimetype DateValue(Date date) {
    icaltimetype t = icaltime_null_date();
    t.year = static_cast<int>(date.year());
    t.month = static_cast<int>(static_cast<unsigned>(date.month()));
    t.day = static_cast<int>(static_cast<unsigned>(date.day()));
    return t;
}

icalcomponent* Writer::Add(const std::string& uid, Date date, const std::string& summary,
                           const std::string& description, const char* category) const {
    icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(event, icalproperty_new_uid(uid.c_str()));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(event, icalproperty_new_dtstart(DateValue(date)));
    icalcomponent_add_property(event,
                               icalproperty_new_dtend(DateValue(Date{sys_days{date} + days{1}})));
    icalcomponent_add_property(event, icalproperty_new_summary(summary.c_str()));
    if (!description.empty()) {
        icalcomponent_add_property(event, icalproperty_new_description(description.c_str()));
    }
    icalcomponent_add_property(event, icalproperty_new_categories(category));
    icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    icalcomponent_add_component(calendar, event);
    return event;
}

// The entry's reminder as an alarm at 09:00: on the day for 当天 (PT9H after the all-day
// start), N days before as -P{N-1}DT15H.
void AddAlarm(icalcomponent* event, int remind, const std::string& text) {
    icaltriggertype trigger = icaltriggertype_from_int(0);
    trigger.duration = icaldurationtype_null_duration();
    if (remind == 0) {
        trigger.duration.hours = 9;
    } else {
        trigger.duration.is_neg = 1;
        trigger.duration.days = static_cast<unsigned>(remind - 1);
        trigger.duration.hours = 15;
    }
    icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(alarm, icalproperty_new_description(text.c_str()));
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    icalcomponent_add_component(event, alarm);
}

// The lunar year a day belongs to: January and February days of 冬月 and 腊月 belong to the
// year before.
int LunarYearOf(Date date, LunarCode code) {
    const int year = static_cast<int>(date.year());
    return static_cast<unsigned>(date.month()) <= 2 && std::abs(code / 100) >= 11 ? year - 1 : year;
}

void AddDays(const Writer& w, const IcsOptions& o) {
    const sys_days first{
        Date{std::chrono::year{o.from_year}, std::chrono::January, std::chrono::day{1}}};
    const sys_days last{
        Date{std::chrono::year{o.to_year}, std::chrono::December, std::chrono::day{31}}};
    for (sys_days d = first; d <= last; d += days{1}) {
        const Date date{d};
        const LunarCode code = LunarDate(date);
        const std::string lunar = LunarDateText(date);
        if (o.festivals) {
            if (const std::string festival = LunarFestival(date); !festival.empty()) {
                char uid[64];
                if (festival == "除夕") {
                    std::snprintf(uid, sizeof uid, "festival-chuxi-%d@kelvara",
                                  LunarYearOf(date, code));
                } else {
                    std::snprintf(uid, sizeof uid, "festival-%02d%02d-%d@kelvara", code / 100,
                                  code % 100, LunarYearOf(date, code));
                }
                w.Add(uid, date, festival, lunar, "农历节日");
            }
        }
        if (o.terms) {
            const int term = SolarTermIndex(static_cast<int>(date.year()),
                                            static_cast<int>(static_cast<unsigned>(date.month())),
                                            static_cast<int>(static_cast<unsigned>(date.day())));
            if (term != 0) {
                char uid[64];
                std::snprintf(uid, sizeof uid, "term-%02d-%d@kelvara", term,
                              static_cast<int>(date.year()));
                w.Add(uid, date, kSolarTermNames[term], lunar, "节气");
            }
        }
    }
}

// Public holidays and adjusted working days: the UID names the date only, so that a changed
// arrangement of a day replaces the event the calendar has for it.
void AddHolidays(const Writer& w, const IcsOptions& o,
                 const kelvara::calendar::HolidayCalendar& holidays) {
    using kelvara::calendar::HolidayKind;
    for (int year = o.from_year; year <= o.to_year; ++year) {
        for (const kelvara::calendar::HolidayDay& d : holidays.DaysOfYear(year)) {
            char uid[64];
            std::snprintf(uid, sizeof uid, "holiday-%04d%02u%02u@kelvara",
                          static_cast<int>(d.date.year()), static_cast<unsigned>(d.date.month()),
                          static_cast<unsigned>(d.date.day()));
            const bool rest = d.kind == HolidayKind::Rest;
            w.Add(uid, d.date, d.name + (rest ? " 休" : " 调休上班"), d.notice,
                  rest ? "节假日" : "调休上班");
        }
    }
}

void AddAnniversaries(const Writer& w, const IcsOptions& o,
                      const std::vector<Anniversary>& entries) {
    for (int year = o.from_year; year <= o.to_year; ++year) {
        for (const DatedEntry& d : OccurrencesInYear(entries, year)) {
            const Anniversary& e = *d.entry;
            // The token when the entry has one, so that the events of entries of different
            // files differ; the id for an entry of an earlier version's file.
            const std::string uid = "anniversary-" +
                                    (e.token.empty() ? std::to_string(e.id) : e.token) + "-" +
                                    std::to_string(d.year) + "@kelvara";
            std::string description = LunarDateText(d.date);
            if (e.first_year != 0 && d.year > e.first_year) {
                description += '\n';
                description += std::to_string(d.year - e.first_year);
                description += " 周年";
            }
            if (!e.note.empty()) {
                description += "\n" + e.note;
            }
            icalcomponent* event =
                w.Add(uid, d.date, e.name, description, std::string(KindName(e.kind)).c_str());
            if (e.remind != kNoReminder) {
                AddAlarm(event, e.remind, kelvara::calendar::ReminderSummary(e.remind, e.name));
            }
        }
    }
}

}  // namespace

std::string ExportIcs(const IcsOptions& o, const std::vector<Anniversary>& entries,
                      const kelvara::calendar::HolidayCalendar* holidays) {
    if (o.from_year < kFirstYear || o.to_year > kLastYear || o.from_year > o.to_year) {
        throw std::invalid_argument("年份应在 " + std::to_string(kFirstYear) + " 到 " +
                                    std::to_string(kLastYear) + " 之间，且起始年不晚于结束年");
    }
    Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(),
                               icalproperty_new_prodid("-//Kelvara//Kelvara 1.0//ZH"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    const std::time_t now = o.stamp != 0 ? static_cast<std::time_t>(o.stamp) : std::time(nullptr);
    const Writer w{calendar.get(),
                   icaltime_from_timet_with_zone(now, 0, icaltimezone_get_utc_timezone())};
    if (o.festivals || o.terms) {
        AddDays(w, o);
    }
    if (o.holidays && holidays != nullptr) {
        AddHolidays(w, o, *holidays);
    }
    if (o.anniversaries) {
        AddAnniversaries(w, o, entries);
    }
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    if (text == nullptr) {
        throw std::runtime_error("iCalendar text could not be made");
    }
    std::string result(text);
    std::free(text);
    return result;
}

}  // namespace DateCn
