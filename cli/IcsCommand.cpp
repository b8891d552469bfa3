// ics FROM_YEAR TO_YEAR [--festivals] [--terms] [--holidays] [--anniversaries]: the calendar
// as an iCalendar file on standard output.
#include <CLI/CLI.hpp>

#include <memory>
#include <stdexcept>
#include <string>

#include "calendar/IcsExport.h"
#include "cli/Cli.h"
#include "data/AnniversaryStore.h"

namespace kelvara::cli {
namespace {

struct IcsArgs {
    std::string from;
    std::string to;
    bool festivals = false;
    bool terms = false;
    bool holidays = false;
    bool anniversaries = false;
};

void RunIcs(const IcsArgs& a, std::string& out) {
    DateCn::IcsOptions o;
    // Both years are parsed before they are compared, so a malformed number is reported by name
    // ahead of any order error; "2026 2025" is refused as FROM_YEAR after TO_YEAR.
    o.from_year = ParseIntArgument(a.from, "FROM_YEAR", DateCn::kFirstYear, DateCn::kLastYear);
    o.to_year = ParseIntArgument(a.to, "TO_YEAR", DateCn::kFirstYear, DateCn::kLastYear);
    if (o.from_year > o.to_year) {
        throw UsageError("FROM_YEAR " + std::to_string(o.from_year) + " is after TO_YEAR " +
                         std::to_string(o.to_year));
    }
    // All four when none is named.
    if (a.festivals || a.terms || a.holidays || a.anniversaries) {
        // Naming any kind turns off every kind not named; with none named, o keeps the defaults of
        // DateCn::IcsOptions.
        o.festivals = a.festivals;
        o.terms = a.terms;
        o.holidays = a.holidays;
        o.anniversaries = a.anniversaries;
    }
    std::vector<DateCn::Anniversary> entries;
    // The anniversary file is read only when anniversaries are exported.
    if (o.anniversaries) {
        entries = data::AnniversaryStore(data::DefaultAnniversaryPath()).List();
    }
    // Holidays() is called only when holidays are wanted, so the holiday data is loaded, and can
    // fail with status 1, only in that case.
    out += DateCn::ExportIcs(o, entries, o.holidays ? &Holidays() : nullptr);
}

Runner SetUpIcs(CLI::App& app) {
    // Kept in a shared_ptr so that the flags CLI11 sets during parse are the ones the runner later
    // reads.
    auto a = std::make_shared<IcsArgs>();
    app.add_option("FROM_YEAR", a->from, "the first year, 1900..2100")->required();
    app.add_option("TO_YEAR", a->to, "the last year")->required();
    app.add_flag("--festivals", a->festivals, "the lunar festivals");
    app.add_flag("--terms", a->terms, "the solar terms");
    app.add_flag("--holidays", a->holidays, "the public holidays and working days");
    app.add_flag("--anniversaries", a->anniversaries, "the user's anniversaries");
    // Replaces the "Example:" footer Run set before it called this setup, since the registration
    // gives an empty example.
    app.footer(
        "All four kinds when none is named.\n\nExample:\n"
        "  kelvara-cli ics 2025 2026 --festivals --terms > almanac.ics");
    return [a](std::string& out) { RunIcs(*a, out); };
}

const bool kRegistered =
    RegisterCommand({"ics", "festivals, terms, holidays as an iCalendar file", "", SetUpIcs});

}  // namespace
}  // namespace kelvara::cli
