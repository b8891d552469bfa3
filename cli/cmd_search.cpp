// search ACTIVITY FROM TO [--avoid] [--born YYYY-MM-DD]... [--no-sha 东|南|西|北]... [--json]:
// the day search of the activity-day and wedding-day windows over FROM..TO, one TSV row per
// day; activities: the activity names the search knows.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "almanac/DaySearch.h"
#include "calendar/CalendarNames.h"
#include "calendar/Holidays.h"
#include "cli/Cli.h"
#include "data/ConnectionStrings.h"
#include "data/DayStore.h"
#include "text/DateText.h"
#include "text/Trim.h"

namespace kelvara::cli {
namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

// Returns today's local date, used below as the limit a birth date must lie before. tm_year counts
// from 1900 and tm_mon from 0.
year_month_day LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return year_month_day{std::chrono::year(local.tm_year + 1900),
                          std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                          std::chrono::day(static_cast<unsigned>(local.tm_mday))};
}

// Parses a YYYY-MM-DD argument with ParseDateText. If it is not a valid date, throws a UsageError
// that names the argument and quotes the text.
year_month_day DateArgument(std::string_view what, std::string_view text) {
    const auto date = text::ParseDateText(text);
    if (!date) {
        throw UsageError(std::string(what) + " '" + std::string(text) +
                         "' is not a valid date written YYYY-MM-DD");
    }
    return *date;
}

struct SearchArgs {
    std::string activity;
    std::string from;
    std::string to;
    bool avoid = false;
    std::vector<std::string> born;
    std::vector<std::string> no_sha;
    bool json = false;
};

// Checks every argument before the data store is opened, in this order: births, 煞 directions,
// activity, dates. A usage error therefore never opens the data file.
void RunSearch(const SearchArgs& a, std::string& out) {
    almanac::DaySearchSpec spec;
    spec.avoid = a.avoid;
    const year_month_day today = LocalToday();
    for (const std::string& value : a.born) {
        // Each --born is named by its 1-based position: the second --born gets number 2.
        const std::string name = "人员" + std::to_string(spec.persons.size() + 1);
        const year_month_day birth = DateArgument("--born", value);
        // The three results of CheckBirth are handled case by case. Only Ok adds the person; the
        // other two throw with the value as given.
        switch (almanac::CheckBirth(birth, today)) {
            case almanac::BirthCheck::Ok:
                break;
            case almanac::BirthCheck::NotPast:
                throw UsageError("--born " + value +
                                 " is today or later; give the person's real birth date");
            case almanac::BirthCheck::OutsideYears:
                throw UsageError("--born " + value + " is outside the years " +
                                 std::to_string(almanac::kFirstBirthYear) + ".." +
                                 std::to_string(almanac::kLastBirthYear) +
                                 " whose zodiac animals are known");
        }
        spec.persons.push_back({name, birth});
    }
    // After trimming, a value matches a direction's bare name or that name with 煞 in front, so "
    // 煞东 " and "东" set the same flag. A repeated direction just sets its flag again.
    for (const std::string& given : a.no_sha) {
        const std::string_view value = text::TrimView(given);
        std::size_t d = 0;
        while (d < almanac::kShaDirectionNames.size() && almanac::kShaDirectionNames[d] != value &&
               "煞" + std::string(almanac::kShaDirectionNames[d]) != value) {
            ++d;
        }
        // The loop ran past the last name, so no direction matched.
        if (d == almanac::kShaDirectionNames.size()) {
            throw UsageError("--no-sha '" + given + "' is no direction; use 东, 南, 西 or 北");
        }
        spec.excluded_sha[d] = true;
    }
    // The activity is trimmed first, so an argument of spaces alone counts as empty.
    spec.activity = text::Trim(a.activity);
    if (spec.activity.empty()) {
        throw UsageError("the activity is empty");
    }
    spec.first = DateArgument("FROM", a.from);
    spec.last = DateArgument("TO", a.to);
    // The dates are compared as day counts; FROM equal to TO is a one-day search.
    if (sys_days(spec.last) < sys_days(spec.first)) {
        throw UsageError("FROM " + a.from + " is after TO " + a.to);
    }
    // Both ends must lie inside the calendar's range, which kRangeText names in the message.
    if (!calendar::InRange(spec.first) || !calendar::InRange(spec.last)) {
        throw UsageError("the almanac data covers " + std::string(calendar::kRangeText) + " only");
    }

    const calendar::HolidayCalendar& holidays = Holidays();
    // The calendar from Holidays() is captured by reference, so it must outlive the search that
    // calls this.
    spec.rest_or_work = [&holidays](year_month_day date) {
        return std::string(holidays.RestOrWork(date));
    };
    const data::DayStore store(data::BirthConnectionString());
    const almanac::DaySearchResult result = almanac::RunDaySearch(spec, store);
    // The name is checked against the known terms only after the search, and only if the search
    // never met it or IsActivityTerm rejects it. A name found among ActivityTerms throws nothing,
    // and its empty result is reported below.
    if (!result.activity_seen || !almanac::IsActivityTerm(spec.activity)) {
        const std::vector<std::string> terms = almanac::ActivityTerms(store);
        if (std::find(terms.begin(), terms.end(), spec.activity) == terms.end()) {
            std::string closest;
            // Up to eight of the closest names, joined by single spaces.
            for (const std::string& t : almanac::ClosestTerms(spec.activity, terms, 8)) {
                closest += closest.empty() ? "" : " ";
                closest += t;
            }
            throw UsageError("no 宜 or 忌 list names the activity '" + spec.activity +
                             "'; the closest of the " + std::to_string(terms.size()) +
                             " activities that exist: " + closest);
        }
    }

    // With --avoid the list column is named ji instead of yi.
    Table table(out,
                {"date", "weekday", "lunar", "tianshen", "jianchu", "chongsha", "rest_or_work",
                 spec.avoid ? "ji" : "yi", "note"},
                a.json);
    for (const almanac::FoundDay& d : result.days) {
        table.Row({d.date, d.weekday, d.lunar, d.tianshen, d.jianchu, d.cong, d.rest_or_work,
                   d.list, d.note});
    }
    // The table is finished before the check below, so an empty search still writes the header, or
    // an empty JSON array.
    table.Finish();
    if (result.days.empty()) {
        // Scripts read an empty table; a person reads why.
        const std::string why =
            "kelvara-cli search: " + almanac::NothingFoundText(spec, result, true) + "\n";
        std::fputs(why.c_str(), stderr);
    }
}

