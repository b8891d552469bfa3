// The user's holiday file on any bytes: the parser keeps at most the problems of the first
// lines, in line order, and every day it takes is a day of the calendar's range with a clean
// name and a notice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "calendar/CalendarNames.h"
#include "calendar/Holidays.h"
#include "text/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kelvara::calendar::HolidayFile file = kelvara::calendar::ParseHolidayText(text, "f", 3);
    if (file.problems.size() > 3) {
        std::abort();
    }
    for (std::size_t i = 1; i < file.problems.size(); ++i) {
        if (file.problems[i - 1].line > file.problems[i].line) {
            std::abort();  // out of line order
        }
    }
    for (const kelvara::calendar::HolidayDay& day : file.days) {
        if (!kelvara::calendar::InRange(day.date) || day.name.empty() ||
            kelvara::text::NameFault(day.name) != kelvara::text::Utf8Fault::None ||
            kelvara::text::NameFault(day.notice) != kelvara::text::Utf8Fault::None ||
            day.notice.empty()) {
            std::abort();
        }
    }
    kelvara::calendar::HolidayCalendar calendar;
    calendar.Add(file.days);
    return 0;
}
