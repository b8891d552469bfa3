// mobile NUMBER: the mobile-number reading.
#include <cstddef>
#include <string>

#include "cli/Cli.h"
#include "data/ConnectionStrings.h"
#include "data/DataError.h"
#include "data/ReadingStore.h"
#include "divination/Shouji.h"
#include "text/Trim.h"

namespace kelvara::cli {
namespace {

// The key of the mobile-number table for the trimmed number, then the title, jx and content
// of its row in dream.dll, read as the mobile-number window reads it (the key alone when the
// table has no row for it).
void RunMobile(Args args, std::string& out) {
    const std::string key = divination::shoujiinfostr(text::TrimView(args[0]));
    std::string line = key;
    try {
        const auto reading = data::ReadingStore(data::DreamConnectionString()).Reading(key);
        if (reading) {
            for (const std::string* value :
                 {&reading->title, &reading->verdict, &reading->content}) {
                line += '\t';
                for (const char c : *value) {
                    line += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
                }
            }
        }
    } catch (const data::DataError& error) {
        // A missing or broken data file is the user's to fix: report it as bad input.
        throw UsageError(error.what());
    }
    out += line;
    out += '\n';
}

const bool kMobileRegistered = RegisterCommand(
    {"mobile", "mobile NUMBER",
     "the key of the mobile-number table (digits 8..11 mod 80) and its reading", 1, 1, RunMobile});

}  // namespace
}  // namespace kelvara::cli
