#pragma once
// The user's anniversaries (纪念日): birthdays, memorial days and other dates kept by the lunar
// or the Gregorian calendar, and the days they fall on.
//
// Recurrence:
// - a lunar date recurs in that lunar month every lunar year; day 30 of a month that has 29
//   days that year falls on the 29th, so 腊月三十 is always the last day of the year;
// - a date of a leap month recurs in the leap month in years that have that leap month, and
//   in the ordinary month of that number in the others;
// - a Gregorian 29 February falls on 28 February in years without one;
// - a lunar date can fall twice in one Gregorian year (a date of 冬月 in January and again in
//   December); each is an occurrence of its own lunar year.
// The first year, when given, is the year of the original event, counted in the entry's own
// calendar (the lunar year for a lunar date); no occurrence comes before it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/DateCn.h"

namespace DateCn {

enum class AnniversaryKind { Birthday, Anniversary, Memorial };  // 生日, 纪念日, 忌日

struct Anniversary {
    std::int64_t id = 0;  // the store's key; 0 before it is stored
    // 32 hex digits given by the store when the entry is added and kept for its life, unique
    // across files (the exported events' UIDs are made from it); "" before it is stored and
    // for the entries of a file written by an earlier version and not yet changed since.
    std::string token;
    std::string name;
    AnniversaryKind kind = AnniversaryKind::Anniversary;
    bool lunar = true;
    bool leap = false;  // lunar dates only: a date of the leap month
    int month = 1;
    int day = 1;
    int first_year = 0;  // 0 for none
    std::string note;
    // Days before an occurrence that the user is reminded of it: 0 (当天), 1, 3 or 7;
    // kNoReminder (不提醒). New entries take DefaultReminder(kind).
    int remind = 0;
};

inline constexpr int kNoReminder = -1;
// The choices in the order the windows offer them: 不提醒, 当天, 提前1天, 提前3天, 提前7天.
inline constexpr int kReminderChoices[] = {kNoReminder, 0, 1, 3, 7};

// 提前3天 for 生日 and 忌日, 当天 for 纪念日.
int DefaultReminder(AnniversaryKind kind);
// "不提醒", "当天", "提前3天"; "" for a value that is not a choice.
std::string ReminderName(int remind);
bool IsReminderChoice(int remind);

struct Occurrence {
    Date date;
    int year = 0;  // the lunar or Gregorian year of the occurrence (for a lunar date in
                   // January, the lunar year before)
};

inline constexpr int kMaxNameChars = 64;
inline constexpr int kMaxNoteChars = 1000;

std::string_view KindName(AnniversaryKind kind);  // 生日, 纪念日, 忌日
std::optional<AnniversaryKind> KindFromName(std::string_view name);

// Which entries pass: one to be added or changed, or one read back from the user's file, which
// may hold a name with invisible formatting stored by an earlier version.
enum class Validation { ForWriting, ForReading };

// What a name with invisible formatting (text/Utf8.h) is told.
inline constexpr std::string_view kInvisibleInName =
    "名称含有不可见的格式字符（零宽字符或双向文字控制符），显示出来会与实际内容不同";

// What is wrong with an entry, in a sentence for the user; "" when it can be stored. The name
// must be 1..kMaxNameChars characters of valid UTF-8 without control characters and, for
// writing, without invisible formatting.
std::string ValidateAnniversary(const Anniversary& entry,
                                Validation validation = Validation::ForWriting);

// The entry's date as written by the user: "农历八月十五", "农历闰四月初八", "公历2月29日".
std::string AnniversaryDateText(const Anniversary& entry);

// Every occurrence of the entry in a Gregorian year, in date order (two for some lunar
// dates); none outside the calendar's range.
std::vector<Occurrence> OccurrencesInYear(const Anniversary& entry, int year);

// The first occurrence on or after `from`, if any within the calendar's range.
std::optional<Occurrence> NextOccurrence(const Anniversary& entry, Date from);

// "今天：2027-09-15 星期三", "还有 12 天：2027-09-15 星期三"; "" when there is none.
std::string NextOccurrenceText(const Anniversary& entry, Date today);

// The occurrences of many entries in one Gregorian year, in date order (entries in their
// given order on the same day).
struct DatedEntry {
    Date date;
    int year = 0;
    const Anniversary* entry = nullptr;
};
std::vector<DatedEntry> OccurrencesInYear(const std::vector<Anniversary>& entries, int year);

// The occurrences from `today` through the `days` days after it, in date order.
std::vector<DatedEntry> ComingAnniversaries(const std::vector<Anniversary>& entries, Date today,
                                            int days);

}  // namespace DateCn
