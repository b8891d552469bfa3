// remind [--date YYYY-MM-DD]: the reminders due on a day, as the program's notifications would
// send them, without sending or remembering anything.
#include <cstdio>
#include <ctime>
#include <string>

#include "calendar/Reminders.h"
#include "cli/Cli.h"
#include "data/AnniversaryStore.h"
#include "data/ReminderFiles.h"
#include "text/DateText.h"

namespace kelvara::cli {
namespace {

std::chrono::year_month_day LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::year_month_day{std::chrono::year(local.tm_year + 1900),
                                       std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                       std::chrono::day(static_cast<unsigned>(local.tm_mday))};
}

void RunRemind(Args args, std::string& out) {
    std::chrono::year_month_day today = LocalToday();
    if (!args.empty()) {
        if (args[0] != "--date" || args.size() != 2) {
            throw UsageError("usage: kelvara-cli remind [--date YYYY-MM-DD]");
        }
        today = ParseDateArgument(args[1], "--date");
    }
    std::string problem;
    const calendar::ReminderSettings settings =
        data::LoadReminderSettings(data::DefaultSettingsPath(), &problem);
    if (!problem.empty()) {
        std::fprintf(stderr, "kelvara-cli remind: 设置文件已损坏，按默认设置：%s\n",
                     problem.c_str());
    }
    const auto entries = data::AnniversaryStore(data::DefaultAnniversaryPath()).List();
    const calendar::HolidayCalendar* holidays = settings.options.holidays ? &Holidays() : nullptr;
    out += "due\tname\tkind\tdate\tlunar\tdays_before\n";
    const std::string due = text::FormatIsoDate(today);
    for (const calendar::DueReminder& r :
         calendar::DueReminders(today, entries, holidays, settings.options)) {
        out += due + '\t' + r.name + '\t' + r.kind + '\t' + text::FormatIsoDate(r.date) + '\t' +
               r.LunarText() + '\t' + std::to_string(r.days_before) + '\n';
    }
}

const bool kRegistered = RegisterCommand(
    {"remind", "remind [--date YYYY-MM-DD]",
     "the reminders due on a day (default today), as the program would send them (TSV due, "
     "name, kind, date, lunar, days_before); sends and remembers nothing",
     0, 2, RunRemind});

}  // namespace
}  // namespace kelvara::cli