// The rules of almanac/DaySearch.h as a reader of the command's help needs them.
constexpr std::string_view kSearchRules =
    "Rules:\n"
    "  A day suits ACTIVITY when its 宜 list names it as a whole term and its 忌 list\n"
    "  names neither it nor 诸事不宜 (a day whose 忌 holds 诸事不宜 suits nothing).\n"
    "  With --avoid the days are those whose 忌 list names ACTIVITY or 诸事不宜.\n"
    "  --born: the person's zodiac animal is that of the year beginning on the 立春\n"
    "  day (born before 立春: the year before); a day that clashes (冲) with it is\n"
    "  left out, and with --avoid the note names the clash instead. The birth date\n"
    "  must lie before today, within 1900..2100.\n"
    "  --no-sha: a day whose 煞 faces that direction is left out (--avoid: noted).\n"
    "  The activity names: kelvara-cli activities.\n";

Runner SetUpSearch(CLI::App& app) {
    auto a = std::make_shared<SearchArgs>();
    app.add_option("ACTIVITY", a->activity, "the activity, as the 宜 lists name it")->required();
    app.add_option("FROM", a->from, "the first day, YYYY-MM-DD")->required();
    app.add_option("TO", a->to, "the last day, YYYY-MM-DD")->required();
    app.add_flag("--avoid", a->avoid, "the days to avoid it (忌) instead");
    // allow_extra_args(false) makes each --born take one value. More dates need repeated flags,
    // and the positional arguments are not swallowed.
    app.add_option("--born", a->born, "a person's birth date, YYYY-MM-DD (repeatable)")
        ->type_name("DATE")
        ->allow_extra_args(false);
    app.add_option("--no-sha", a->no_sha, "leave out days whose 煞 faces 东|南|西|北")
        ->type_name("DIR")
        ->allow_extra_args(false);
    AddJsonFlag(app, a->json);
    app.footer(std::string(kSearchRules) +
               "\nExample:\n  kelvara-cli search 嫁娶 2027-01-01 2027-03-31 --born 1995-03-02");
    return [a](std::string& out) { RunSearch(*a, out); };
}

// Prints one activity name per line, in the order ActivityTerms returns.
void RunActivities(std::string& out) {
    for (const std::string& term :
         almanac::ActivityTerms(data::DayStore(data::BirthConnectionString()))) {
        out += term;
        out += '\n';
    }
}

// The command has no options, so the function itself serves as the runner.
Runner SetUpActivities(CLI::App&) {
    return RunActivities;
}

const bool kSearchRegistered =
    RegisterCommand({"search", "the days that suit (宜) or not (忌) an activity", "", SetUpSearch});
const bool kActivitiesRegistered =
    RegisterCommand({"activities", "the activity names of search, most frequent first",
                     "kelvara-cli activities", SetUpActivities});

}  // namespace
}  // namespace kelvara::cli
