// Today at a glance in the main window (its texts, the midnight timer, the click), the
// anniversary window's reminder box, and the reminder settings with the login entry.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "WidgetLookup.h"
#include "almanac/windows/FormHuangdao.h"
#include "app/Reminders.h"
#include "app/TodayPanel.h"
#include "app/Unt_Main.h"
#include "calendar/windows/AnniversaryWin.h"
#include "data/AnniversaryStore.h"
#include "data/ConnectionStrings.h"
#include "ui/Seams.h"

namespace {

DateCn::Anniversary Solar(const char* name, int month, int day) {
    DateCn::Anniversary e;
    e.name = name;
    e.lunar = false;
    e.month = month;
    e.day = day;
    return e;
}

}  // namespace

class ReminderUiTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir home_;
    kelvara::ui::SeamRecorder seams_;

    QString Path(const QString& relative) const { return home_.path() + relative; }
    kelvara::data::AnniversaryStore Store() const {
        return kelvara::data::AnniversaryStore(kelvara::data::DefaultAnniversaryPath());
    }

  private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_DATA_HOME", Path(QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", Path(QStringLiteral("/config")).toUtf8());
        qputenv("XDG_STATE_HOME", Path(QStringLiteral("/state")).toUtf8());
        kelvara::data::SetProgramDirectoryForTesting(KELVARA_OUTPUT_DIR);
        kelvara::ui::SetSeamRecorder(&seams_);
    }
    void init() {
        seams_.clear();
        QFile::remove(QString::fromStdString(kelvara::data::DefaultAnniversaryPath()));
    }
    void cleanupTestCase() { kelvara::ui::SetSeamRecorder(nullptr); }

    // 春节 2025: the date, the lunar date with the year's 干支 and 生肖, the festival, the
    // holiday, the first items of 宜 and 忌 (all in the tooltip), 冲煞, the coming anniversaries.
    void todayPanelShowsTheDay() {
        Store().Add(Solar("结婚纪念日", 1, 31));
        Store().Add(Solar("下个月的", 2, 28));
        seams_.today = QDate(2025, 1, 29);
        TFrmmain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* panel = Find<TodayPanel>(&window, "TodayArea");
        const auto text = [&](const char* name) { return Find<QLabel>(panel, name)->text(); };
        QCOMPARE(text("TodayDate"), QStringLiteral("2025年1月29日 星期三"));
        QCOMPARE(text("TodayLunar"), QStringLiteral("农历正月初一  乙巳年 蛇年"));
        QCOMPARE(text("TodayFestival"), QStringLiteral("春节"));
        QTRY_COMPARE(text("TodayHoliday"), QStringLiteral("春节 休"));
        const QString yi = text("TodayYi");
        QVERIFY2(yi.startsWith(QStringLiteral("宜：")) && yi.size() > 3, qPrintable(yi));
        const QString all_yi = Find<QLabel>(panel, "TodayYi")->toolTip();
        QVERIFY(all_yi.size() >= yi.size() - 2);
        QVERIFY(yi.split(QLatin1Char(' ')).size() <= 7);
        QVERIFY(text("TodayJi").startsWith(QStringLiteral("忌：")));
        QVERIFY(text("TodayChong").startsWith(QStringLiteral("冲煞：冲")));
        // The signs of a 戊 day in 大寒's second pentad, the 数九 count running.
        QCOMPARE(text("TodayGods"), QStringLiteral("喜神东南 福神东北 财神正北"));
        QCOMPARE(text("TodaySeason"), QStringLiteral("大寒二候 征鸟厉疾　五九第4天"));
        QCOMPARE(text("TodayAnniversaries"), QStringLiteral("近7天纪念日：2天后 结婚纪念日"));
        if (const QString dir = qEnvironmentVariable("KELVARA_SCREENSHOT_DIR"); !dir.isEmpty()) {
            window.grab().save(dir + QStringLiteral("/today-panel.png"));
        }
        // An entry added in the anniversaries window shows once that window closes.
        Store().Add(Solar("新加的", 1, 30));
        WhenModal([](QWidget*) {});
        window.ActAnniversariesClick(nullptr);
        QCOMPARE(text("TodayAnniversaries"),
                 QStringLiteral("近7天纪念日：明天 新加的，2天后 结婚纪念日"));

        // A click opens today's daily almanac.
        QSignalSpy clicked(panel, &TodayPanel::activated);
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rect().center());
        QCOMPARE(clicked.count(), 1);
        QTRY_VERIFY(!FormHuangdao.isNull());
        QCOMPARE(FormHuangdao->windowTitle().isEmpty(), false);
        FormHuangdao->close();
    }

    // One single-shot timer to just after the next midnight; when it fires on a new day the
    // panel shows that day and says so, then waits for the next midnight.
    void todayPanelFollowsTheDate() {
        seams_.today = QDate(2027, 9, 14);
        TodayPanel panel;
        const QTimer& timer = panel.MidnightTimer();
        QVERIFY(timer.isActive());
        QVERIFY(timer.isSingleShot());
        const QDateTime now = QDateTime::currentDateTime();
        const qint64 to_midnight = now.msecsTo(QDateTime(now.date().addDays(1), QTime(0, 0)));
        // Started a moment ago for then's time to midnight, half a second after it.
        QVERIFY(timer.interval() >= to_midnight + 500 && timer.interval() <= to_midnight + 2500);

        QSignalSpy changed(&panel, &TodayPanel::dayChanged);
        // The same day (a timer that fired early): nothing changes, the timer starts again.
        const_cast<QTimer&>(timer).start(0);
        QTRY_VERIFY(timer.interval() > 1000);
        QCOMPARE(changed.count(), 0);
        seams_.today = QDate(2027, 9, 15);
        const_cast<QTimer&>(timer).start(0);
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toDate(), QDate(2027, 9, 15));
        QCOMPARE(Find<QLabel>(&panel, "TodayDate")->text(), QStringLiteral("2027年9月15日 星期三"));
        QVERIFY(
            Find<QLabel>(&panel, "TodayLunar")->text().startsWith(QStringLiteral("农历八月十五")));
        QVERIFY(timer.isActive());
    }

    // The reminder box starts at the kind's default and follows the kind while it is left
    // there; a choice of the user's own stays.
    void anniversaryReminderBox() {
        TFrmAnniversary window;
        window.show();
        auto* kind = Find<QComboBox>(&window, "KindBox");
        auto* remind = Find<QComboBox>(&window, "RemindBox");
        QCOMPARE(remind->currentText(), QStringLiteral("当天"));
        QCOMPARE(remind->count(), 5);
        kind->setCurrentIndex(2);  // 忌日
        QCOMPARE(remind->currentText(), QStringLiteral("提前3天"));
        remind->setCurrentIndex(0);  // 不提醒
        kind->setCurrentIndex(1);    // 纪念日
        QCOMPARE(remind->currentText(), QStringLiteral("不提醒"));
        Find<QLineEdit>(&window, "NameEdit")->setText(QStringLiteral("安静的"));
        window.SaveButtonClick();
        QCOMPARE(Store().List().at(0).remind, DateCn::kNoReminder);
        // An entry shown again shows its own reminder.
        window.NewButtonClick();
        QCOMPARE(remind->currentText(), QStringLiteral("当天"));
        auto* list = Find<QTreeWidget>(&window, "EntryList");
        list->topLevelItem(0)->setSelected(true);
        QCOMPARE(remind->currentText(), QStringLiteral("不提醒"));
    }

    // The switches in the INI file, the login entry written and removed with 登录时提醒, and a
    // damaged file left alone until the user saves.
    void settingsAndLoginEntry() {
        const QString conf = Path(QStringLiteral("/config/kelvara/kelvara.conf"));
        const QString entry = kelvara::app::AutostartPath();
        QCOMPARE(entry, Path(QStringLiteral("/config/autostart/kelvara-remind.desktop")));
        QString problem;
        QCOMPARE(kelvara::app::LoadSettings(&problem).at_login, false);
        QCOMPARE(problem, QString());

        kelvara::calendar::ReminderSettings settings;
        settings.options.holidays = true;
        settings.at_login = true;
        kelvara::app::SaveSettings(settings);
        const auto loaded = kelvara::app::LoadSettings(&problem);
        QCOMPARE(problem, QString());
        QVERIFY(loaded.options.holidays && !loaded.options.solar_terms && loaded.at_login);
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(
            text.contains(QStringLiteral("\nExec=\"") + QCoreApplication::applicationFilePath() +
                          QStringLiteral("\" --remind\n")),
            qPrintable(text));
        const QString validate =
            QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (!validate.isEmpty()) {
            QProcess check;
            check.start(validate, {entry});
            QVERIFY(check.waitForFinished(30000));
            QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());
        }
        settings.at_login = false;
        kelvara::app::SaveSettings(settings);
        QVERIFY(!QFile::exists(entry));

        QVERIFY(QFile::remove(conf));
        {
            QFile damaged(conf);
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write("[reminders]\nholidays=yes please\n");
        }
        QVERIFY(!kelvara::app::LoadSettings(&problem).options.holidays);
        QVERIFY(problem.contains(conf));
        QFile again(conf);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), QByteArray("[reminders]\nholidays=yes please\n"));
        again.close();
        settings.options.solar_terms = true;
        kelvara::app::SaveSettings(settings);
        QVERIFY(kelvara::app::LoadSettings(&problem).options.solar_terms);
        QCOMPARE(problem, QString());
    }
};

QTEST_MAIN(ReminderUiTest)
#include "reminder_ui_test.moc"
