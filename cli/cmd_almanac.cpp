// almanac FROM [TO]: the huangdao rows of VeyoBirth.dll as TSV, read as the daily almanac
// window reads them.
#include <string>
#include <string_view>

#include "cli/Cli.h"
#include "data/ConnectionStrings.h"
#include "data/Query.h"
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

void RunAlmanac(Args args, std::string& out) {
    const std::string_view from = args[0];
    CheckDate(from);
    std::string sql;
    if (args.size() == 1) {
        // The window's own statement, with the date text exactly as given.
        sql = "Select top 1 * from huangdao where gn = #" + std::string(from) + "#";
    } else {
        const std::string_view to = args[1];
        CheckDate(to);
        if (*text::ParseDateText(to) < *text::ParseDateText(from)) {
            throw UsageError("FROM " + std::string(from) + " is after TO " + std::string(to));
        }
        sql = "select * from huangdao where gn between #" + std::string(from) + "# and #" +
              std::string(to) + "# order by gn";
    }

    data::Query query;
    query.SetConnectionString(data::BirthConnectionString());
    query.SetSql(sql);
    try {
        query.Open();
        for (std::size_t i = 0; i < std::size(kColumns); ++i) {
            out += i == 0 ? "" : "\t";
            out += kColumns[i];
        }
        out += '\n';
        for (; !query.Eof(); query.Next()) {
            for (std::size_t i = 0; i < std::size(kColumns); ++i) {
                out += i == 0 ? "" : "\t";
                AppendCell(query.FieldByName(kColumns[i]), out);
            }
            out += '\n';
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
