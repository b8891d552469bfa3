// Reminders reaching a real notification server: a private session bus (dbus-daemon) with
// dunst on its own Xvfb display, and dbus-monitor recording every Notify call. Nothing here
// touches the user's bus, desktop, home or settings. Skipped when one of the tools is missing
// (scripts/deps.sh installs them).
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "app/Reminders.h"
#include "data/AnniversaryStore.h"
#include "data/ReminderFiles.h"
#include "ui/Seams.h"

namespace {

// A session bus of the test's own: anyone may own names and listen in (dbus-monitor).
constexpr const char* kBusConfig =
    "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
    "<busconfig>\n"
    "  <type>session</type>\n"
    "  <listen>unix:dir=%1</listen>\n"
    "  <auth>EXTERNAL</auth>\n"
    "  <policy context=\"default\">\n"
    "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
    "    <allow eavesdrop=\"true\"/>\n"
    "    <allow own=\"*\"/>\n"
    "  </policy>\n"
    "</busconfig>\n";

// A process of the test's own, ended when the test ends.
struct Helper {
    QProcess process;
    ~Helper() {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(3000)) {
                process.kill();
                process.waitForFinished(3000);
            }
        }
    }
};

}  // namespace

class ReminderDbusTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir home_;
    kelvara::ui::SeamRecorder seams_;
    Helper bus_, xvfb_, dunst_, monitor_;
    QString address_;
    QByteArray captured_;

    QString Path(const QString& relative) const { return home_.path() + relative; }

    static QString Tool(const char* name) {
        return QStandardPaths::findExecutable(QString::fromLatin1(name));
    }

    // The Notify calls dbus-monitor has seen so far.
    int NotifyCalls() {
        captured_ += monitor_.process.readAllStandardOutput();
        return static_cast<int>(captured_.count("member=Notify"));
    }

    // Runs `kelvara --remind` on the private bus without a display; its exit status, stderr
    // and how long it took.
    struct Run {
        int status = -1;
        QString err;
        qint64 ms = 0;
    };
    Run RemindCommand(const QString& data_home) {
        QProcess kelvara;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        env.insert(QStringLiteral("XDG_DATA_HOME"), data_home);
        kelvara.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        kelvara.start(QStringLiteral(KELVARA_OUTPUT_DIR "/kelvara"), {QStringLiteral("--remind")});
        if (!kelvara.waitForFinished(20000)) {
            kelvara.kill();
            kelvara.waitForFinished();
        }
        return {kelvara.exitCode(), QString::fromUtf8(kelvara.readAllStandardError()),
                clock.elapsed()};
    }

  private slots:
    void initTestCase() {
        for (const char* tool : {"dbus-daemon", "dbus-monitor", "dunst", "Xvfb"}) {
            if (Tool(tool).isEmpty()) {
                QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/deps.sh lists it)")
                                     .arg(QString::fromLatin1(tool))));
            }
        }
        QVERIFY(home_.isValid());
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_DATA_HOME", Path(QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", Path(QStringLiteral("/config")).toUtf8());
        qputenv("XDG_STATE_HOME", Path(QStringLiteral("/state")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", home_.path().toUtf8());

        // The bus: its address is the first line it prints.
        QFile config(Path(QStringLiteral("/bus.conf")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QString::fromLatin1(kBusConfig).arg(home_.path()).toUtf8());
        config.close();
        bus_.process.start(Tool("dbus-daemon"),
                           {QStringLiteral("--config-file=") + config.fileName(),
                            QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QVERIFY(bus_.process.waitForReadyRead(10000));
        address_ = QString::fromUtf8(bus_.process.readLine()).trimmed();
        QVERIFY(!address_.isEmpty());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());

        // dunst on a display of its own: Xvfb picks a free number and prints it.
        xvfb_.process.start(Tool("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                           QStringLiteral("-screen"), QStringLiteral("0"),
                                           QStringLiteral("800x600x24"),
                                           QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QVERIFY(xvfb_.process.waitForReadyRead(10000));
        const QString display =
            QStringLiteral(":") + QString::fromUtf8(xvfb_.process.readLine()).trimmed();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        dunst_.process.setProcessEnvironment(env);
        dunst_.process.start(Tool("dunst"),
                             {QStringLiteral("-config"), QStringLiteral("/dev/null")});
        QVERIFY(dunst_.process.waitForStarted(10000));
        QDBusConnectionInterface* names = QDBusConnection::sessionBus().interface();
        QVERIFY(names != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(
            names->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")).value(),
            10000);

        monitor_.process.start(Tool("dbus-monitor"),
                               {QStringLiteral("--address"), address_,
                                QStringLiteral("type='method_call',interface='org.freedesktop."
                                               "Notifications',member='Notify'")});
        QVERIFY(monitor_.process.waitForStarted(10000));
        // It gives up its name once it has become a monitor: from then on it sees every call.
        QTRY_VERIFY_WITH_TIMEOUT(
            (captured_ += monitor_.process.readAllStandardOutput()).contains("member=NameLost"),
            10000);

        kelvara::ui::SetSeamRecorder(&seams_);
        DateCn::Anniversary mother;
        mother.name = "妈妈生日";
        mother.kind = DateCn::AnniversaryKind::Birthday;
        mother.month = 8;
        mother.day = 15;
        mother.remind = DateCn::DefaultReminder(mother.kind);
        kelvara::data::AnniversaryStore(kelvara::data::DefaultAnniversaryPath()).Add(mother);
    }

    void cleanupTestCase() { kelvara::ui::SetSeamRecorder(nullptr); }

    // Due in 3 days: one notification with the reminder's texts; the same day again: none.
    void oneNotificationOncePerDay() {
        seams_.today = QDate(2027, 9, 12);
        kelvara::app::RemindResult result = kelvara::app::SendDueReminders(kelvara::ui::Today());
        QCOMPARE(result.errors, QStringList());
        QCOMPARE(result.sent, 1);
        QTRY_COMPARE(NotifyCalls(), 1);
        const QString call = QString::fromUtf8(captured_);
        for (const char* text :
             {"string \"Kelvara\"", "string \"kelvara\"", "string \"3天后：妈妈生日\"",
              "string \"农历八月十五（2027-09-15 星期三）\""}) {
            QVERIFY2(call.contains(QString::fromUtf8(text)), qPrintable(call));
        }

        result = kelvara::app::SendDueReminders(kelvara::ui::Today());
        QCOMPARE(result.sent, 0);
        QCOMPARE(result.errors, QStringList());
        QTest::qWait(300);
        QCOMPARE(NotifyCalls(), 1);
    }

    void nothingDueNothingSent() {
        seams_.today = QDate(2027, 9, 10);
        const kelvara::app::RemindResult result =
            kelvara::app::SendDueReminders(kelvara::ui::Today());
        QCOMPARE(result.sent, 0);
        QCOMPARE(result.errors, QStringList());
        QTest::qWait(300);
        QCOMPARE(NotifyCalls(), 1);
    }

    // The command itself, without a display, for something due on the real today: sent once,
    // the second run sends nothing. Then without a notification service: a message and exit
    // status 1 within 5 seconds, and nothing recorded as sent.
    void remindCommand() {
        const QString data = Path(QStringLiteral("/command-data"));
        qputenv("XDG_DATA_HOME", data.toUtf8());
        DateCn::Anniversary today;
        today.name = "今天的纪念日";
        today.lunar = false;
        const QDate now = QDate::currentDate();
        today.month = now.month();
        today.day = now.day();
        today.remind = 0;
        kelvara::data::AnniversaryStore(kelvara::data::DefaultAnniversaryPath()).Add(today);
        qputenv("XDG_DATA_HOME", Path(QStringLiteral("/data")).toUtf8());

        const int before = NotifyCalls();
        Run run = RemindCommand(data);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QTRY_COMPARE(NotifyCalls(), before + 1);
        QVERIFY(QString::fromUtf8(captured_).contains(QStringLiteral("今天：今天的纪念日")));
        run = RemindCommand(data);
        QCOMPARE(run.status, 0);
        QTest::qWait(300);
        QCOMPARE(NotifyCalls(), before + 1);

        dunst_.process.terminate();
        QVERIFY(dunst_.process.waitForFinished(5000));
        QFile::remove(Path(QStringLiteral("/state/kelvara/reminded")));
        run = RemindCommand(data);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("org.freedesktop.Notifications")),
                 qPrintable(run.err));
        QVERIFY2(run.ms < 5000, qPrintable(QString::number(run.ms)));
        QFile state(Path(QStringLiteral("/state/kelvara/reminded")));
        QVERIFY(!state.open(QIODevice::ReadOnly) || state.readAll().isEmpty());
    }
};

QTEST_GUILESS_MAIN(ReminderDbusTest)
#include "reminder_dbus_test.moc"
