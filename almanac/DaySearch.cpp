#include "almanac/DaySearch.h"

#include "almanac/DayOverview.h"
#include "almanac/DaySearchParts.h"
#include "almanac/DaySigns.h"
#include "calendar/DateCn.h"
#include "data/DayStore.h"
#include "text/DateText.h"
#include "text/Trim.h"

#include <algorithm>

// The search itself: the rules over the almanac rows. Its texts are in DaySearchText.cpp, the
// term suggestions in TermSuggestions.cpp.

namespace kelvara::almanac {

namespace {

using parts::AnyExcluded;
using parts::CharAt;
using parts::ForEachTerm;
using parts::Joined;
using parts::TermFirst;
using std::chrono::sys_days;
using std::chrono::year_month_day;

std::vector<int> AnimalsOf(const std::vector<SearchPerson>& persons) {
    std::vector<int> animals;
    for (const SearchPerson& p : persons) {
        animals.push_back(ZodiacOfBirth(p.birth).value_or(-1));
    }
    return animals;
}

}  // namespace

std::optional<int> ZodiacOfBirth(year_month_day birth) {
    if (!birth.ok()) {
        return std::nullopt;
    }
    int y = static_cast<int>(birth.year());
    if (y < kFirstBirthYear || y > kLastBirthYear) {
        return std::nullopt;
    }
    // The birth years are the calendar's, so February always has its 立春 day.
    const unsigned m = static_cast<unsigned>(birth.month());
    const int d = static_cast<int>(static_cast<unsigned>(birth.day()));
    if (m == 1 || (m == 2 && d < DateCn::JieDay(y, 2))) {
        --y;  // still the animal of the year before
    }
    return ((y - 4) % 12 + 12) % 12;
}

BirthCheck CheckBirth(year_month_day birth, year_month_day today) {
    if (sys_days(birth) >= sys_days(today)) {
        return BirthCheck::NotPast;
    }
    return ZodiacOfBirth(birth) ? BirthCheck::Ok : BirthCheck::OutsideYears;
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
    const auto s = std::find(kShaDirectionNames.begin(), kShaDirectionNames.end(), direction);
    if (direction.empty() || s == kShaDirectionNames.end()) {
        return std::nullopt;
    }
    return CongSha{static_cast<int>(a - kZodiacAnimals.begin()),
                   static_cast<ShaDirection>(s - kShaDirectionNames.begin())};
}

bool ListHasTerm(std::string_view list, std::string_view term) {
    term = text::TrimView(term);
    bool found = false;
    if (!term.empty()) {
        ForEachTerm(list, [&](std::string_view t) { found = found || t == term; });
    }
    return found;
}

DaySearchResult RunDaySearch(const DaySearchSpec& spec, const data::DayStore& store) {
    DaySearchResult result;
    result.clashed_by_person.assign(spec.persons.size(), 0);
    result.first = spec.first;
    result.last = spec.last;
    if (sys_days(result.first) < sys_days(calendar::kFirstDate)) {
        result.first = calendar::kFirstDate;
        result.before_start = true;
    }
    if (sys_days(result.last) > sys_days(calendar::kLastDate)) {
        result.last = calendar::kLastDate;
        result.past_end = true;
    }
    if (sys_days(result.first) > sys_days(result.last)) {
        return result;
    }

    const std::string activity = text::Trim(spec.activity);
    const std::vector<int> animals = AnimalsOf(spec.persons);
    const bool filters = !spec.avoid && (!animals.empty() || AnyExcluded(spec.excluded_sha));

    store.Range(result.first, result.last, [&](const data::DayRow& row) {
        const std::string& yi = row.yi;
        const std::string& ji = row.ji;
        const bool in_yi = ListHasTerm(yi, activity);
        const bool in_ji = ListHasTerm(ji, activity);
        result.activity_seen = result.activity_seen || in_yi || in_ji;
        const bool nothing_good = ListHasTerm(ji, kNothingGood);
        if (spec.avoid ? !(in_ji || nothing_good) : !in_yi) {
            return;
        }
        ++result.matched;
        if (!spec.avoid && (in_ji || nothing_good)) {
            ++result.contradicted;
            return;
        }

        FoundDay found;
        found.cong = text::Trim(row.cong);
        // The clashes of the day: a person whose animal it clashes with, an excluded 煞.
        // A day whose 冲煞 cannot be read is taken to clash (it may).
        const auto cs = ParseCong(found.cong);
        bool clashes = filters && !cs;
        std::vector<std::string> notes;
        for (std::size_t i = 0; cs && i < animals.size(); ++i) {
            if (animals[i] == cs->animal) {
                clashes = true;
                result.clashed_by_person[i] += filters ? 1 : 0;
                notes.push_back("冲" + spec.persons[i].name);
            }
        }
        if (const auto sha = cs ? static_cast<std::size_t>(cs->sha) : 0;
            cs && spec.excluded_sha[sha]) {
            clashes = true;
            result.clashed_by_sha[sha] += filters ? 1 : 0;
            notes.push_back("煞" + std::string(kShaDirectionNames[sha]));
        }
        if (filters && clashes) {
            ++result.clashed;
            return;
        }
        if (spec.avoid) {
            found.note = Joined(notes, " ");
        }

        found.date = text::Trim(row.date);
        const auto date = text::ParseDateText(found.date);
        if (date) {
            found.weekday = calendar::WeekdayName(*date);
            if (spec.rest_or_work) {
                found.rest_or_work = spec.rest_or_work(*date);
            }
            // A day found good for the activity also names its good hours.
            if (!spec.avoid && calendar::InRange(*date)) {
                found.lucky_hours = "吉时：" + LuckyHoursText(*date);
            }
        }
        const std::string& nn = row.overview;
        found.lunar = overview::LunarOf(nn);
        found.tianshen = overview::TianshenOf(nn);
        found.jianchu = overview::JianchuOf(row.wuhang);
        found.list = TermFirst(spec.avoid ? ji : yi,
                               spec.avoid && !in_ji ? kNothingGood : std::string_view(activity));
        result.days.push_back(std::move(found));
    });
    return result;
}

}  // namespace kelvara::almanac
