#include "app/Reminders.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QVariantMap>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "data/AnniversaryStore.h"
#include "data/ConnectionStrings.h"
#include "data/HolidayStore.h"
#include "data/ReminderFiles.h"
#include "ui/Seams.h"

namespace kelvara::app {
namespace {

// How long a notification service has to answer; no answer is a failure, never a hang.
constexpr int kNotifyTimeoutMs = 4000;

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

DateCn::Date ToDate(QDate date) {
    return DateCn::Date{std::chrono::year{date.year()},
                        std::chrono::month{static_cast<unsigned>(date.month())},
                        std::chrono::day{static_cast<unsigned>(date.day())}};
}

// A desktop entry's Exec value: the path quoted, with the characters the quoting reserves
// escaped, then the option.
QString ExecValue(const QString& executable) {
    QString quoted = executable;
    for (const QChar c :
         {QLatin1Char('\\'), QLatin1Char('"'), QLatin1Char('`'), QLatin1Char('$')}) {
        quoted.replace(c, QStringLiteral("\\") + c);
    }
    // Then the desktop entry's own escaping of the backslash.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QStringLiteral("\"%1\" --remind").arg(quoted);
}

}  // namespace

QString Notify(const QString& summary, const QString& body) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        const QString why = bus.lastError().message();
        return QStringLiteral("无法连接会话总线（D-Bus）：%1")
            .arg(why.isEmpty() ? QStringLiteral("未设置 DBUS_SESSION_BUS_ADDRESS") : why);
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("kelvara"));
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(1));
    call << QStringLiteral("Kelvara") << 0u << QStringLiteral("kelvara") << summary << body
         << QStringList() << hints << -1;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kNotifyTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return QStringLiteral("桌面通知服务（org.freedesktop.Notifications）不可用：%1")
            .arg(reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage());
    }
    return {};
}

calendar::ReminderSettings LoadSettings(QString* problem) {
    std::string why;
    const calendar::ReminderSettings settings =
        data::LoadReminderSettings(data::DefaultSettingsPath(), &why);
    if (problem != nullptr) {
        *problem = FromStd(why);
    }
    return settings;
}

RemindResult SendDueReminders(QDate today) {
    RemindResult result;
    QString problem;
    const calendar::ReminderSettings settings = LoadSettings(&problem);
    if (!problem.isEmpty()) {
        result.errors << QStringLiteral("设置文件已损坏，按默认设置提醒：") + problem;
    }
    const DateCn::Date date = ToDate(today);
    const std::vector<DateCn::Anniversary> entries =
        data::AnniversaryStore(data::DefaultAnniversaryPath()).List();
    calendar::HolidayCalendar holidays;
    if (settings.options.holidays) {
        const data::HolidayLoad load =
            data::LoadHolidays(data::BirthConnectionString(), data::DefaultHolidayOverridePath());
        holidays = load.calendar;
        for (const std::string& p : load.problems) {
            result.errors << FromStd(p);
        }
    }
    const auto due = calendar::DueReminders(date, entries, &holidays, settings.options);
    if (due.empty()) {
        return result;
    }
    data::ReminderLog log(data::DefaultReminderStatePath(),
                          today.toString(Qt::ISODate).toStdString());
    for (const calendar::DueReminder& item : due) {
        if (log.Sent(item.key)) {
            continue;
        }
        const QString failure = Notify(FromStd(item.Summary()), FromStd(item.Body()));
        if (!failure.isEmpty()) {
            result.errors << failure;
            // The service is missing: the other items would fail the same way.
            break;
        }
        log.MarkSent(item.key);
        ++result.sent;
    }
    return result;
}

int RunRemindCommand() {
    try {
        const RemindResult result = SendDueReminders(kelvara::ui::Today());
        for (const QString& error : result.errors) {
            std::fprintf(stderr, "kelvara --remind: %s\n", qPrintable(error));
        }
        return result.errors.isEmpty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelvara --remind: %s\n", e.what());
        return 1;
    }
}

void SaveSettings(const calendar::ReminderSettings& settings) {
    const QString path = FromStd(data::DefaultSettingsPath());
    QString problem;
    LoadSettings(&problem);
    if (!problem.isEmpty()) {
        QFile::remove(path);  // damaged: replaced by the defaults and the saved switches
    }
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue(QStringLiteral("reminders/solar_terms"), settings.options.solar_terms);
        ini.setValue(QStringLiteral("reminders/holidays"), settings.options.holidays);
        ini.setValue(QStringLiteral("reminders/at_login"), settings.at_login);
        ini.sync();
        if (ini.status() != QSettings::NoError) {
            throw std::runtime_error("设置无法保存到 " + path.toStdString());
        }
    }
    const QString autostart = AutostartPath();
    if (!settings.at_login) {
        if (QFileInfo::exists(autostart) && !QFile::remove(autostart)) {
            throw std::runtime_error("无法删除登录项 " + autostart.toStdString());
        }
        return;
    }
    QDir().mkpath(QFileInfo(autostart).absolutePath());
    QSaveFile file(autostart);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(AutostartEntry(QCoreApplication::applicationFilePath()).toUtf8()) < 0 ||
        !file.commit()) {
        throw std::runtime_error("无法写入登录项 " + autostart.toStdString() + "：" +
                                 file.errorString().toStdString());
    }
}

QString AutostartPath() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString base = xdg.startsWith(QLatin1Char('/'))
                             ? xdg
                             : qEnvironmentVariable("HOME") + QStringLiteral("/.config");
    return base + QStringLiteral("/autostart/kelvara-remind.desktop");
}

QString AutostartEntry(const QString& executable) {
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Kelvara 提醒\n"
               "Comment=登录时提醒近期的纪念日\n"
               "Exec=%1\n"
               "Icon=kelvara\n"
               "Terminal=false\n"
               "NoDisplay=true\n")
        .arg(ExecValue(executable));
}

}  // namespace kelvara::app
