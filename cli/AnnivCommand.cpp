// anniv add|list|remove|dates: the user's anniversaries (纪念日) in their own data file.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "calendar/Anniversary.h"
#include "cli/Cli.h"
#include "data/AnniversaryStore.h"
#include "text/DateText.h"
#include "text/IntConv.h"

namespace kelvara::cli {
namespace {

constexpr std::string_view kLeap = "闰";

int ParseNumber(std::string_view text, std::string_view what, int low, int high) {
    std::int64_t value = 0;
    try {
        value = text::StrToInt64(text);
    } catch (const text::ConversionError& e) {
        throw UsageError(std::string(what) + ": " + e.what());
    }
    if (value < low || value > high) {
        throw UsageError(std::string(what) + " " + std::to_string(value) + " lies outside " +
                         std::to_string(low) + ".." + std::to_string(high));
    }
    return static_cast<int>(value);
}

// "[闰]M-D" into the entry's month, day and leap flag.
void ParseMonthDay(std::string_view text, bool lunar, DateCn::Anniversary& e) {
    const std::string_view option = lunar ? "--lunar" : "--solar";
    if (lunar && text.starts_with(kLeap)) {
        e.leap = true;
        text.remove_prefix(kLeap.size());
    }
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == text.size()) {
        throw UsageError(std::string(option) + " wants MONTH-DAY" +
                         (lunar ? ", with 闰 before a leap month (闰4-8)" : " (2-29)"));
    }
    e.lunar = lunar;
    e.month = ParseNumber(text.substr(0, dash), "month", 1, 12);
    e.day = ParseNumber(text.substr(dash + 1), "day", 1, lunar ? 30 : 31);
}

void RunAdd(Args args, std::string& out) {
    DateCn::Anniversary e;
    e.name = std::string(args[1]);
    bool dated = false;
    std::optional<int> remind;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string_view option = args[i];
        if (i + 1 >= args.size()) {
            throw UsageError(std::string(option) + " needs a value");
        }
        const std::string_view value = args[++i];
        if (option == "--lunar" || option == "--solar") {
            if (dated) {
                throw UsageError("give one date: --lunar or --solar");
            }
            ParseMonthDay(value, option == "--lunar", e);
            dated = true;
        } else if (option == "--kind") {
            const auto kind = DateCn::KindFromName(value);
            if (!kind) {
                throw UsageError("--kind is one of 生日, 纪念日, 忌日");
            }
            e.kind = *kind;
        } else if (option == "--year") {
            e.first_year = ParseNumber(value, "--year", 1, 9999);
        } else if (option == "--note") {
            e.note = std::string(value);
        } else if (option == "--remind") {
            remind = value == "none" ? DateCn::kNoReminder : ParseNumber(value, "--remind", 0, 7);
            if (!DateCn::IsReminderChoice(*remind)) {
                throw UsageError("--remind is one of 0, 1, 3, 7 (days before) or none");
            }
        } else {
            throw UsageError("unknown option '" + std::string(option) + "'");
        }
    }
    if (!dated) {
        throw UsageError("give the date with --lunar [闰]M-D or --solar M-D");
    }
    e.remind = remind.value_or(DateCn::DefaultReminder(e.kind));
    if (const std::string problem = DateCn::ValidateAnniversary(e); !problem.empty()) {
        throw UsageError(problem);
    }
    const std::int64_t id = data::AnniversaryStore(data::DefaultAnniversaryPath()).Add(e);
    out += std::to_string(id);
    out += '\n';
}

void RunList(std::string& out) {
    out += "id\tname\tkind\tdate\tremind\n";
    for (const DateCn::Anniversary& e :
         data::AnniversaryStore(data::DefaultAnniversaryPath()).List()) {
        out += std::to_string(e.id) + '\t' + e.name + '\t' + std::string(DateCn::KindName(e.kind)) +
               '\t' + DateCn::AnniversaryDateText(e) + '\t' + DateCn::ReminderName(e.remind) + '\n';
    }
}

void RunRemove(std::string_view id_text, std::string& out) {
    std::int64_t id = 0;
    try {
        id = text::StrToInt64(id_text);
    } catch (const text::ConversionError& e) {
        throw UsageError(std::string("ID: ") + e.what());
    }
    if (!data::AnniversaryStore(data::DefaultAnniversaryPath()).Remove(id)) {
        throw UsageError("there is no entry " + std::to_string(id));
    }
    (void)out;
}

void RunDates(std::string_view year_text, std::string& out) {
    const int year = ParseNumber(year_text, "YEAR", DateCn::kFirstYear, DateCn::kLastYear);
    const auto entries = data::AnniversaryStore(data::DefaultAnniversaryPath()).List();
    out += "date\tname\tkind\n";
    for (const DateCn::DatedEntry& d : DateCn::OccurrencesInYear(entries, year)) {
        out += text::FormatIsoDate(d.date) + '\t' + d.entry->name + '\t' +
               std::string(DateCn::KindName(d.entry->kind)) + '\n';
    }
}

void RunAnniv(Args args, std::string& out) {
    const std::string_view action = args[0];
    const auto want = [&](std::size_t count) {
        if (args.size() != count) {
            throw UsageError("anniv " + std::string(action) + " takes " +
                             std::to_string(count - 1) + " argument(s)");
        }
    };
    if (action == "add") {
        if (args.size() < 2) {
            throw UsageError("anniv add NAME (--lunar [闰]M-D | --solar M-D) ...");
        }
        RunAdd(args, out);
    } else if (action == "list") {
        want(1);
        RunList(out);
    } else if (action == "remove") {
        want(2);
        RunRemove(args[1], out);
    } else if (action == "dates") {
        want(2);
        RunDates(args[1], out);
    } else {
        throw UsageError("unknown action '" + std::string(action) +
                         "'; use add, list, remove or dates");
    }
}

const bool kRegistered = RegisterCommand(
    {"anniv",
     "anniv add NAME (--lunar [闰]M-D | --solar M-D) [--kind 生日|纪念日|忌日] [--year YYYY] "
     "[--note TEXT] [--remind 0|1|3|7|none] | list | remove ID | dates YEAR",
     "the user's anniversaries: add one (prints its id), list them (TSV id, name, kind, date, "
     "remind), "
     "remove one, or every occurrence in a year (TSV date, name, kind)",
     1, 12, RunAnniv});

}  // namespace
}  // namespace kelvara::cli
