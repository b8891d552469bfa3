// almanac FROM [TO]: the huangdao rows of VeyoBirth.dll as TSV, read as the daily almanac
// window reads them.
#include <string>
#include <string_view>

#include "cli/Cli.h"
#include "data/ConnectionStrings.h"
#include "data/DataError.h"
#include "data/DayStore.h"
#include "text/DateText.h"

namespace kelvara::cli {
namespace {

constexpr std::string_view kColumns[] = {"gn",   "nn",   "suici", "tszf", "wuhang", "cong",
                                         "pzbj", "jsyq", "yi",    "xsyq", "ji"};

// A TSV cell: tabs and line breaks inside a value would break the row, so they become blanks.
void AppendCell(std::string_view value, std::string& out) {
    for (const char c : value) {
        out += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
    }
}

void CheckDate(std::string_view text) {
    if (!text::ParseDateText(text)) {
        throw UsageError("'" + std::string(text) + "' is not a valid date written year-month-day");
    }
}

void AppendRow(const data::DayRow& row, std::string& out) {
    const std::string* values[] = {&row.date,   &row.overview, &row.suici, &row.tszf,
                                   &row.wuhang, &row.cong,     &row.pzbj,  &row.jsyq,
                                   &row.yi,     &row.xsyq,     &row.ji};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        out += i == 0 ? "" : "\t";
        AppendCell(*values[i], out);
    }
    out += '\n';
}

void RunAlmanac(Args args, std::string& out) {
    const std::string_view from = args[0];
    CheckDate(from);
    const auto first = *text::ParseDateText(from);
    auto last = first;
    if (args.size() == 2) {
        const std::string_view to = args[1];
        CheckDate(to);
        last = *text::ParseDateText(to);
        if (last < first) {
            throw UsageError("FROM " + std::string(from) + " is after TO " + std::string(to));
        }
    }

    const data::DayStore store(data::BirthConnectionString());
    try {
        for (std::size_t i = 0; i < std::size(kColumns); ++i) {
            out += i == 0 ? "" : "\t";
            out += kColumns[i];
        }
        out += '\n';
        if (args.size() == 1) {
            if (const auto row = store.Day(first)) {
                AppendRow(*row, out);
            }
        } else {
            store.Range(first, last, [&](const data::DayRow& row) { AppendRow(row, out); });
        }
    } catch (const data::DataError& error) {
        // A missing or broken data file is the user's to fix: report it as bad input.
        throw UsageError(error.what());
    }
}

const bool kAlmanacRegistered = RegisterCommand(
    {"almanac", "almanac FROM [TO]",
     "the almanac rows (huangdao) of a day or of the days FROM..TO, as TSV", 1, 2, RunAlmanac});

}  // namespace
}  // namespace kelvara::cli
