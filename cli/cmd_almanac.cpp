// almanac FROM [TO] [--extended] [--json]: the huangdao rows of VeyoBirth.dll as TSV (or
// JSON), read as the daily almanac window reads them; --extended adds the day's signs
// (almanac/DaySigns.h) at the end. The rows of a range are written as they are read, so memory
// stays flat whatever the range; a damaged file stops the output with an error (exit status 1)
// after the complete rows before the damage (with --json: complete objects, the array left
// open).
#include <CLI/CLI.hpp>

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "almanac/DaySigns.h"
#include "cli/Cli.h"
#include "data/ConnectionStrings.h"
#include "data/DayStore.h"
#include "text/DateText.h"

namespace kelvara::cli {
namespace {

constexpr std::string_view kColumns[] = {"gn",   "nn",   "suici", "tszf", "wuhang", "cong",
                                         "pzbj", "jsyq", "yi",    "xsyq", "ji"};

constexpr std::string_view kExtendedColumns[] = {"xishen", "fushen", "caishen", "yanggui", "yingui",
                                                 "hou",    "wuhou",  "shujiu",  "sanfu"};

// Output is passed on whenever this much has gathered.
constexpr std::size_t kFlushBytes = 64 * 1024;

struct AlmanacArgs {
    std::string from;
    std::string to;
    CLI::Option* to_given = nullptr;
    bool extended = false;
    bool json = false;
};

void RunAlmanac(const AlmanacArgs& a, std::string& out) {
    const auto first = ParseDateArgument(a.from, "FROM");
    auto last = first;
    if (a.to_given->count() > 0) {
        last = ParseDateArgument(a.to, "TO");
        if (last < first) {
            throw UsageError("FROM " + QuoteArgument(a.from) + " is after TO " +
                             QuoteArgument(a.to));
        }
    }
    std::vector<std::string_view> columns(std::begin(kColumns), std::end(kColumns));
    if (a.extended) {
        columns.insert(columns.end(), std::begin(kExtendedColumns), std::end(kExtendedColumns));
    }
    Table table(out, columns, a.json);
    // Every day asked for must be in the file: a day it lacks is an error, not a shorter list.
    // The complete rows read before an error are written before it is reported.
    try {
        data::DayStore(data::BirthConnectionString())
            .Range(first, last, [&](const data::DayRow& row) {
                std::vector<std::string_view> cells = {
                    row.date, row.overview, row.suici, row.tszf, row.wuhang, row.cong,
                    row.pzbj, row.jsyq,     row.yi,    row.xsyq, row.ji};
                almanac::DaySigns s;
                if (a.extended) {
                    const auto date = text::ParseDateText(row.date);
                    if (!date) {
                        throw std::runtime_error("the data file's row has no date: " + row.date);
                    }
                    s = almanac::SignsOf(*date);
                    cells.insert(cells.end(), {s.xishen, s.fushen, s.caishen, s.yanggui, s.yingui,
                                               s.hou, s.wuhou, s.shujiu, s.sanfu});
                }
                table.Row(cells);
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
    table.Finish();
}

Runner SetUpAlmanac(CLI::App& app) {
    auto a = std::make_shared<AlmanacArgs>();
    app.add_option("FROM", a->from, "the day, YYYY-MM-DD")->required();
    a->to_given = app.add_option("TO", a->to, "the last day of a range, YYYY-MM-DD");
    app.add_flag("--extended", a->extended, "add the day's signs (see below)");
    AddJsonFlag(app, a->json);
    app.footer(
        "The columns are those of the data file (gn: the date, nn: the overview, yi: 宜,\n"
        "ji: 忌, ...). --extended adds the directions of 喜神 福神 财神 阳贵神 阴贵神,\n"
        "the 候 with its 物候, and the 数九 and 三伏 counts.\n\n"
        "Example:\n  kelvara-cli almanac 2024-01-05 2024-01-07 --extended");
    return [a](std::string& out) { RunAlmanac(*a, out); };
}

const bool kAlmanacRegistered =
    RegisterCommand({"almanac", "the almanac rows (黄道) of a day or days: TSV", "", SetUpAlmanac});

}  // namespace
}  // namespace kelvara::cli
