#pragma once
// The calendar as an iCalendar file (RFC 5545) for the user's own calendar program: lunar
// festivals, solar terms, public holidays and adjusted working days, and the user's
// anniversaries over a span of Gregorian years. Every occurrence is an all-day event of its
// own with a UID made from what it is and its year, so importing a newer export updates the
// events instead of adding copies. An anniversary's UID is "anniversary-<token>-<year>@kelvara"
// with the entry's token (unique across files, so that the exports of several people can go
// into one shared calendar) and the lunar or Gregorian year of the occurrence; an entry
// without a token (of a file written by an earlier version) has its id in place of the token.
// An anniversary with a reminder carries it as a VALARM (ACTION:DISPLAY) at 09:00 on the day
// (当天) or N days before (提前N天), its description the notification's summary.
// Written with libical.
#include <cstdint>
#include <string>
#include <vector>

#include "calendar/Anniversary.h"
#include "calendar/Holidays.h"

namespace DateCn {

struct IcsOptions {
    int from_year = 0;
    int to_year = 0;
    bool festivals = true;
    bool terms = true;
    bool holidays = true;
    bool anniversaries = true;
    std::int64_t stamp = 0;  // DTSTAMP as seconds since 1970 (UTC); 0 for the current time
};

// The whole file, CRLF line ends, UTF-8. The holidays come from `holidays` (none without):
// each day off is "<name> 休", each adjusted working day "<name> 调休上班", with the notice
// as the description and a UID made from the date. Throws std::invalid_argument for a span
// outside kFirstYear..kLastYear or reversed.
std::string ExportIcs(const IcsOptions& options, const std::vector<Anniversary>& entries,
                      const kelvara::calendar::HolidayCalendar* holidays = nullptr);

}  // namespace DateCn
