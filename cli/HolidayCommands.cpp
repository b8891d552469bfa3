// holidays YEAR: the public holidays and adjusted working days of a Gregorian year; and the
// holiday arrangements the other commands read.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>

#include "calendar/CalendarNames.h"
#include "calendar/Holidays.h"
#include "cli/Cli.h"
#include "data/ConnectionStrings.h"
#include "data/HolidayStore.h"
#include "text/DateText.h"

namespace kelvara::cli {

// Loaded by the first caller only. If the initialiser throws, C++ runs it again at the next call,
// so a DataError reaches that caller and a later call retries. The user file's problems are
// written once for each successful load.
const calendar::HolidayCalendar& Holidays() {
    static const std::unique_ptr<const calendar::HolidayCalendar> loaded = [] {
        data::HolidayLoad load =
            data::LoadHolidays(data::BirthConnectionString(), data::DefaultHolidayOverridePath());
        for (const std::string& problem : load.ProblemLines()) {
            WriteMessage("", problem);
        }
        return std::make_unique<const calendar::HolidayCalendar>(std::move(load.calendar));
    }();
    return *loaded;
}

namespace {

struct HolidaysArgs {
    std::string year;
    bool json = false;
};

void RunHolidays(const HolidaysArgs& a, std::string& out) {
    // The year is checked before any holiday data is loaded, so a bad YEAR ends with status 2 even
    // when the data file is missing.
    const int year = ParseIntArgument(a.year, "YEAR", calendar::kFirstYear, calendar::kLastYear);
    const auto days = Holidays().DaysOfYear(year);
    Table table(out, {"date", "name", "kind"}, a.json);
    for (const calendar::HolidayDay& d : days) {
        table.Row({text::FormatIsoDate(d.date), d.name, calendar::KindMark(d.kind)});
    }
    table.Finish();
    // An unknown year is not an error: the header line or an empty JSON array still goes to stdout
    // with status 0, and only this note goes to stderr.
    if (days.empty()) {
        const std::string why = "kelvara-cli holidays: no holiday arrangement is known for " +
                                std::to_string(year) + "\n";
        std::fputs(why.c_str(), stderr);
    }
}

Runner SetUpHolidays(CLI::App& app) {
    // Shared by the option binding, which CLI11 fills during parse, and the runner, which reads it
    // afterwards.
    auto a = std::make_shared<HolidaysArgs>();
    app.add_option("YEAR", a->year, "the year, 1900..2100")->required();
    AddJsonFlag(app, a->json);
    return [a](std::string& out) { RunHolidays(*a, out); };
}

const bool kRegistered =
    RegisterCommand({"holidays", "public holidays (休) and working days (班): TSV",
                     "kelvara-cli holidays 2025", SetUpHolidays});

}  // namespace
}  // namespace kelvara::cli
