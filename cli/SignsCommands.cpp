// hours DATE: the twelve double-hours of a day; bazi "YYYY-MM-DD HH:MM": the 八字 of a birth
// time. Both as TSV.
#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <string_view>

#include "almanac/DaySigns.h"
#include "cli/Cli.h"

namespace kelvara::cli {
namespace {

// Writes one TSV row per double-hour from HoursOf. The first eight cells are each followed by a
// tab, and ji ends the row with a newline, so no row has a trailing tab.
void RunHours(const std::string& day, std::string& out) {
    const auto date = ParseDateArgument(day, "DATE");
    out += "hour\trange\tganzhi\ttianshen\tluck\tchong\tsha\tyi\tji\n";
    for (const almanac::HourRow& row : almanac::HoursOf(date)) {
        for (const std::string_view cell :
             {std::string_view(row.hour), std::string_view(row.range), std::string_view(row.ganzhi),
              std::string_view(row.tianshen), row.Luck(), std::string_view(row.chong),
              std::string_view(row.sha), std::string_view(row.yi)}) {
            out += cell;
            out += '\t';
        }
        out += row.ji;
        out += '\n';
    }
}

// "YYYY-MM-DD HH:MM", the clock on 24 hours.
void RunBazi(const std::string& time, std::string& out) {
    const std::string_view text = time;
    // Builds the one usage error shared by every malformed shape of TIME; each failing check
    // throws it.
    const auto bad = [&] {
        return UsageError("TIME " + QuoteArgument(text) +
                          " is not a birth time written \"YYYY-MM-DD HH:MM\" (24-hour clock)");
    };
    // The first space splits date from clock: "1990-05-05 23:30" gives date "1990-05-05" and clock
    // "23:30". Any later space stays in the clock and fails its length check.
    const auto blank = text.find(' ');
    if (blank == std::string_view::npos) {
        throw bad();
    }
    const auto date = ParseDateArgument(text.substr(0, blank), "the date of TIME");
    const std::string_view clock = text.substr(blank + 1);
    // Reads the two digit characters at offset at as a number from 0 to 99. It is only called
    // after the size check below, so at + 1 lies inside clock.
    const auto digits = [&](std::size_t at) {
        if (clock[at] < '0' || clock[at] > '9' || clock[at + 1] < '0' || clock[at + 1] > '9') {
            throw bad();
        }
        return (clock[at] - '0') * 10 + (clock[at + 1] - '0');
    };
    // The clock must be exactly five characters with a colon in the middle, so "9:30" and
    // "23:30:00" are both rejected.
    if (clock.size() != 5 || clock[2] != ':') {
        throw bad();
    }
    const int hour = digits(0);
    const int minute = digits(3);
    // Two digits allow up to 99, so the range is checked here: "24:00" and "12:60" are rejected.
    if (hour > 23 || minute > 59) {
        throw bad();
    }
    const almanac::Bazi bazi = almanac::BaziOf(date, hour, minute);
    // The labels follow the order of bazi.pillars and bazi.nayin: year, month, day, hour.
    static constexpr std::string_view kPillars[] = {"年", "月", "日", "时"};
    out += "pillar\tganzhi\tnayin\n";
    for (std::size_t i = 0; i < 4; ++i) {
        out += std::string(kPillars[i]) + "\t" + bazi.pillars[i] + "\t" + bazi.nayin[i] + "\n";
    }
    out += "wuxing\t" + almanac::ElementsText(bazi.elements) + "\n";
    out += "shengxiao\t" + bazi.animal + "\n";
    // When BaziOf sets near_jie, a note follows. If its text starts with 立春, the note names the
    // year and month pillars; otherwise it names only the month pillar.
    if (bazi.near_jie) {
        const bool lichun = bazi.near_jie->starts_with("立春");
        out += "note\t" + *bazi.near_jie + (lichun ? "，年柱与月柱" : "，月柱") +
               "以出生的确切分钟为准\n";
    }
}

Runner SetUpHours(CLI::App& app) {
    // The shared string is kept alive by the returned runner, which reads it after parsing.
    auto day = std::make_shared<std::string>();
    app.add_option("DATE", *day, "the day, YYYY-MM-DD")->required();
    return [day](std::string& out) { RunHours(*day, out); };
}

Runner SetUpBazi(CLI::App& app) {
    auto time = std::make_shared<std::string>();
    app.add_option("TIME", *time, "\"YYYY-MM-DD HH:MM\", China Standard Time")->required();
    return [time](std::string& out) { RunBazi(*time, out); };
}

// Each command registers itself when the globals are initialised; the flags exist only to hold the
// calls' results.
const bool kHoursRegistered =
    RegisterCommand({"hours", "the twelve double-hours (十二时辰) of a day: TSV",
                     "kelvara-cli hours 2024-01-05", SetUpHours});
const bool kBaziRegistered =
    RegisterCommand({"bazi", "the 八字 of a birth time: pillars, 纳音, elements",
                     "kelvara-cli bazi \"1990-05-05 23:30\"", SetUpBazi});

}  // namespace
}  // namespace kelvara::cli
