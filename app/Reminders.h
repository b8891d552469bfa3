#pragma once
// Reminders on the desktop: desktop notifications through the freedesktop notification
// service on the session bus (org.freedesktop.Notifications), sent at most once per item and
// day (data/ReminderFiles.h), the settings' switches and the login entry that runs
// `kelvara --remind`. What is due comes from the core (calendar/Reminders.h), the same
// computation as `kelvara-cli remind`. Nothing here needs a display.
#include <QDate>
#include <QString>
#include <QStringList>

#include "calendar/Reminders.h"

namespace kelvara::app {

// One notification: app name "Kelvara", the program's icon. Empty when it was shown, otherwise
// why not (no session bus, no notification service, no answer within a few seconds).
QString Notify(const QString& summary, const QString& body);

struct RemindResult {
    int sent = 0;
    QStringList errors;  // each failure, for stderr
};

// Sends the reminders due on `today` that were not sent today yet, and records each one sent.
// Reads the anniversaries, the holidays and the settings afresh. An item that could not be
// sent is not recorded, so a later run tries again.
RemindResult SendDueReminders(QDate today);

// `kelvara --remind`: today's reminders, the failures on stderr; 0 when nothing failed.
int RunRemindCommand();

// The settings file's switches (the core reads the same file), and why the file is damaged
// ("" when it is not). A damaged file gives the defaults and stays as it is until saved.
calendar::ReminderSettings LoadSettings(QString* problem = nullptr);
// Writes the switches (QSettings, INI), replacing a damaged file, and writes or removes the
// login entry to match `at_login`. Throws std::runtime_error with a message for the user.
void SaveSettings(const calendar::ReminderSettings& settings);

// $XDG_CONFIG_HOME/autostart/kelvara-remind.desktop (~/.config/autostart/...).
QString AutostartPath();
// The login entry's text: runs `executable --remind`.
QString AutostartEntry(const QString& executable);

}  // namespace kelvara::app
