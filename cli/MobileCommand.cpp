// mobile NUMBER: the mobile-number reading.
#include <cstddef>
#include <string>

#include "cli/Cli.h"
#include "data/ConnectionStrings.h"
#include "data/Query.h"
#include "divination/Shouji.h"
#include "text/Trim.h"

namespace kelvara::cli {
namespace {

// The key of the mobile-number table for the trimmed number, then the title, jx and content
// of its row in dream.dll, read with the mobile-number window's statement (the key alone when
// the table has no row for it).
void RunMobile(Args args, std::string& out) {
    const std::string key = divination::shoujiinfostr(text::TrimView(args[0]));
    std::string line = key;
    try {
        data::Query query;
        query.SetConnectionString(data::DreamConnectionString());
        query.SetSql("select title,jx,content from shouji where num = '" + key + "'");
        query.Open();
        if (query.HasRows()) {
            for (std::size_t i = 0; i < 3; ++i) {
                line += '\t';
                for (const char c : query.Field(i)) {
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
