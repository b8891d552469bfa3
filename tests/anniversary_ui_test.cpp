// The anniversaries window, the calendar export window, the perpetual calendar's marks and day
// menu, and the main window's status bar, in a temporary data folder.
#include <sys/mount.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
#include "ui/WindowPatterns.h"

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
        seams_.save_choice = kelvara::ui::SaveChoice::Discard;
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
        QCOMPARE(pane->toolTip(), pane->text());

        // Eleven in the coming week: the line is cut short, the window stays as narrow as it
        // was, and the tooltip has them all.
        const int narrow = main.minimumSizeHint().width();
        for (int i = 0; i < 11; ++i) {
            Store().Add(Entry(QStringLiteral("很长的纪念日名称%1").arg(i).toUtf8().constData(),
                              false, 9, 11 + static_cast<int>(i % 5)));
        }
        // Saved in the anniversaries window, the change reaches the status bar at once.
        TFrmAnniversary window;
        Find<QLineEdit>(&window, "NameEdit")->setText(QStringLiteral("刚加的"));
        Find<QRadioButton>(&window, "SolarRadio")->setChecked(true);
        Find<QComboBox>(&window, "MonthBox")->setCurrentIndex(8);
        Find<QComboBox>(&window, "DayBox")->setCurrentIndex(11);  // 12 September
        Find<QPushButton>(&window, "SaveButton")->click();
        QVERIFY(pane->text().contains(QStringLiteral("9月12日 刚加的")));
        QCOMPARE(pane->text().count(QStringLiteral("很长的纪念日名称")), 11);
        QCOMPARE(pane->toolTip(), pane->text());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(main.minimumSizeHint().width(), narrow);
        QVERIFY2(main.width() <= 800, qPrintable(QString::number(main.width())));
        QVERIFY(pane->width() < pane->fontMetrics().horizontalAdvance(pane->text()));
        Picture(&main, "main_many_anniversaries");

        // Deleting them all hides the line.
        for (const DateCn::Anniversary& e : Store().List()) {
            Store().Remove(e.id);
        }
        kelvara::calendar::NotifyAnniversariesChanged();
        QVERIFY(!pane->isVisible());
    }

    // What is typed stays until it is saved or the user drops it: Enter saves, and leaving a
    // changed entry by another row, 新建, Esc or closing asks 保存 / 不保存 / 取消.
    void editsAreKeptUntilSavedOrDropped() {
        Store().Add(Entry("甲", false, 1, 1));
        Store().Add(Entry("乙", false, 2, 2));
        TFrmAnniversary window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* list = Find<QTreeWidget>(&window, "EntryList");
        auto* name = Find<QLineEdit>(&window, "NameEdit");

        // Enter in the name box of a new entry saves it and keeps it in the editor.
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("C"));
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(Store().List().size(), 3u);
        QCOMPARE(name->text(), QStringLiteral("C"));
        QVERIFY(!window.Dirty());
        QVERIFY(seams_.questions.isEmpty());

        // A changed entry and another row: 取消 stays on the entry with what was typed.
        list->setCurrentItem(list->topLevelItem(0));  // 甲
        QCOMPARE(name->text(), QStringLiteral("甲"));
        QTest::keyClicks(name, QStringLiteral("2"));
        QVERIFY(window.Dirty());
        seams_.save_choice = kelvara::ui::SaveChoice::Cancel;
        list->setCurrentItem(list->topLevelItem(1));
        QCOMPARE(seams_.questions, QStringList{QStringLiteral("“甲2”的修改尚未保存，是否保存？")});
        QCOMPARE(name->text(), QStringLiteral("甲2"));
        QCOMPARE(list->currentItem()->text(0), QStringLiteral("甲"));
        // 保存 stores it and goes on to the chosen row.
        seams_.save_choice = kelvara::ui::SaveChoice::Save;
        list->setCurrentItem(list->topLevelItem(1));
        QCOMPARE(name->text(), QStringLiteral("乙"));
        QCOMPARE(list->currentItem()->text(0), QStringLiteral("乙"));
        QStringList stored;
        for (const DateCn::Anniversary& e : Store().List()) {
            stored << QString::fromStdString(e.name);
        }
        stored.sort();
        QCOMPARE(stored,
                 (QStringList{QStringLiteral("C"), QStringLiteral("乙"), QStringLiteral("甲2")}));
        // 不保存 drops the change, here for 新建.
        Find<QSpinBox>(&window, "FirstYearBox")->setValue(1990);
        seams_.save_choice = kelvara::ui::SaveChoice::Discard;
        Find<QPushButton>(&window, "NewButton")->click();
        QCOMPARE(name->text(), QString());
        QCOMPARE(Store().List().size(), 3u);

        // Esc with a change: 取消 keeps the window open, 保存 saves and closes it.
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("D"));
        seams_.save_choice = kelvara::ui::SaveChoice::Cancel;
        QTest::keyClick(name, Qt::Key_Escape);
        QVERIFY(window.isVisible());
        QCOMPARE(name->text(), QStringLiteral("D"));
        seams_.save_choice = kelvara::ui::SaveChoice::Save;
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
        QCOMPARE(Store().List().size(), 4u);
        QCOMPARE(seams_.questions.size(), 5);
    }

    // Tab leaves the note box instead of typing a tab character.
    void tabLeavesTheNote() {
        TFrmAnniversary window;
        kelvara::ui::KeepTypedText(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* note = Find<QPlainTextEdit>(&window, "NoteEdit");
        note->setFocus();
        QTest::keyClicks(note, QStringLiteral("n"));
        QTest::keyClick(note, Qt::Key_Tab);
        QVERIFY(!note->hasFocus());
        QCOMPARE(note->toPlainText(), QStringLiteral("n"));
    }

    // Names that show as other names are refused with a clear message; a one-byte file that
    // is not ours is reported and kept, like a longer one.
    void misleadingNamesAndShortForeignFiles() {
        TFrmAnniversary window;
        Find<QLineEdit>(&window, "NameEdit")->setText(QStringLiteral("妈妈\u202e日生"));
        Find<QPushButton>(&window, "SaveButton")->click();
        QCOMPARE(seams_.notices.size(), 1);
        QVERIFY2(seams_.notices[0].contains(QStringLiteral("零宽字符或双向文字控制符")),
                 qPrintable(seams_.notices[0]));
        QVERIFY(!QFile::exists(DbPath()));

        QDir().mkpath(QFileInfo(DbPath()).path());
        {
            QFile file(DbPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        TFrmAnniversary again;
        QCOMPARE(seams_.errors.size(), 1);
        QVERIFY(seams_.errors[0].contains(QStringLiteral("不是纪念日文件")));
        QFile file(DbPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("x"));
    }

    // The export onto a full disk says so. A small disk of its own needs root to mount it.
    void exportOntoAFullDisk() {
        const QString disk = home_.path() + QStringLiteral("/small-disk");
        QDir().mkpath(disk);
        const QByteArray target = QFile::encodeName(disk);
        if (::mount("tmpfs", target.constData(), "tmpfs", 0, "size=16k") != 0) {
            QSKIP("no small disk: mounting one needs root");
        }
        TFrmExport window;
        Find<QCheckBox>(&window, "HolidaysBox")->setChecked(false);  // ten years of festivals
        seams_.save_path = disk + QStringLiteral("/kelvara.ics");
        Find<QPushButton>(&window, "ExportButton")->click();
        ::umount(target.constData());
        QCOMPARE(seams_.errors.size(), 1);
        QCOMPARE(seams_.errors[0], QStringLiteral("无法写入 %1：磁盘已满").arg(seams_.save_path));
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
