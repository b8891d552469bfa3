#include "calendar/Anniversary.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>

#include "calendar/LunarMonths.h"
#include "text/Utf8.h"

namespace DateCn {
namespace {

using std::chrono::sys_days;

constexpr std::array<std::string_view, 3> kKindNames = {"生日", "纪念日", "忌日"};

bool InCalendar(int year) {
    return year >= kFirstYear && year <= kLastYear;
}

Date MakeDate(int year, int month, int day) {
    return Date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                std::chrono::day{static_cast<unsigned>(day)}};
}

// The lunar entry's day in one lunar year, by the rules in the header.
std::optional<Date> LunarOccurrence(const Anniversary& e, int lunar_year) {
    const bool leap = e.leap && LeapMonthOf(lunar_year) == e.month;
    const int length = LunarMonthLength(lunar_year, e.month, leap);
    const int day = length != 0 && e.day > length ? length : e.day;
    return SolarDateOfLunar(lunar_year, e.month, leap, day);
}

// Characters of a text without faults; -1 for a text with one.
int CountPlainChars(std::string_view s, kelvara::text::AllowedControls controls,
                    bool refuse_invisible) {
    if (kelvara::text::FindUtf8Fault(s, controls, refuse_invisible) !=
        kelvara::text::Utf8Fault::None) {
        return -1;
    }
    return static_cast<int>(kelvara::text::Utf8Length(s));
}

}  // namespace

std::string_view KindName(AnniversaryKind kind) {
    return kKindNames[static_cast<std::size_t>(kind)];
}

std::optional<AnniversaryKind> KindFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKindNames.size(); ++i) {
        if (kKindNames[i] == name) {
            return static_cast<AnniversaryKind>(i);
        }
    }
    return std::nullopt;
}

int DefaultReminder(AnniversaryKind kind) {
    return kind == AnniversaryKind::Anniversary ? 0 : 3;
}

bool IsReminderChoice(int remind) {
    return std::find(std::begin(kReminderChoices), std::end(kReminderChoices), remind) !=
           std::end(kReminderChoices);
}

std::string ReminderName(int remind) {
    if (!IsReminderChoice(remind)) {
        return {};
    }
    if (remind == kNoReminder) {
        return "不提醒";
    }
    return remind == 0 ? "当天" : "提前" + std::to_string(remind) + "天";
}

std::string ValidateAnniversary(const Anniversary& e, Validation validation) {
    if (validation == Validation::ForWriting &&
        kelvara::text::NameFault(e.name) == kelvara::text::Utf8Fault::Invisible) {
        return std::string(kInvisibleInName);
    }
    const int name_chars = CountPlainChars(e.name, kelvara::text::AllowedControls::None, false);
    if (name_chars < 0) {
        return "名称含有无效字符";
    }
    if (name_chars == 0 || e.name.find_first_not_of(' ') == std::string::npos) {
        return "请填写名称";
    }
    if (name_chars > kMaxNameChars) {
        return "名称不能超过 " + std::to_string(kMaxNameChars) + " 个字";
    }
    if (const int note_chars =
            CountPlainChars(e.note, kelvara::text::AllowedControls::LineBreaks, false);
        note_chars < 0 || note_chars > kMaxNoteChars) {
        return note_chars < 0 ? "备注含有无效字符"
                              : "备注不能超过 " + std::to_string(kMaxNoteChars) + " 个字";
    }
    if (static_cast<unsigned>(e.kind) >= kKindNames.size()) {
        return "类别只能是生日、纪念日或忌日";
    }
    if (e.month < 1 || e.month > 12) {
        return "月份应在 1 到 12 之间";
    }
    if (e.lunar) {
        if (e.day < 1 || e.day > 30) {
            return "农历日期应在初一到三十之间";
        }
    } else {
        if (e.leap) {
            return "公历日期没有闰月";
        }
        if (e.day < 1 || e.day > DaysInMonth(2000, e.month)) {
            return "公历" + std::to_string(e.month) + "月没有" + std::to_string(e.day) + "日";
        }
    }
    if (e.first_year != 0 && (e.first_year < 1 || e.first_year > 9999)) {
        return "起始年应在 1 到 9999 之间";
    }
    if (!IsReminderChoice(e.remind)) {
        return "提醒只能是不提醒、当天、提前1天、提前3天或提前7天";
    }
    return {};
}

