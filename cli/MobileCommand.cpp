// mobile NUMBER: the mobile-number reading.
#include <string>

#include "cli/Cli.h"
#include "data/ConnectionStrings.h"
#include "data/ReadingStore.h"
#include "divination/Shouji.h"
#include "text/IntConv.h"
#include "text/Trim.h"
#include "text/Tsv.h"

namespace kelvara::cli {
namespace {

// The key of the mobile-number table for the trimmed number, then the title, jx and content
// of its row in dream.dll, read as the mobile-number window reads it (the key alone when the
// table has no row for it).
void RunMobile(Args args, std::string& out) {
    std::string key;
    try {
        key = divination::shoujiinfostr(text::TrimView(args[0]));
    } catch (const text::ConversionError&) {
        // The key is read from places 8 to 11 of the number; name what was typed, not a slice
        // of its bytes.
        throw UsageError("NUMBER " + QuoteArgument(args[0]) +
                         " has no digits at places 8 to 11, where the key is read");
    }
    std::string line = key;
    if (const auto reading = data::ReadingStore(data::DreamConnectionString()).Reading(key)) {
        for (const std::string* value : {&reading->title, &reading->verdict, &reading->content}) {
            line += '\t';
            text::AppendTsvCell(*value, line);
        }
    }
    out += line;
    out += '\n';
}

const bool kMobileRegistered = RegisterCommand(
    {"mobile", "mobile NUMBER",
     "the key of the mobile-number table (digits 8..11 mod 80) and its reading", 1, 1, RunMobile});

}  // namespace
}  // namespace kelvara::cli
