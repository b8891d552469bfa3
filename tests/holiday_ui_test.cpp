// Public holidays in the windows, from a user's holiday file in a temporary data folder (2027,
// a year the program does not ship): the calendar's marks and tooltips, the daily almanac's
// overview line, the day search's 休息日 and 工作日, the export, and the report of a
// malformed line, once.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "WidgetLookup.h"
#include "almanac/windows/FormHuangdao.h"
#include "almanac/windows/FrmJiDay.h"
#include "almanac/windows/huangdao.h"
#include "app/Unt_Main.h"
#include "calendar/windows/DateWin.h"
#include "calendar/windows/ExportWin.h"
#include "data/AnniversaryStore.h"
#include "data/ConnectionStrings.h"
#include "ui/Holidays.h"
#include "ui/Seams.h"

namespace {

// 1 February 2027 is a Monday; 5 and 6 February (a Friday and a Saturday) are days off, 20
// February (a Saturday) a working day, and line 6 is malformed.
const char kUserFile[] =
    "# 2027, as a user adds it before the program ships it\n"
    "notice\t2027\t国务院办公厅关于2027年部分节假日安排的通知\n"
    "2027-02-05\t春节\t休\n"
    "2027-02-06\t春节\t休\n"
    "2027-02-20\t春节\t班\n"
    "2027-02-31\t春节\t休\n";

// With KELVARA_SCREENSHOT_DIR set, saves a picture of the window there.
void Picture(QWidget* window, const char* name) {
    const QString dir = qEnvironmentVariable("KELVARA_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        window->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    }
}

// The texts and colours of a month's cells, marks and tooltips aside.
QStringList CellLooks(const TFRM_Date& calendar) {
    QStringList looks;
    for (std::size_t i = 0; i < TFRM_Date::kCellCount; ++i) {
        for (const QLabel* label : {calendar.DayCells()[i], calendar.LunarCells()[i]}) {
            looks << label->text() + QLatin1Char(' ') +
                         label->palette().color(QPalette::WindowText).name() +
                         (label->isVisibleTo(&calendar) ? QStringLiteral(" shown") : QString());
        }
    }
    return looks;
}

}  // namespace

class HolidayUiTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_DATA_HOME", (home_.path() + QStringLiteral("/data")).toUtf8());
        kelvara::ui::SetSeamRecorder(&seams_);
        kelvara::data::SetProgramDirectoryForTesting(KELVARA_OUTPUT_DIR);
    }
    void init() {
        seams_.clear();
        seams_.save_path.clear();
        seams_.today = QDate(2027, 2, 1);
        kelvara::ui::ForgetHolidayReports();
        QDir().mkpath(home_.path() + QStringLiteral("/data/kelvara"));
        QFile file(UserFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(kUserFile);
    }
    void cleanupTestCase() { kelvara::ui::SetSeamRecorder(nullptr); }

    // A year without a published arrangement is told from this year on; the selected day is
    // read with its festival and holiday.
    void calendarSaysWhenTheArrangementIsUnpublished() {
        TFRM_Date calendar;
        calendar.show();
        calendar.ShowMonth(DateCn::ClampedDate(2027, 2, 6));
        QCOMPARE(calendar.HolidayNote()->text(), QString());
        QCOMPARE(calendar.DayGrid()->accessibleName(),
                 QStringLiteral("2027年2月6日 星期六，农历正月初一，春节，春节 休"));
        calendar.ShowMonth(DateCn::ClampedDate(2028, 1, 26));
        QCOMPARE(calendar.HolidayNote()->text(), QStringLiteral("2028年放假安排尚未公布"));
        Picture(&calendar, "calendar_unpublished");
        calendar.ShowMonth(DateCn::ClampedDate(2001, 5, 1));  // before the first notice: past
        QCOMPARE(calendar.HolidayNote()->text(), QString());
        seams_.today = QDate(2029, 3, 1);
        calendar.ShowMonth(DateCn::ClampedDate(2028, 1, 26));
        QCOMPARE(calendar.HolidayNote()->text(), QString());
    }

    // 1 February 2027 is a Monday: day d is cell d.
    void calendarMarksAndTooltips() {
        kelvara::data::AnniversaryStore(kelvara::data::DefaultAnniversaryPath()).Add([] {
            DateCn::Anniversary e;
            e.name = "结婚纪念日";
            e.lunar = false;
            e.month = 2;
            e.day = 6;
            return e;
        }());
        QFile::rename(UserFile(), UserFile() + QStringLiteral(".off"));
        TFRM_Date plain;
        plain.show();
        plain.ShowMonth(DateCn::ClampedDate(2027, 2, 1));
        const QStringList looks = CellLooks(plain);
        QFile::rename(UserFile() + QStringLiteral(".off"), UserFile());

        TFRM_Date calendar;
        calendar.show();
        calendar.ShowMonth(DateCn::ClampedDate(2027, 2, 1));
        Picture(&calendar, "calendar_holidays");
        const auto& marks = calendar.HolidayMarks();
        QStringList shown;
        for (std::size_t i = 0; i < marks.size(); ++i) {
            if (marks[i]->isVisible()) {
                shown << QStringLiteral("%1 %2 %3")
                             .arg(i)
                             .arg(marks[i]->text(),
                                  marks[i]->palette().color(QPalette::WindowText).name());
            }
        }
        QCOMPARE(shown, (QStringList{QStringLiteral("5 休 #c80000"), QStringLiteral("6 休 #c80000"),
                                     QStringLiteral("20 班 #646464")}));
        QCOMPARE(calendar.DayCells()[5]->toolTip(), QStringLiteral("春节"));
        QCOMPARE(calendar.LunarCells()[5]->toolTip(), QStringLiteral("春节"));
        QCOMPARE(calendar.DayCells()[6]->toolTip(), QStringLiteral("春节\n纪念日：结婚纪念日"));
        QCOMPARE(calendar.DayCells()[20]->toolTip(), QStringLiteral("春节 调休上班"));
        QCOMPARE(calendar.DayCells()[10]->toolTip(), QString());
        QVERIFY(calendar.AnniversaryMarks()[6]->isVisible());
        // The mark sits in the top-right corner of its cell.
        const QRect day = calendar.DayCells()[5]->geometry();
        const QRect mark = marks[5]->geometry();
        QVERIFY(mark.center().x() > day.center().x() && mark.center().y() < day.center().y());
        // Every other text and colour of the grid stays as without holidays.
        QCOMPARE(CellLooks(calendar), looks);

        // For a look at the program's own days: January 2025 with 春节.
        calendar.ShowMonth(DateCn::ClampedDate(2025, 1, 28));
        Picture(&calendar, "calendar_2025_01");

        // March 2027 has no arrangement: February's marks are gone.
        calendar.ShowMonth(DateCn::ClampedDate(2027, 3, 1));
        for (const QLabel* m : marks) {
            QVERIFY(!m->isVisible());
        }

        // The malformed line was told once, with its file and line number.
        QCOMPARE(seams_.notices.size(), 1);
        QVERIFY2(seams_.notices[0].contains(UserFile() + QStringLiteral(" 第 6 行：")),
                 qPrintable(seams_.notices[0]));
        QVERIFY(seams_.errors.isEmpty());
    }

    // The overview names the day's festival or solar term and an arranged day with its kind; a
    // festival the holiday names is said once.
    void almanacOverviewNamesTheHoliday() {
        const struct {
            const char* date;
            QString ends;
        } cases[] = {
            {"2027-02-05", QStringLiteral("  除夕  春节 休")},
            {"2027-02-06", QStringLiteral("农历正月初一 星期六 ")},  // then the sign; no 春节 twice
            {"2027-02-20", QStringLiteral("  春节 调休上班")},
            {"2027-02-10", QString()},
            {"2028-01-26", QStringLiteral("  春节")},  // 正月初一 of a year without arrangement
            {"2027-03-06", QStringLiteral("  惊蛰")},
        };
        for (const auto& c : cases) {
            const QStringList ymd = QString::fromLatin1(c.date).split(QLatin1Char('-'));
            OpenHuangdaoWindow(ymd[0], ymd[1], ymd[2]);
            TFormHuangdao* w = FormHuangdao.data();
            QVERIFY(w != nullptr);
            const QString text = Find<QLabel>(w, "Label1")->text();
            QVERIFY2(text.startsWith(QLatin1String(c.date) + QStringLiteral("  农历")),
                     qPrintable(text));
            if (c.ends.isEmpty()) {
                QVERIFY2(!text.contains(QStringLiteral("春节")) &&
                             !text.contains(QStringLiteral("调休")),
                         qPrintable(text));
            } else if (c.ends.startsWith(QStringLiteral("农历"))) {
                QVERIFY2(text.contains(c.ends) && text.endsWith(QStringLiteral("  春节 休")) &&
                             text.count(QStringLiteral("春节")) == 1,
                         qPrintable(text));
            } else {
                QVERIFY2(text.endsWith(c.ends), qPrintable(text));
            }
            if (qstrcmp(c.date, "2027-02-20") == 0) {
                Picture(w, "almanac_workday");
            }
            w->close();
        }
        QCOMPARE(seams_.notices.size(), 1);
        // For a look at the program's own days: 春节 2025.
        OpenHuangdaoWindow(QStringLiteral("2025"), QStringLiteral("01"), QStringLiteral("29"));
        Picture(FormHuangdao.data(), "almanac_2025_01_29");
        FormHuangdao->close();
    }

    // From Monday 1 February 2027 a month on: each found day says 休息日 or 工作日.
    void daySearchSaysRestOrWork() {
        TFrmJiDay window;
        window.setWindowTitle(QStringLiteral("祭祀吉日"));
        window.show();
        Find<QPushButton>(&window, "RzBitBtn1")->click();
        const QStringList lines =
            Find<QPlainTextEdit>(&window, "Memo1")->toPlainText().split(QLatin1Char('\n'));
        QMap<QString, QString> found;
        for (const QString& line : lines) {
            if (line.startsWith(QStringLiteral("2027-"))) {
                found[line.left(10)] = line.contains(QStringLiteral(" 休息日 "))   ? "休息日"
                                       : line.contains(QStringLiteral(" 工作日 ")) ? "工作日"
                                                                                   : "";
            }
        }
        QVERIFY2(found.size() > 5, qPrintable(lines.join('\n')));
        for (auto it = found.cbegin(); it != found.cend(); ++it) {
            const QDate date = QDate::fromString(it.key(), Qt::ISODate);
            const bool rest =
                (date.dayOfWeek() >= 6 && date != QDate(2027, 2, 20)) || date == QDate(2027, 2, 5);
            QCOMPARE(it.value(), rest ? QStringLiteral("休息日") : QStringLiteral("工作日"));
        }
        QCOMPARE(seams_.notices.size(), 1);
    }

    void exportHasTheHolidays() {
        TFrmExport window;
        Find<QSpinBox>(&window, "FromYearBox")->setValue(2027);
        Find<QSpinBox>(&window, "ToYearBox")->setValue(2027);
        for (const char* box : {"FestivalsBox", "TermsBox", "AnniversariesBox"}) {
            Find<QCheckBox>(&window, box)->setChecked(false);
        }
        Find<QCheckBox>(&window, "HolidaysBox")->setChecked(true);
        seams_.save_path = home_.path() + QStringLiteral("/holidays.ics");
        Find<QPushButton>(&window, "ExportButton")->click();
        QFile file(seams_.save_path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QCOMPARE(text.count(QStringLiteral("BEGIN:VEVENT")), 3);
        QVERIFY(text.contains(QStringLiteral("UID:holiday-20270205@kelvara")));
        QVERIFY(text.contains(QStringLiteral("SUMMARY:春节 休")));
        QVERIFY(text.contains(QStringLiteral("SUMMARY:春节 调休上班")));
    }

    // The main window tells a malformed line once it is shown, and only once per run.
    void mainWindowReportsOnce() {
        {
            TFrmmain window;
            window.show();
            QTRY_COMPARE(seams_.notices.size(), 1);
        }
        TFrmmain again;
        again.show();
        QTest::qWait(20);
        QCOMPARE(seams_.notices.size(), 1);
    }

    // A user's file of 4 MB of bad lines: the calendar shows at once, and the notice tells the
    // first ten lines and the count of the rest in a box that fits the screen.
    void manyBadLinesMakeANoticeThatFits() {
        QByteArray text;
        while (text.size() < (4 << 20) - 2) {
            text += "x\n";
        }
        QFile file(UserFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        QElapsedTimer timer;
        timer.start();
        TFRM_Date calendar;
        calendar.show();
        calendar.ShowMonth(DateCn::ClampedDate(2025, 1, 28));
        const qint64 took = timer.elapsed();
        qInfo("the calendar with 4 MB of bad holiday lines: %lld ms", took);
        QVERIFY2(took < 10000, qPrintable(QString::number(took)));
        QVERIFY(calendar.HolidayMarks()[28]->isVisible());  // the shipped days still count

        QCOMPARE(seams_.notices.size(), 1);
        const QStringList lines = seams_.notices[0].split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 12);
        QVERIFY2(lines[0].contains(QString::number(text.size() / 2)), qPrintable(lines[0]));
        QVERIFY(lines[1].startsWith(UserFile() + QStringLiteral(" 第 1 行：")));
        QVERIFY(lines[10].startsWith(UserFile() + QStringLiteral(" 第 10 行：")));
        QCOMPARE(lines[11], QStringLiteral("……另有 %1 行有误").arg(text.size() / 2 - 10));
        QMessageBox box(QMessageBox::Information, QStringLiteral("提示"), seams_.notices[0],
                        QMessageBox::Ok);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(box.sizeHint().height() <= screen.height(),
                 qPrintable(
                     QStringLiteral("%1 > %2").arg(box.sizeHint().height()).arg(screen.height())));
    }

  private:
    QString UserFile() const { return home_.path() + QStringLiteral("/data/kelvara/holidays.tsv"); }

    QTemporaryDir home_;
    kelvara::ui::SeamRecorder seams_;
};

QTEST_MAIN(HolidayUiTest)
#include "holiday_ui_test.moc"