std::string AnniversaryDateText(const Anniversary& e) {
    if (e.lunar) {
        return "农历" + LunarMonthDayText(e.month, e.leap, e.day);
    }
    return "公历" + std::to_string(e.month) + "月" + std::to_string(e.day) + "日";
}

std::vector<Occurrence> OccurrencesInYear(const Anniversary& e, int year) {
    std::vector<Occurrence> result;
    if (!InCalendar(year) || !ValidateAnniversary(e, Validation::ForReading).empty()) {
        return result;
    }
    if (!e.lunar) {
        if (e.first_year == 0 || year >= e.first_year) {
            const int day = e.month == 2 && e.day == 29 ? DaysInMonth(year, 2) : e.day;
            result.push_back({MakeDate(year, e.month, day), year});
        }
        return result;
    }
    // Lunar year `year` - 1 reaches into January and February, lunar year `year` may reach
    // past December.
    for (int lunar_year : {year - 1, year}) {
        if (e.first_year != 0 && lunar_year < e.first_year) {
            continue;
        }
        if (const auto date = LunarOccurrence(e, lunar_year);
            date && static_cast<int>(date->year()) == year) {
            result.push_back({*date, lunar_year});
        }
    }
    return result;
}

std::optional<Occurrence> NextOccurrence(const Anniversary& e, Date from) {
    int year = static_cast<int>(from.year());
    if (e.first_year > year + 1) {
        year = e.first_year - 1;
    }
    for (year = std::max(year, kFirstYear); year <= kLastYear; ++year) {
        for (const Occurrence& o : OccurrencesInYear(e, year)) {
            if (sys_days{o.date} >= sys_days{from}) {
                return o;
            }
        }
    }
    return std::nullopt;
}

std::string NextOccurrenceText(const Anniversary& e, Date today) {
    const auto next = NextOccurrence(e, today);
    if (!next) {
        return {};
    }
    const auto days_left = (sys_days{next->date} - sys_days{today}).count();
    char iso[16];
    std::snprintf(iso, sizeof iso, "%04d-%02u-%02u", static_cast<int>(next->date.year()),
                  static_cast<unsigned>(next->date.month()),
                  static_cast<unsigned>(next->date.day()));
    std::string text = days_left == 0 ? "今天" : "还有 " + std::to_string(days_left) + " 天";
    text += "：";
    text += iso;
    text += ' ';
    text += kelvara::calendar::WeekdayName(next->date);
    return text;
}

std::vector<DatedEntry> OccurrencesInYear(const std::vector<Anniversary>& entries, int year) {
    std::vector<DatedEntry> result;
    for (const Anniversary& e : entries) {
        for (const Occurrence& o : OccurrencesInYear(e, year)) {
            result.push_back({o.date, o.year, &e});
        }
    }
    std::stable_sort(result.begin(), result.end(), [](const DatedEntry& a, const DatedEntry& b) {
        return sys_days{a.date} < sys_days{b.date};
    });
    return result;
}

std::vector<DatedEntry> ComingAnniversaries(const std::vector<Anniversary>& entries, Date today,
                                            int days) {
    const sys_days first{today};
    const sys_days last = first + std::chrono::days{days};
    std::vector<DatedEntry> result;
    for (int year = static_cast<int>(today.year()); year <= static_cast<int>(Date{last}.year());
         ++year) {
        for (const DatedEntry& d : OccurrencesInYear(entries, year)) {
            if (sys_days{d.date} >= first && sys_days{d.date} <= last) {
                result.push_back(d);
            }
        }
    }
    return result;
}

}  // namespace DateCn
