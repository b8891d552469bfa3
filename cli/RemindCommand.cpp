// remind [--date YYYY-MM-DD]: the reminders due on a day, as the program's notifications would
// send them, without sending or remembering anything.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "calendar/Reminders.h"
#include "cli/Cli.h"
#include "data/AnniversaryStore.h"
#include "data/ReminderFiles.h"
#include "text/DateText.h"

namespace kelvara::cli {
namespace {

// Returns today's date on the local clock. tm_year counts from 1900 and tm_mon from 0, so a local
// 5 March 2025 (tm_year 125, tm_mon 2, tm_mday 5) becomes 2025-03-05.
std::chrono::year_month_day LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::year_month_day{std::chrono::year(local.tm_year + 1900),
                                       std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                       std::chrono::day(static_cast<unsigned>(local.tm_mday))};
}

// The parsed command line. date_given is the handle SetUpRemind gets back from add_option;
// RunRemind asks it whether --date was given, so it must be set before the runner runs.
struct RemindArgs {
    CLI::Option* date_given = nullptr;
    std::string date;
};

// Writes into out a header line and then one TSV row per reminder due on the chosen day. Each row
// starts with that day, so every row of one run has the same first column.
void RunRemind(const RemindArgs& a, std::string& out) {
    std::chrono::year_month_day today = LocalToday();
    // A given --date replaces the clock's date, even when it names today. A malformed one throws
    // from ParseDateArgument before any file is read.
    if (a.date_given->count() > 0) {
        today = ParseDateArgument(a.date, "--date");
    }
    std::string problem;
    const calendar::ReminderSettings settings =
        data::LoadReminderSettings(data::DefaultSettingsPath(), &problem);
    // A damaged settings file does not stop the command. The problem goes to stderr, and the
    // settings LoadReminderSettings returned are used.
    if (!problem.empty()) {
        std::fprintf(stderr, "kelvara-cli remind: 设置文件已损坏，按默认设置：%s\n",
                     problem.c_str());
    }
    const auto entries = data::AnniversaryStore(data::DefaultAnniversaryPath()).List();
    // The holiday calendar is passed only when the settings turn holidays on; otherwise
    // DueReminders gets a null pointer.
    const calendar::HolidayCalendar* holidays = settings.options.holidays ? &Holidays() : nullptr;
    out += "due\tname\tkind\tdate\tlunar\tdays_before\n";
    // The queried day is formatted once for all rows. The date column holds each reminder's own
    // date, which can differ from it.
    const std::string due = text::FormatIsoDate(today);
    for (const calendar::DueReminder& r :
         calendar::DueReminders(today, entries, holidays, settings.options)) {
        out += due + '\t' + r.name + '\t' + r.kind + '\t' + text::FormatIsoDate(r.date) + '\t' +
               r.LunarText() + '\t' + std::to_string(r.days_before) + '\n';
    }
}

// The options write into a shared RemindArgs. The returned runner holds a copy of the pointer, so
// the parsed values outlive this setup function.
Runner SetUpRemind(CLI::App& app) {
    auto a = std::make_shared<RemindArgs>();
    a->date_given =
        app.add_option("--date", a->date, "the day instead of today")->type_name("DATE");
    app.footer(
        "TSV due, name, kind, date, lunar, days_before; sends and remembers nothing.\n\n"
        "Example:\n  kelvara-cli remind --date 2025-09-30");
    return [a](std::string& out) { RunRemind(*a, out); };
}

// Registered when the program's globals are initialised. The example field is left empty; the
// example is in the footer instead.
const bool kRegistered = RegisterCommand(
    {"remind", "the reminders due on a day, as the program sends them", "", SetUpRemind});

}  // namespace
}  // namespace kelvara::cli
