#pragma once
// The holiday arrangements as the windows read them: the data file's, with the user's own
// holidays.tsv over them (data/HolidayStore.h), loaded afresh at every call so that a file the
// user has just dropped in counts at once.
//
// What cannot be used is told to the user once per run of the program: the malformed lines of
// the user's file as one notice (ShowNotice), a missing or damaged table of the data file as an
// error report. The same text is not shown again. The windows then show what could be loaded,
// and nothing for a year without data.
#include "calendar/Holidays.h"

namespace kelvara::ui {

// What a missing or damaged table of the data file does: reported once and taken for no data
// (the windows that show days), or thrown as DataError (the export, which must not leave the
// holidays out unnoticed).
enum class OnDamage { ReportOnce, Throw };

calendar::HolidayCalendar LoadHolidays(OnDamage on_damage = OnDamage::ReportOnce);

// Forgets which reports were shown (tests).
void ForgetHolidayReports();

}  // namespace kelvara::ui
