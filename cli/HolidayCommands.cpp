// holidays YEAR: the public holidays and adjusted working days of a Gregorian year; and the
// holiday arrangements the other commands read.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "calendar/CalendarNames.h"
#include "calendar/Holidays.h"
#include "cli/Cli.h"
#include "data/ConnectionStrings.h"
#include "data/HolidayStore.h"
#include "text/DateText.h"
#include "text/IntConv.h"

namespace kelvara::cli {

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

void RunHolidays(Args args, std::string& out) {
    std::int64_t year = 0;
    try {
        year = text::StrToInt64(args[0]);
    } catch (const text::ConversionError& e) {
        throw UsageError(std::string("YEAR: ") + e.what());
    }
    if (year < calendar::kFirstYear || year > calendar::kLastYear) {
        throw UsageError("YEAR " + std::to_string(year) + " lies outside " +
                         std::to_string(calendar::kFirstYear) + ".." +
                         std::to_string(calendar::kLastYear));
    }
    const auto days = Holidays().DaysOfYear(static_cast<int>(year));
    out += "date\tname\tkind\n";
    for (const calendar::HolidayDay& d : days) {
        out += text::FormatIsoDate(d.date);
        out += '\t';
        out += d.name;
        out += '\t';
        out += calendar::KindMark(d.kind);
        out += '\n';
    }
    if (days.empty()) {
        const std::string why = "kelvara-cli holidays: no holiday arrangement is known for " +
                                std::to_string(year) + "\n";
        std::fputs(why.c_str(), stderr);
    }
}

const bool kRegistered = RegisterCommand(
    {"holidays", "holidays YEAR",
     "TSV of the year's public holidays (休) and adjusted working days (班)", 1, 1, RunHolidays});

}  // namespace
}  // namespace kelvara::cli
