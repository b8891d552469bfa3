// almanac FROM [TO]: the huangdao rows of VeyoBirth.dll as TSV, read as the daily almanac
// window reads them. The rows of a range are written as they are read, so memory stays flat
// whatever the range; a damaged file stops the output with an error (exit status 1) after the
// complete rows before the damage.
#include <string>
#include <string_view>

#include "cli/Cli.h"
#include "data/ConnectionStrings.h"
#include "data/DayStore.h"
#include "text/Tsv.h"

namespace kelvara::cli {
namespace {

constexpr std::string_view kColumns[] = {"gn",   "nn",   "suici", "tszf", "wuhang", "cong",
                                         "pzbj", "jsyq", "yi",    "xsyq", "ji"};

// Output is passed on whenever this much has gathered.
constexpr std::size_t kFlushBytes = 64 * 1024;

void AppendRow(const data::DayRow& row, std::string& out) {
    const std::string* values[] = {&row.date,   &row.overview, &row.suici, &row.tszf,
                                   &row.wuhang, &row.cong,     &row.pzbj,  &row.jsyq,
                                   &row.yi,     &row.xsyq,     &row.ji};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        out += i == 0 ? "" : "\t";
        text::AppendTsvCell(*values[i], out);
    }
    out += '\n';
}

void RunAlmanac(Args args, std::string& out) {
    const auto first = ParseDateArgument(args[0], "FROM");
    auto last = first;
    if (args.size() == 2) {
        last = ParseDateArgument(args[1], "TO");
        if (last < first) {
            throw UsageError("FROM " + QuoteArgument(args[0]) + " is after TO " +
                             QuoteArgument(args[1]));
        }
    }
    for (std::size_t i = 0; i < std::size(kColumns); ++i) {
        out += i == 0 ? "" : "\t";
        out += kColumns[i];
    }
    out += '\n';
    // Every day asked for must be in the file: a day it lacks is an error, not a shorter list.
    data::DayStore(data::BirthConnectionString()).Range(first, last, [&](const data::DayRow& row) {
        AppendRow(row, out);
        if (out.size() >= kFlushBytes) {
            FlushOutput(out);
        }
    });
}

const bool kAlmanacRegistered = RegisterCommand(
    {"almanac", "almanac FROM [TO]",
     "the almanac rows (huangdao) of a day or of the days FROM..TO, as TSV", 1, 2, RunAlmanac});

}  // namespace
}  // namespace kelvara::cli
