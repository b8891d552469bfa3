// days FROM TO and calendar YEAR [MONTH]: the calendar engine's texts for terminals and scripts.
#include <CLI/CLI.hpp>

#include <chrono>
#include <memory>
#include <string>

#include "calendar/DateCn.h"
#include "calendar/Holidays.h"
#include "cli/Cli.h"
#include "text/DateText.h"

namespace kelvara::cli {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

// The lunar month as the column shows it: a leap month in the ordinary months' form, "闰六月".
std::string MonthColumn(DateCn::Date date) {
    std::string name = DateCn::LunarMonthName(date);
    if (name.starts_with("闰") && !name.ends_with("月")) {
        name += "月";
    }
    return name;
}

struct DaysArgs {
    std::string from;
    std::string to;
    bool json = false;
};

void RunDays(const DaysArgs& a, std::string& out) {
    const DateCn::Date from = ParseDateArgument(a.from, "FROM");
    const DateCn::Date to = ParseDateArgument(a.to, "TO");
    if (sys_days{from} > sys_days{to}) {
        throw UsageError("FROM " + text::FormatIsoDate(from) + " is after TO " +
                         text::FormatIsoDate(to));
    }
    const auto count = static_cast<std::size_t>((sys_days{to} - sys_days{from}).count() + 1);
    out.reserve(out.size() + 96 + count * (a.json ? 256 : 96));
    Table table(out,
                {"date", "lunar_code", "lunar_month", "lunar_day", "lunar_festival", "solar_term",
                 "solar_festival", "zodiac", "constellation", "holiday"},
                a.json);
    const calendar::HolidayCalendar& holidays = Holidays();
    for (sys_days d{from}; d <= sys_days{to}; d += days{1}) {
        const DateCn::Date date{d};
        table.Row(
            {text::FormatIsoDate(date), std::to_string(DateCn::LunarDate(date)), MonthColumn(date),
             DateCn::LunarDayName(date), DateCn::LunarFestival(date), DateCn::SolarTermName(date),
             DateCn::SolarFestival(static_cast<int>(static_cast<unsigned>(date.day())), date),
             DateCn::ZodiacName(date), DateCn::ConstellationName(date), holidays.Label(date)});
    }
    table.Finish();
}

Runner SetUpDays(CLI::App& app) {
    auto a = std::make_shared<DaysArgs>();
    app.add_option("FROM", a->from, "the first day, YYYY-MM-DD")->required();
    app.add_option("TO", a->to, "the last day, YYYY-MM-DD")->required();
    AddJsonFlag(app, a->json);
    return [a](std::string& out) { RunDays(*a, out); };
}

constexpr std::size_t kCellWidth = 8;

// Appends `text` centred in a cell of kCellWidth columns.
void AppendCell(std::string& line, std::string_view text) {
    const std::size_t width = DisplayWidth(text);
    const std::size_t left = width < kCellWidth ? (kCellWidth - width) / 2 : 0;
    line.append(left, ' ');
    line += text;
    if (width + left < kCellWidth) {
        line.append(kCellWidth - width - left, ' ');
    }
}

void EndLine(std::string& out, std::string& line) {
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    out += line;
    out += '\n';
    line.clear();
}

// The month as a grid, Sunday first: a row of day numbers over a row of lunar texts per week.
void AppendMonth(int year, int month, std::string& out) {
    const DateCn::Date first{std::chrono::year{year},
                             std::chrono::month{static_cast<unsigned>(month)}, std::chrono::day{1}};
    const int length = DateCn::DaysInMonth(year, month);
    const auto lead = static_cast<int>(std::chrono::weekday{sys_days{first}}.c_encoding());

    std::string line;
    const std::string title = std::to_string(year) + "年" + std::to_string(month) + "月";
    line.append((7 * kCellWidth - DisplayWidth(title)) / 2, ' ');
    line += title;
    EndLine(out, line);
    for (const std::string_view name : calendar::kWeekdays) {
        AppendCell(line, name);
    }
    EndLine(out, line);

    std::string lunar;
    for (int cell = 0; cell < lead + length; ++cell) {
        const int day = cell - lead + 1;
        if (day < 1) {
            AppendCell(line, "");
            AppendCell(lunar, "");
        } else {
            const DateCn::Date date{first.year(), first.month(),
                                    std::chrono::day{static_cast<unsigned>(day)}};
            AppendCell(line, std::to_string(day));
            AppendCell(lunar, DateCn::CalendarCellText(date).text);
        }
        if (cell % 7 == 6 || cell == lead + length - 1) {
            EndLine(out, line);
            EndLine(out, lunar);
        }
    }
}

struct CalendarArgs {
    std::string year;
    std::string month;
    CLI::Option* month_given = nullptr;
};

// One month, or the twelve months of the year separated by a blank line.
void RunCalendar(const CalendarArgs& a, std::string& out) {
    const int year = ParseIntArgument(a.year, "YEAR", DateCn::kFirstYear, DateCn::kLastYear);
    if (a.month_given->count() > 0) {
        AppendMonth(year, ParseIntArgument(a.month, "MONTH", 1, 12), out);
        return;
    }
    for (int month = 1; month <= 12; ++month) {
        out += month == 1 ? "" : "\n";
        AppendMonth(year, month, out);
    }
}

Runner SetUpCalendar(CLI::App& app) {
    auto a = std::make_shared<CalendarArgs>();
    app.add_option("YEAR", a->year, "the year, 1900..2100")->required();
    a->month_given = app.add_option("MONTH", a->month, "the month, 1..12 (all twelve without)");
    return [a](std::string& out) { RunCalendar(*a, out); };
}

const bool kDaysRegistered =
    RegisterCommand({"days", "lunar date, festivals, term, sign, holiday: TSV",
                     "kelvara-cli days 2024-02-01 2024-02-29", SetUpDays});
const bool kCalendarRegistered =
    RegisterCommand({"calendar", "a month or a year as grids with the lunar texts",
                     "kelvara-cli calendar 2024 2", SetUpCalendar});

}  // namespace
}  // namespace kelvara::cli
