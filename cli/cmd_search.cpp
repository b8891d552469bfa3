// search ACTIVITY FROM TO [--avoid] [--born YYYY-MM-DD]... [--no-sha 东|南|西|北]...: the day
// search of the activity-day and wedding-day windows over FROM..TO, one TSV row per day.
#include <algorithm>
#include <cstdio>
#include <ctime>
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
#include "text/Tsv.h"

namespace kelvara::cli {
namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

year_month_day LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return year_month_day{std::chrono::year(local.tm_year + 1900),
                          std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                          std::chrono::day(static_cast<unsigned>(local.tm_mday))};
}

year_month_day DateArgument(std::string_view what, std::string_view text) {
    const auto date = text::ParseDateText(text);
    if (!date) {
        throw UsageError(std::string(what) + " '" + std::string(text) +
                         "' is not a valid date written YYYY-MM-DD");
    }
    return *date;
}

void RunSearch(Args args, std::string& out) {
    almanac::DaySearchSpec spec;
    std::vector<std::string_view> positional;
    const year_month_day today = LocalToday();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        const bool takes_value = a == "--born" || a == "--no-sha";
        if (takes_value && i + 1 == args.size()) {
            throw UsageError(std::string(a) + " needs a value");
        }
        if (a == "--avoid") {
            spec.avoid = true;
        } else if (a == "--born") {
            const std::string_view value = args[++i];
            const std::string name = "人员" + std::to_string(spec.persons.size() + 1);
            const year_month_day birth = DateArgument("--born", value);
            switch (almanac::CheckBirth(birth, today)) {
                case almanac::BirthCheck::Ok:
                    break;
                case almanac::BirthCheck::NotPast:
                    throw UsageError("--born " + std::string(value) +
                                     " is today or later; give the person's real birth date");
                case almanac::BirthCheck::OutsideYears:
                    throw UsageError("--born " + std::string(value) + " is outside the years " +
                                     std::to_string(almanac::kFirstBirthYear) + ".." +
                                     std::to_string(almanac::kLastBirthYear) +
                                     " whose zodiac animals are known");
            }
            spec.persons.push_back({name, birth});
        } else if (a == "--no-sha") {
            const std::string_view value = text::TrimView(args[++i]);
            std::size_t d = 0;
            while (d < almanac::kShaDirectionNames.size() &&
                   almanac::kShaDirectionNames[d] != value &&
                   "煞" + std::string(almanac::kShaDirectionNames[d]) != value) {
                ++d;
            }
            if (d == almanac::kShaDirectionNames.size()) {
                throw UsageError("--no-sha '" + std::string(args[i]) +
                                 "' is no direction; use 东, 南, 西 or 北");
            }
            spec.excluded_sha[d] = true;
        } else if (a.size() > 2 && a.substr(0, 2) == "--") {
            throw UsageError("unknown option '" + std::string(a) + "'");
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 3) {
        throw UsageError(
            "usage: kelvara-cli search ACTIVITY FROM TO [--avoid] [--born YYYY-MM-DD]... "
            "[--no-sha 东|南|西|北]...");
    }
    spec.activity = text::Trim(positional[0]);
    if (spec.activity.empty()) {
        throw UsageError("the activity is empty");
    }
    spec.first = DateArgument("FROM", positional[1]);
    spec.last = DateArgument("TO", positional[2]);
    if (sys_days(spec.last) < sys_days(spec.first)) {
        throw UsageError("FROM " + std::string(positional[1]) + " is after TO " +
                         std::string(positional[2]));
    }
    if (!calendar::InRange(spec.first) || !calendar::InRange(spec.last)) {
        throw UsageError("the almanac data covers " + std::string(calendar::kRangeText) + " only");
    }

    const calendar::HolidayCalendar& holidays = Holidays();
    spec.rest_or_work = [&holidays](year_month_day date) {
        return std::string(holidays.RestOrWork(date));
    };
    const data::DayStore store(data::BirthConnectionString());
    const almanac::DaySearchResult result = almanac::RunDaySearch(spec, store);
    if (!result.activity_seen || !almanac::IsActivityTerm(spec.activity)) {
        const std::vector<std::string> terms = almanac::ActivityTerms(store);
        if (std::find(terms.begin(), terms.end(), spec.activity) == terms.end()) {
            std::string closest;
            for (const std::string& t : almanac::ClosestTerms(spec.activity, terms, 8)) {
                closest += closest.empty() ? "" : " ";
                closest += t;
            }
            throw UsageError("no 宜 or 忌 list names the activity '" + spec.activity +
                             "'; the closest of the " + std::to_string(terms.size()) +
                             " activities that exist: " + closest);
        }
    }

    out += "date\tweekday\tlunar\ttianshen\tjianchu\tchongsha\trest_or_work\t";
    out += spec.avoid ? "ji" : "yi";
    out += "\tnote\n";
    for (const almanac::FoundDay& d : result.days) {
        bool first = true;
        for (const std::string* cell : {&d.date, &d.weekday, &d.lunar, &d.tianshen, &d.jianchu,
                                        &d.cong, &d.rest_or_work, &d.list, &d.note}) {
            out += first ? "" : "\t";
            first = false;
            text::AppendTsvCell(*cell, out);
        }
        out += '\n';
    }
    if (result.days.empty()) {
        // Scripts read an empty table; a person reads why.
        const std::string why =
            "kelvara-cli search: " + almanac::NothingFoundText(spec, result, true) + "\n";
        std::fputs(why.c_str(), stderr);
    }
}

const bool kSearchRegistered = RegisterCommand({"search", "search ACTIVITY FROM TO [OPTION]...",
                                                "TSV of the days that suit ACTIVITY (宜); options "
                                                "--avoid (忌), --born DATE, --no-sha 东|南|西|北",
                                                3, 1000, RunSearch});

}  // namespace
}  // namespace kelvara::cli
