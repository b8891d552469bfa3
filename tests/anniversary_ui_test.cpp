// The anniversaries window, the calendar export window, the perpetual calendar's marks and day
// menu, and the main window's status bar, in a temporary data folder.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

#include "WidgetLookup.h"
#include "app/Unt_Main.h"
#include "calendar/windows/AnniversaryWin.h"
#include "calendar/windows/DateWin.h"
#include "calendar/windows/ExportWin.h"
#include "data/AnniversaryStore.h"
#include "ui/Seams.h"

namespace {

DateCn::Anniversary Entry(const char* name, bool lunar, int month, int day) {
    DateCn::Anniversary e;
    e.name = name;
    e.lunar = lunar;
    e.month = month;
    e.day = day;
    return e;
}

// With KELVARA_SCREENSHOT_DIR set, saves a picture of the window there.
void Picture(QWidget* window, const char* name) {
    const QString dir = qEnvironmentVariable("KELVARA_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        window->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    }
}

QStringList Row(QTreeWidgetItem* item) {
    QStringList texts;
    for (int c = 0; c < 4; ++c) {
        texts << item->text(c);
    }
    return texts;
}

}  // namespace

class AnniversaryUiTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_DATA_HOME", (home_.path() + QStringLiteral("/data")).toUtf8());
        kelvara::ui::SetSeamRecorder(&seams_);
    }
    void init() {
        seams_.clear();
        seams_.answer = true;
        seams_.save_path.clear();
        QFile::remove(DbPath());
        seams_.today = QDate(2027, 9, 3);
    }
    void cleanupTestCase() { kelvara::ui::SetSeamRecorder(nullptr); }

    void addEditAndDelete() {
        TFrmAnniversary window;
        window.show();
        QVERIFY(!QFile::exists(DbPath()));
        Find<QLineEdit>(&window, "NameEdit")->setText(QStringLiteral(" 妈妈生日 "));
        Find<QComboBox>(&window, "KindBox")->setCurrentIndex(0);
        Find<QComboBox>(&window, "MonthBox")->setCurrentIndex(7);  // 八月
        Find<QComboBox>(&window, "DayBox")->setCurrentIndex(14);   // 十五
        QCOMPARE(Find<QLabel>(&window, "NextLabel")->text(),
                 QStringLiteral("下次：还有 12 天：2027-09-15 星期三"));
        Find<QPushButton>(&window, "SaveButton")->click();
        QVERIFY(seams_.sequence.isEmpty());

        auto* list = Find<QTreeWidget>(&window, "EntryList");
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(Row(list->topLevelItem(0)),
                 (QStringList{QStringLiteral("妈妈生日"), QStringLiteral("生日"),
                              QStringLiteral("农历八月十五"),
                              QStringLiteral("还有 12 天：2027-09-15 星期三")}));
        Picture(&window, "anniversaries");
        auto stored = Store().List();
        QCOMPARE(stored.size(), 1u);
        QCOMPARE(QString::fromStdString(stored[0].name), QStringLiteral("妈妈生日"));
        // The reminder followed the kind to 生日's default.
        QCOMPARE(stored[0].remind, 3);

        // Edit: to a Gregorian 29 February, which falls on the 28th in 2028's neighbours.
        list->topLevelItem(0)->setSelected(true);
        Find<QRadioButton>(&window, "SolarRadio")->setChecked(true);
        QVERIFY(!Find<QCheckBox>(&window, "LeapBox")->isEnabled());
        Find<QComboBox>(&window, "MonthBox")->setCurrentIndex(1);
        auto* days = Find<QComboBox>(&window, "DayBox");
        QCOMPARE(days->count(), 29);
        days->setCurrentIndex(28);
        Find<QPushButton>(&window, "SaveButton")->click();
        stored = Store().List();
        QCOMPARE(stored.size(), 1u);
        QVERIFY(!stored[0].lunar);
        QCOMPARE(stored[0].month * 100 + stored[0].day, 229);
        QCOMPARE(list->topLevelItem(0)->text(3), QStringLiteral("还有 179 天：2028-02-29 星期二"));

        // A name is required; nothing is stored without one.
        Find<QPushButton>(&window, "NewButton")->click();
        Find<QPushButton>(&window, "SaveButton")->click();
        QCOMPARE(seams_.notices, QStringList{QStringLiteral("请填写名称")});
        QCOMPARE(Store().List().size(), 1u);

        // Deleting asks first; No keeps the entry.
        list->topLevelItem(0)->setSelected(true);
        seams_.answer = false;
        Find<QPushButton>(&window, "DeleteButton")->click();
        QCOMPARE(seams_.questions, QStringList{QStringLiteral("确定删除“妈妈生日”吗？")});
        QCOMPARE(Store().List().size(), 1u);
        seams_.answer = true;
        Find<QPushButton>(&window, "DeleteButton")->click();
        QVERIFY(Store().List().empty());
        QCOMPARE(list->topLevelItemCount(), 0);
    }

    void helpTextStatesTheRules() {
        TFrmAnniversary window;
        const QString help = Find<QLabel>(&window, "HelpLabel")->text();
        for (const char* part : {"腊月三十总是除夕", "闰月", "2月29日在平年落在2月28日", "两次"}) {
            QVERIFY2(help.contains(QString::fromUtf8(part)), part);
        }
    }

    // A file that is not ours is reported, left alone, and the window changes nothing.
    void foreignFileIsReportedAndKept() {
        QDir().mkpath(QFileInfo(DbPath()).path());
        {
            QFile file(DbPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("my own notes\n");
        }
        TFrmAnniversary window;
        QCOMPARE(seams_.errors.size(), 1);
        QVERIFY(seams_.errors[0].contains(QStringLiteral("不是纪念日文件")));
        QVERIFY(!Find<QPushButton>(&window, "SaveButton")->isEnabled());
        QFile file(DbPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("my own notes\n"));
    }

    // 1 September 2027 is a Wednesday: 15 September is cell 3 + 14.
    void calendarMarksAndDayMenu() {
        Store().Add(Entry("妈妈生日", true, 8, 15));
        Store().Add(Entry("同一天", false, 9, 15));
        Store().Add(Entry("别的月", false, 10, 1));
        auto* calendar = new TFRM_Date;
        FRM_Date = calendar;
        calendar->show();
        Picture(calendar, "calendar_marks");
        const auto& marks = calendar->AnniversaryMarks();
        for (std::size_t i = 0; i < marks.size(); ++i) {
            QCOMPARE(marks[i]->isVisible(), i == 17);
        }
        QCOMPARE(calendar->DayCells()[17]->toolTip(), QStringLiteral("纪念日：妈妈生日、同一天"));
        QCOMPARE(calendar->LunarCells()[17]->toolTip(), calendar->DayCells()[17]->toolTip());
        QCOMPARE(calendar->DayCells()[18]->toolTip(), QString());

        // The day menu of 16 September (八月十六) opens the window on a new entry of that day.
        QLabel* day16 = calendar->DayCells()[18];
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                day16->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(day16, &event);
        auto* menu = calendar->findChild<QMenu*>(QStringLiteral("DayMenu"));
        QVERIFY(menu != nullptr);
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions()[0]->text(), QStringLiteral("添加纪念日"));
        bool seen = false;
        WhenModal([&](QWidget* window) {
            seen = qobject_cast<TFrmAnniversary*>(window) != nullptr;
            QVERIFY(Find<QRadioButton>(window, "LunarRadio")->isChecked());
            QCOMPARE(Find<QComboBox>(window, "MonthBox")->currentText(), QStringLiteral("八月"));
            QCOMPARE(Find<QComboBox>(window, "DayBox")->currentText(), QStringLiteral("十六"));
            // Switching to the Gregorian calendar keeps the day.
            Find<QRadioButton>(window, "SolarRadio")->setChecked(true);
            QCOMPARE(Find<QComboBox>(window, "MonthBox")->currentText(), QStringLiteral("9月"));
            QCOMPARE(Find<QComboBox>(window, "DayBox")->currentText(), QStringLiteral("16日"));
        });
        menu->actions()[0]->trigger();
        QTRY_VERIFY(seen);
        QVERIFY(!calendar->isVisible());
        delete calendar;
    }

    void exportWindow() {
        Store().Add(Entry("妈妈生日", true, 8, 15));
        TFrmExport window;
        auto* from = Find<QSpinBox>(&window, "FromYearBox");
        auto* to = Find<QSpinBox>(&window, "ToYearBox");
        QCOMPARE(from->value(), 2027);
        QCOMPARE(to->value(), 2036);
        for (const char* box : {"FestivalsBox", "TermsBox", "HolidaysBox"}) {
            Find<QCheckBox>(&window, box)->setChecked(false);
        }
        Picture(&window, "export");
        auto* button = Find<QPushButton>(&window, "ExportButton");
        const QString path = home_.path() + QStringLiteral("/out.ics");

        button->click();  // cancelled save dialog: nothing written
        QCOMPARE(seams_.save_dialogs, QStringList{QStringLiteral("导出日历")});
        QVERIFY(!QFile::exists(path));

        seams_.save_path = path;
        button->click();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QCOMPARE(text.count(QStringLiteral("BEGIN:VEVENT")), 10);
        QVERIFY(text.contains(QStringLiteral("SUMMARY:妈妈生日")));
        QVERIFY(text.contains(QStringLiteral("DTSTART;VALUE=DATE:20270915")));
        QCOMPARE(seams_.notices.last(), QStringLiteral("已导出 10 个日子到 %1。").arg(path));

        seams_.clear();
        from->setValue(2030);
        to->setValue(2029);
        button->click();
        QCOMPARE(seams_.notices, QStringList{QStringLiteral("起始年份不能晚于结束年份。")});
        to->setValue(2030);
        Find<QCheckBox>(&window, "AnniversariesBox")->setChecked(false);
        button->click();
        QCOMPARE(seams_.notices.last(), QStringLiteral("请至少选择一项内容。"));
        QCOMPARE(seams_.save_dialogs.size(), 0);
    }

    void statusBarNamesTheComingWeek() {
        seams_.today = QDate(2027, 9, 10);
        Store().Add(Entry("妈妈生日", true, 8, 15));  // 2027-09-15
        Store().Add(Entry("今天的", false, 9, 10));
        Store().Add(Entry("八天后", false, 9, 18));
        TFrmmain main;
        auto* pane = main.findChild<QLabel*>(QStringLiteral("AnniversaryPane"));
        QVERIFY(pane != nullptr);
        QCOMPARE(pane->text(), QStringLiteral("近期纪念日：今天 今天的，9月15日 妈妈生日"));
    }

  private:
    QString DbPath() const {
        return home_.path() + QStringLiteral("/data/kelvara/anniversaries.db");
    }
    kelvara::data::AnniversaryStore Store() const {
        return kelvara::data::AnniversaryStore(DbPath().toStdString());
    }

    QTemporaryDir home_;
    kelvara::ui::SeamRecorder seams_;
};

QTEST_MAIN(AnniversaryUiTest)
#include "anniversary_ui_test.moc"
