// days FROM TO and calendar YEAR MONTH: the calendar engine's texts for terminals and scripts.
#include <chrono>
#include <cstdint>
#include <string>

#include "calendar/DateCn.h"
#include "calendar/Holidays.h"
#include "cli/Cli.h"
#include "text/DateText.h"
#include "text/IntConv.h"

namespace kelvara::cli {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

DateCn::Date ParseDayInRange(std::string_view text, std::string_view what) {
    return ParseDateArgument(text, what);
}

void RunDays(Args args, std::string& out) {
    const DateCn::Date from = ParseDayInRange(args[0], "FROM");
    const DateCn::Date to = ParseDayInRange(args[1], "TO");
    if (sys_days{from} > sys_days{to}) {
        throw UsageError("FROM " + text::FormatIsoDate(from) + " is after TO " +
                         text::FormatIsoDate(to));
    }
    const auto count = static_cast<std::size_t>((sys_days{to} - sys_days{from}).count() + 1);
    out.reserve(out.size() + 96 + count * 96);
    out +=
        "date\tlunar_code\tlunar_month\tlunar_day\tlunar_festival\tsolar_term\t"
        "solar_festival\tzodiac\tconstellation\tholiday\n";
    const calendar::HolidayCalendar& holidays = Holidays();
    for (sys_days d{from}; d <= sys_days{to}; d += days{1}) {
        const DateCn::Date date{d};
        out += text::FormatIsoDate(date);
        out += '\t';
        out += std::to_string(DateCn::LunarDate(date));
        out += '\t';
        out += DateCn::LunarMonthName(date);
        out += '\t';
        out += DateCn::LunarDayName(date);
        out += '\t';
        out += DateCn::LunarFestival(date);
        out += '\t';
        out += DateCn::SolarTermName(date);
        out += '\t';
        out += DateCn::SolarFestival(static_cast<int>(static_cast<unsigned>(date.day())), date);
        out += '\t';
        out += DateCn::ZodiacName(date);
        out += '\t';
        out += DateCn::ConstellationName(date);
        out += '\t';
        out += holidays.Label(date);
        out += '\n';
    }
}

int ParseNumberIn(std::string_view text, std::string_view what, int low, int high) {
    std::int64_t value = 0;
    try {
        value = text::StrToInt64(text);
    } catch (const text::ConversionError& e) {
        throw UsageError(std::string(what) + ": " + e.what());
    }
    if (value < low || value > high) {
        throw UsageError(std::string(what) + " " + std::to_string(value) + " lies outside " +
                         std::to_string(low) + ".." + std::to_string(high));
    }
    return static_cast<int>(value);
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
void RunCalendar(Args args, std::string& out) {
    const int year = ParseNumberIn(args[0], "YEAR", DateCn::kFirstYear, DateCn::kLastYear);
    const int month = ParseNumberIn(args[1], "MONTH", 1, 12);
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

const bool kDaysRegistered = RegisterCommand(
    {"days", "days FROM TO",
     "TSV: lunar date, festivals, solar term, zodiac, sign, holiday (休/班) of each day", 2, 2,
     RunDays});
const bool kCalendarRegistered =
    RegisterCommand({"calendar", "calendar YEAR MONTH", "the month as a grid with its lunar texts",
                     2, 2, RunCalendar});

}  // namespace
}  // namespace kelvara::cli
