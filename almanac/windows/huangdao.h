#pragma once
// The almanac day windows and the operations that open them: the daily almanac, the
// activity-day and wedding-day windows and the omen-by-hour reference.
#include <QString>

// A new daily almanac window on the given year, month and day texts (trimmed and checked by the
// caller), shown modelessly; showing it looks the day up. With the three texts empty (the
// defaults) it opens on today.
void OpenHuangdaoWindow(const QString& year = QString(), const QString& month = QString(),
                        const QString& day = QString());

// A new activity-day window with the given title, shown modally; returns when it has closed.
void OpenJiDayWindow(const QString& title);

// A new wedding-day window, shown modally; returns when it has closed.
void OpenJihunDayWindow();

// A new omen-by-hour window with the given title on page 0..6, shown modelessly.
void OpenOntherWindow(const QString& title, int page);
