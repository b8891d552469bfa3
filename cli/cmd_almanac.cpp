// almanac FROM [TO] [--extended]: the huangdao rows of VeyoBirth.dll as TSV, read as the daily
// almanac window reads them; --extended adds the day's signs (almanac/DaySigns.h) at the end.
// The rows of a range are written as they are read, so memory stays flat whatever the range;
// a damaged file stops the output with an error (exit status 1) after the complete rows
// before the damage.
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "almanac/DaySigns.h"
#include "cli/Cli.h"
#include "data/ConnectionStrings.h"
#include "data/DayStore.h"
#include "text/DateText.h"
#include "text/Tsv.h"

namespace kelvara::cli {
namespace {

constexpr std::string_view kColumns[] = {"gn",   "nn",   "suici", "tszf", "wuhang", "cong",
                                         "pzbj", "jsyq", "yi",    "xsyq", "ji"};

constexpr std::string_view kExtendedColumns[] = {"xishen", "fushen", "caishen", "yanggui", "yingui",
                                                 "hou",    "wuhou",  "shujiu",  "sanfu"};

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
}

// The signs of the row's day, each cell after a tab.
void AppendSigns(const data::DayRow& row, std::string& out) {
    const auto date = text::ParseDateText(row.date);
    if (!date) {
        throw std::runtime_error("the data file's row has no date: " + row.date);
    }
    const almanac::DaySigns s = almanac::SignsOf(*date);
    for (const std::string* cell : {&s.xishen, &s.fushen, &s.caishen, &s.yanggui, &s.yingui, &s.hou,
                                    &s.wuhou, &s.shujiu, &s.sanfu}) {
        out += '\t';
        text::AppendTsvCell(*cell, out);
    }
}

void RunAlmanac(Args all_args, std::string& out) {
    std::vector<std::string_view> args;
    bool extended = false;
    for (const std::string_view a : all_args) {
        if (a == "--extended") {
            extended = true;
        } else {
            args.push_back(a);
        }
    }
    if (args.empty() || args.size() > 2) {
        throw UsageError("give FROM, or FROM and TO, and at most --extended");
    }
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
    for (std::size_t i = 0; extended && i < std::size(kExtendedColumns); ++i) {
        out += '\t';
        out += kExtendedColumns[i];
    }
    out += '\n';
    // Every day asked for must be in the file: a day it lacks is an error, not a shorter list.
    // The complete rows read before an error are written before it is reported.
    try {
        data::DayStore(data::BirthConnectionString())
            .Range(first, last, [&](const data::DayRow& row) {
                AppendRow(row, out);
                if (extended) {
                    AppendSigns(row, out);
                }
                out += '\n';
                if (out.size() >= kFlushBytes) {
                    FlushOutput(out);
                }
            });
    } catch (...) {
        try {
            FlushOutput(out);
        } catch (const std::exception&) {
            // stdout is gone: the error at hand is still the one to report.
        }
        throw;
    }
}

const bool kAlmanacRegistered = RegisterCommand(
    {"almanac", "almanac FROM [TO] [--extended]",
     "the almanac rows (huangdao) of a day or of the days FROM..TO, as TSV; --extended adds the "
     "directions of 喜神 福神 财神 阳贵神 阴贵神, 候, 物候, 数九 and 三伏",
     1, 3, RunAlmanac});

}  // namespace
}  // namespace kelvara::cli
