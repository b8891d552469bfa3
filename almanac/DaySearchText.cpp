/*
 * Turns a day search into the text that the windows and the command line show, and turns the
 * windows' raw input into a search. SearchDays trims and checks the range, the 宜/忌 choice and each
 * person's birthday, and returns at the first refusal with only the notice set. Otherwise it
 * builds a DaySearchSpec that starts today and runs for the chosen range's length, calls
 * RunDaySearch, and passes the result to ResultText. ResultText writes the heading, the filters
 * from FiltersText, the counts of dropped days and the data-range warnings, then either one
 * DayLine per day or NothingFoundText's reason.
 */
#include "almanac/DaySearch.h"

#include "almanac/DaySearchParts.h"
#include "text/DateText.h"
#include "text/Trim.h"

#include <algorithm>

// What the windows and the command line show of a day search: the heading, the lines of the
// days found, why nothing was found; and the windows' input checked into a search with the
// notice that refuses it.

namespace kelvara::almanac {

namespace {

using parts::AnyExcluded;
using parts::Joined;
using parts::kNone;
using std::chrono::sys_days;
using std::chrono::year_month_day;

std::string RangeText(const DaySearchResult& r) {
    return text::FormatIsoDate(r.first) + " 至 " + text::FormatIsoDate(r.last);
}

std::string DayLine(const FoundDay& d, std::string_view label) {
    // Starts from the date and adds each non-empty field after one blank, so a missing field
    // leaves no double blank. The label and a colon come before the list, which reads 无 when
    // empty, and any note comes last in 【】.
    std::string line = d.date;
    for (const std::string* part : {&d.weekday, &d.lunar, &d.tianshen, &d.jianchu, &d.cong,
                                    &d.rest_or_work, &d.lucky_hours}) {
        if (!part->empty()) {
            line += ' ';
            line += *part;
        }
    }
    line += ' ';
    line += label;
    line += ':';
    line += d.list.empty() ? std::string(kNone) : d.list;
    if (!d.note.empty()) {
        line += " 【" + d.note + "】";
    }
    return line;
}

std::string ShaList(const std::array<bool, 4>& excluded) {
    std::vector<std::string> names;
    // Flag i pairs with kShaDirectionNames[i]. For example, flags {false, true, false, true} give
    // the 煞 names of directions 1 and 3 joined by 、.
    for (std::size_t i = 0; i < excluded.size(); ++i) {
        if (excluded[i]) {
            names.push_back("煞" + std::string(kShaDirectionNames[i]));
        }
    }
    return Joined(names, "、");
}

}  // namespace

// Builds one part for the persons and one for the 煞 directions, joined by ；. In avoid mode,
// clashing days are only marked at the end of their lines, so the wording says they are noted
// instead of 排除.
std::string FiltersText(const DaySearchSpec& spec) {
    std::vector<std::string> parts;
    if (!spec.persons.empty()) {
        std::vector<std::string> who;
        std::vector<std::string> clashes;
        for (const SearchPerson& p : spec.persons) {
            const auto animal = ZodiacOfBirth(p.birth);
            // A birth whose zodiac animal can't be found shows as ? rather than stopping the text.
            const std::string name =
                animal ? std::string(kZodiacAnimals[static_cast<std::size_t>(*animal)]) : "?";
            who.push_back(p.name + "属" + name);
            // Persons with the same animal share one 冲 entry. For example, two persons of one
            // animal list its 冲 once.
            if (std::find(clashes.begin(), clashes.end(), "冲" + name) == clashes.end()) {
                clashes.push_back("冲" + name);
            }
        }
        parts.push_back(Joined(who, "、") + (spec.avoid ? "，" : "，排除") + Joined(clashes, "、") +
                        (spec.avoid ? "的日子在行末注明" : "的日子"));
    }
    if (AnyExcluded(spec.excluded_sha)) {
        parts.push_back((spec.avoid ? "" : "排除") + ShaList(spec.excluded_sha) +
                        (spec.avoid ? "的日子在行末注明" : "的日子"));
    }
    return Joined(parts, "；");
}

std::string NothingFoundText(const DaySearchSpec& spec, const DaySearchResult& r,
                             bool longer_range) {
    const std::string a = text::Trim(spec.activity);
    std::string why;
    std::vector<std::string> changes;
    // A first day later than the last means the result covers no day with data. The message names
    // the data's span and the requested start, and it skips the suggestions below.
    if (sys_days(r.first) > sys_days(r.last)) {
        return "黄历数据只有" + text::FormatIsoDate(calendar::kFirstDate) + "至" +
               text::FormatIsoDate(calendar::kLastDate) + "的日子，无法测算" +
               text::FormatIsoDate(spec.first) + "起的日子，请检查系统时间。";
    }
    // Only one reason is chosen, tested in this order: avoid mode, an activity that no day
    // mentions, no 宜 day, every 宜 day contradicted, and otherwise days lost to clashes.
    if (spec.avoid) {
        why = "这段日子里没有忌" + a + "的日子，也没有诸事不宜的日子。";
    } else if (!r.activity_seen) {
        why = "这段日子里没有哪一天的宜忌提到" + a + "。";
    } else if (r.matched == 0) {
        why = "这段日子里没有宜" + a + "的日子。";
    } else if (r.contradicted == r.matched) {
        // For example, matched 3 and contradicted 3 reports that all 3 days were also 忌 or 诸事不宜.
        why = "这段日子里宜" + a + "的" + std::to_string(r.matched) + "天，当天又忌" + a +
              "或诸事不宜，都不可取。";
    } else {
        std::vector<std::string> by;
        // Here the remaining matched − contradicted days fell to clashes. Each person and each 煞
        // direction with a non-zero count is listed, so clashed_by_person needs an entry for every
        // person in spec.persons.
        for (std::size_t i = 0; i < spec.persons.size(); ++i) {
            if (r.clashed_by_person[i] > 0) {
                by.push_back("冲" + spec.persons[i].name + std::to_string(r.clashed_by_person[i]) +
                             "天");
            }
        }
        std::vector<std::string> sha;
        for (std::size_t i = 0; i < r.clashed_by_sha.size(); ++i) {
            if (r.clashed_by_sha[i] > 0) {
                by.push_back("煞" + std::string(kShaDirectionNames[i]) +
                             std::to_string(r.clashed_by_sha[i]) + "天");
                sha.push_back("煞" + std::string(kShaDirectionNames[i]));
            }
        }
        why = "这段日子里宜" + a + "的" + std::to_string(r.matched - r.contradicted) +
              "天都被冲煞条件排除了";
        why += by.empty() ? "。" : "（" + Joined(by, "、") + "）。";
        // Only 煞 exclusions are offered for undoing. Clashes with persons are listed, but no
        // change is suggested for them.
        if (!sha.empty()) {
            changes.push_back("取消排除" + Joined(sha, "、"));
        }
    }
    // A longer range is suggested only when the caller has one and the searched span ended before
    // the data's last date.
    if (longer_range && sys_days(r.last) < sys_days(calendar::kLastDate)) {
        changes.push_back("选择更长的日子范围");
    }
    // Suggestions are joined by 或 into one closing sentence.
    if (!changes.empty()) {
        why += "可" + Joined(changes, "或") + "再试。";
    }
    return why;
}

std::string ResultText(const DaySearchSpec& spec, const DaySearchResult& r, bool longer_range) {
    const std::string a = text::Trim(spec.activity);
    const std::string label = spec.avoid ? "忌" : "宜";
    std::string text = label + a + "的日子：";
    // A result whose first day is after its last skips the counts and filters and goes straight to
    // the reason.
    if (sys_days(r.first) > sys_days(r.last)) {
        return text + NothingFoundText(spec, r, longer_range);
    }
    text += RangeText(r) + "，共找到 " + std::to_string(r.days.size()) + " 天";
    text += spec.avoid ? "（忌" + a + "或诸事不宜）。" : "。";
    if (const std::string filters = FiltersText(spec); !filters.empty()) {
        text += "\n" + filters + "。";
    }
    // Without days, the reason below says what was dropped.
    std::vector<std::string> dropped;
    if (r.contradicted > 0 && !r.days.empty()) {
        dropped.push_back(std::to_string(r.contradicted) + "天宜" + a + "但又忌" + a +
                          "或诸事不宜，不取");
    }
    if (r.clashed > 0 && !r.days.empty()) {
        dropped.push_back(std::to_string(r.clashed) + "天因冲煞排除");
    }
    if (!dropped.empty()) {
        text += "\n另有" + Joined(dropped, "；") + "。";
    }
    // The notes about the data's start and end are added whether or not days were found, because
    // part of the window may lie outside the data.
    if (r.before_start) {
        text +=
            "\n黄历数据始于" + text::FormatIsoDate(calendar::kFirstDate) + "，之前的日子未能测算。";
    }
    if (r.past_end) {
        text +=
            "\n黄历数据只到" + text::FormatIsoDate(calendar::kLastDate) + "，之后的日子未能测算。";
    }
    if (r.days.empty()) {
        return text + "\n" + NothingFoundText(spec, r, longer_range);
    }
    text += '\n';  // an empty line between the heading and the days
    for (const FoundDay& d : r.days) {
        text += '\n';
        text += DayLine(d, label);
    }
    return text;
}

DaySearchOutcome SearchDays(const DaySearchRequest& request, const data::DayStore& store) {
    DaySearchOutcome outcome;

    const std::string range = text::Trim(request.range);
    // After trimming, the range must match one of kSearchRangeNames exactly. Its position also
    // indexes kSearchRangeDays and decides whether a longer range exists.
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

    DaySearchSpec spec;
    spec.activity = text::Trim(request.activity);
    spec.avoid = choice == "忌";
    spec.excluded_sha = request.excluded_sha;
    spec.rest_or_work = request.rest_or_work;
    std::vector<std::string> unchanged;
    // Each birth is put together from its trimmed fields as year-month-day and then parsed. An
    // unparsable date, or one outside the allowed years, stops the search at once. Persons that
    // CheckBirth reports as NotPast are collected, so one notice can name all of them.
    for (const BirthInput& p : request.persons) {
        const std::string s =
            text::Trim(p.year) + "-" + text::Trim(p.month) + "-" + text::Trim(p.day);
        const auto birth = text::ParseDateText(s);
        if (!birth) {
            outcome.notice = p.person + "的公历生日不是有效的日期，请重新选择!";
            return outcome;
        }
        switch (CheckBirth(*birth, request.today)) {
            case BirthCheck::Ok:
                spec.persons.push_back({p.person, *birth});
                break;
            case BirthCheck::NotPast:
                unchanged.push_back(p.person);
                break;
            case BirthCheck::OutsideYears:
                outcome.notice = p.person + "的公历生日须在" + std::to_string(kFirstBirthYear) +
                                 "年至" + std::to_string(kLastBirthYear) + "年之间!";
                return outcome;
        }
    }
    if (!unchanged.empty()) {
        outcome.notice = "请选择" + Joined(unchanged, "、") + "的公历生日!";
        return outcome;
    }

    const std::size_t index = static_cast<std::size_t>(r - kSearchRangeNames.begin());
    // The window runs from today to kSearchRangeDays[index] days later. For example, a range of 30
    // days from day D ends on D + 30.
    spec.first = request.today;
    spec.last =
        year_month_day{sys_days(request.today) + std::chrono::days(kSearchRangeDays[index])};
    // The last range name has no longer range after it to suggest.
    const bool longer_range = index + 1 < kSearchRangeNames.size();
    DaySearchResult result = RunDaySearch(spec, store);
    outcome.text = ResultText(spec, result, longer_range);
    // The days are moved out only after ResultText has read them.
    outcome.days = std::move(result.days);
    return outcome;
}

}  // namespace kelvara::almanac
