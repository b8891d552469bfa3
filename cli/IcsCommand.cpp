// ics FROM_YEAR TO_YEAR [--festivals] [--terms] [--holidays] [--anniversaries]: the calendar
// as an iCalendar file on standard output.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "calendar/IcsExport.h"
#include "cli/Cli.h"
#include "data/AnniversaryStore.h"
#include "text/IntConv.h"

namespace kelvara::cli {
namespace {

int ParseYear(std::string_view text, std::string_view what) {
    std::int64_t value = 0;
    try {
        value = text::StrToInt64(text);
    } catch (const text::ConversionError& e) {
        throw UsageError(std::string(what) + ": " + e.what());
    }
    if (value < DateCn::kFirstYear || value > DateCn::kLastYear) {
        throw UsageError(std::string(what) + " " + std::to_string(value) + " lies outside " +
                         std::to_string(DateCn::kFirstYear) + ".." +
                         std::to_string(DateCn::kLastYear));
    }
    return static_cast<int>(value);
}

void RunIcs(Args args, std::string& out) {
    DateCn::IcsOptions o;
    o.from_year = ParseYear(args[0], "FROM_YEAR");
    o.to_year = ParseYear(args[1], "TO_YEAR");
    if (o.from_year > o.to_year) {
        throw UsageError("FROM_YEAR " + std::to_string(o.from_year) + " is after TO_YEAR " +
                         std::to_string(o.to_year));
    }
    if (args.size() > 2) {
        o.festivals = o.terms = o.holidays = o.anniversaries = false;
    }
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--festivals") {
            o.festivals = true;
        } else if (args[i] == "--terms") {
            o.terms = true;
        } else if (args[i] == "--holidays") {
            o.holidays = true;
        } else if (args[i] == "--anniversaries") {
            o.anniversaries = true;
        } else {
            throw UsageError("unknown option '" + std::string(args[i]) + "'");
        }
    }
    std::vector<DateCn::Anniversary> entries;
    if (o.anniversaries) {
        entries = data::AnniversaryStore(data::DefaultAnniversaryPath()).List();
    }
    out += DateCn::ExportIcs(o, entries, o.holidays ? &Holidays() : nullptr);
}

const bool kRegistered = RegisterCommand(
    {"ics", "ics FROM_YEAR TO_YEAR [--festivals] [--terms] [--holidays] [--anniversaries]",
     "iCalendar file of the span's lunar festivals, solar terms, holidays and anniversaries "
     "(all four when none is named)",
     2, 6, RunIcs});

}  // namespace
}  // namespace kelvara::cli
