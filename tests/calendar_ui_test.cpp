// The perpetual calendar window, offscreen: cell layout, month contents and colours, the spin
// buttons, the selected day across months, "今天" and closing on deactivation.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <chrono>

#include "calendar/windows/DateWin.h"
#include "calendar/windows/SpinButton.h"
#include "tests/WidgetLookup.h"
#include "ui/Seams.h"
#include "ui/Text.h"
#include "ui/WindowPatterns.h"

using namespace std::chrono;
using kelvara::ui::SpinButton;

namespace {

// These are the exact RGB values the window must give its labels, since QColor equality compares
// every channel: black for day numbers, dark green for plain lunar day names, orange for lunar and
// solar festivals, blue for solar terms and red for a leap month's name on its first day.
const QColor kBlack(0, 0, 0);
const QColor kDarkGreen(0, 64, 0);
const QColor kRed(200, 0, 0);
const QColor kOrange(170, 75, 0);
const QColor kBlue(60, 60, 230);

// Reads the colour from the label's palette WindowText role, so these checks only see a colour the
// window sets on that role.
QColor TextColour(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

// The cell (0-based) that shows day d of a month whose first day is in cell `first`.
std::size_t CellOf(int first, int d) {
    // Cells are numbered row by row from 0 with Sunday in column 0, so day 1 sits in cell `first`.
    // Example: February 2000 begins on a Tuesday, first = 2, and day 15 is cell 2 + 15 - 1 = 16,
    // row 2, column 2.
    return static_cast<std::size_t>(first + d - 1);
}

}  // namespace

// Each test builds its own window through Open, which records today's date in the seam recorder
// before constructing it. cleanup deletes the window after every test.
class CalendarWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Clearing the recorder before installing it means no date set by the previous test can reach
    // this one.
    void init() {
        recorder_.clear();
        kelvara::ui::SetSeamRecorder(&recorder_);
    }

    // If the window was already destroyed, the QPointer is null and this delete does nothing.
    // Uninstalling the recorder keeps later code from using a recorder that belongs to this test
    // object.
    void cleanup() {
        delete window_;
        kelvara::ui::SetSeamRecorder(nullptr);
    }

    // The window has a fixed size, and every label in it has a fixed position that is checked
    // pixel by pixel.
    void Window() {
        Open(2000y / February / 15d);
        QCOMPARE(window_->windowTitle(), QStringLiteral("Tessel日历"));
        QCOMPARE(window_->size(), QSize(331, 285));
        // Every cell pair lies on the grid: day at (14 + 42c, 56 + 32r), lunar 17 px lower.
        for (std::size_t i = 0; i < TFRM_Date::kCellCount; ++i) {
            const int column = static_cast<int>(i % 7);
            const int row = static_cast<int>(i / 7);
            QCOMPARE(window_->DayCells()[i]->geometry(),
                     QRect(14 + 42 * column, 56 + 32 * row, 36, 16));
            QCOMPARE(window_->LunarCells()[i]->geometry(),
                     QRect(13 + 42 * column, 73 + 32 * row, 36, 12));
        }
        // Weekday heads: Sunday and Saturday red, in order 日 一 ... 六.
        const char* heads[] = {"Label2", "Label3", "Label4", "Label6",
                               "Label5", "Label8", "Label7"};
        for (int i = 0; i < 7; ++i) {
            auto* head = Find<QLabel>(window_, heads[i]);
            QCOMPARE(head->geometry(), QRect(19 + 40 * i, 40, 36, 12));
            // The seven feet, Label9 to Label15, must repeat the heads' texts column for column.
            auto* foot = Find<QLabel>(window_, qPrintable(QStringLiteral("Label%1").arg(9 + i)));
            QCOMPARE(foot->text(), head->text());
        }
        QCOMPARE(Find<QLabel>(window_, "Label2")->text(), QStringLiteral("星期日"));
        QCOMPARE(Find<QLabel>(window_, "Label7")->text(), QStringLiteral("星期六"));
        QCOMPARE(Find<SpinButton>(window_, "UpDown1")->geometry(), QRect(221, 10, 16, 24));
        QCOMPARE(Find<SpinButton>(window_, "UpDown2")->geometry(), QRect(61, 10, 16, 24));
        QVERIFY(Find<SpinButton>(window_, "UpDown1")->isVisible());
        QVERIFY(Find<SpinButton>(window_, "UpDown2")->isVisible());
        // The grid is drawn above the watermarks and the selection.
        const QObjectList& children = window_->children();
        QVERIFY(children.indexOf(window_->DayCells()[0]) >
                children.indexOf(Find<QWidget>(window_, "Shape2")));
        QVERIFY(children.indexOf(window_->LunarCells()[0]) >
                children.indexOf(Find<QWidget>(window_, "Label16")));
    }

    // first_cell is the weekday of day 1, counted from Sunday as 0. February 2009 begins on a
    // Sunday, so its 28 days fill exactly four rows.
    void MonthLayouts_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("first_cell");  // 0-based cell of day 1
        QTest::addColumn<int>("days");
        QTest::newRow("2000-02 begins on a Tuesday") << 2000 << 2 << 2 << 29;
        QTest::newRow("2000-01 31 days from Saturday") << 2000 << 1 << 6 << 31;
        QTest::newRow("2009-02 four full rows") << 2009 << 2 << 0 << 28;
        QTest::newRow("2001-05") << 2001 << 5 << 2 << 31;
    }
    void MonthLayouts() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, first_cell);
        QFETCH(int, days);
        Open(std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} / 1d);
        for (std::size_t i = 0; i < TFRM_Date::kCellCount; ++i) {
            // Example for 2000-02 with first_cell 2: cell 0 gives d = -1, which is hidden. Cell 2
            // gives day 1, cell 30 gives day 29, and cell 31 gives 30, which is hidden again.
            const int d = static_cast<int>(i) - first_cell + 1;
            const bool shown = d >= 1 && d <= days;
            QCOMPARE(window_->DayCells()[i]->isVisible(), shown);
            QCOMPARE(window_->LunarCells()[i]->isVisible(), shown);
            if (shown) {
                QCOMPARE(window_->DayCells()[i]->text(), QString::number(d));
                QCOMPARE(TextColour(window_->DayCells()[i]), kBlack);
                // The "tag" property carries the day number, the same number the cell's text
                // shows.
                QCOMPARE(window_->DayCells()[i]->property("tag").toInt(), d);
                QVERIFY(!window_->LunarCells()[i]->text().isEmpty());
            }
        }
        // The year appears in both Label1 and Label20, and the month in both Label17 and Label16,
        // so all four must change together.
        QCOMPARE(Find<QLabel>(window_, "Label1")->text(), QString::number(year));
        QCOMPARE(Find<QLabel>(window_, "Label20")->text(), QString::number(year));
        QCOMPARE(Find<QLabel>(window_, "Label17")->text(), QString::number(month));
        QCOMPARE(Find<QLabel>(window_, "Label16")->text(), QString::number(month));
    }

    // A leap month's first day shows the month name, 闰四, instead of 初一, and in red. The solar
    // festivals 劳动节, 青年节 and 母亲节 share orange with the lunar festivals.
    void LunarTextsAndColours_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("除夕") << 2000 << 2 << 4 << "除夕" << kOrange;
        QTest::newRow("春节") << 2000 << 2 << 5 << "春节" << kOrange;
        QTest::newRow("初三") << 2000 << 2 << 7 << "初三" << kDarkGreen;
        QTest::newRow("元宵节") << 2000 << 2 << 19 << "元宵节" << kOrange;
        QTest::newRow("劳动节") << 2001 << 5 << 1 << "劳动节" << kOrange;
        QTest::newRow("青年节") << 2001 << 5 << 4 << "青年节" << kOrange;
        QTest::newRow("立夏") << 2001 << 5 << 5 << "立夏" << kBlue;
        QTest::newRow("母亲节") << 2001 << 5 << 13 << "母亲节" << kOrange;
        QTest::newRow("小满") << 2001 << 5 << 21 << "小满" << kBlue;
        QTest::newRow("leap month on its first day") << 2001 << 5 << 23 << "闰四" << kRed;
    }
    void LunarTextsAndColours() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        const auto first =
            std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)};
        Open(first / 1d);
        // c_encoding numbers Sunday as 0, which matches the grid's column order, so it gives the
        // cell of day 1 directly.
        const int first_cell = static_cast<int>(weekday{sys_days{first / 1d}}.c_encoding());
        const QLabel* lunar = window_->LunarCells()[CellOf(first_cell, day)];
        QCOMPARE(lunar->text(), text);
        QCOMPARE(TextColour(lunar), colour);
    }

    void SelectedDayAndHeader() {
        Open(2000y / February / 15d);
        const QLabel* day15 = window_->DayCells()[CellOf(2, 15)];
        // The highlight sits one pixel left of and one pixel below its day label. Example: the
        // 15th is cell 16 at (98, 120), so Shape2 is at (97, 121).
        QCOMPARE(Find<QWidget>(window_, "Shape2")->pos(), QPoint(day15->x() - 1, day15->y() + 1));
        // 15 February 2000 falls after 春节 on the 5th, so Label21 shows the new year's 辰龙. Label22
        // shows the constellation of the selected day.
        QCOMPARE(Find<QLabel>(window_, "Label21")->text(), QStringLiteral("辰龙"));
        QCOMPARE(Find<QLabel>(window_, "Label22")->text(), QStringLiteral("水瓶座"));
        QCOMPARE(window_->ShownYear(), 2000);
        QCOMPARE(window_->ShownMonth(), 2);
        QCOMPARE(window_->SelectedDay(), 15);
    }

    // The month spin does not wrap into a neighbouring year, and the year spin stops at 1900 and
    // 2100.
    void SpinEdges_data() {
        QTest::addColumn<int>("start_year");
        QTest::addColumn<int>("start_month");
        QTest::addColumn<QString>("spin");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::newRow("December up stays") << 2024 << 12 << "UpDown2" << true << 2024 << 12;
        QTest::newRow("January down stays") << 2024 << 1 << "UpDown2" << false << 2024 << 1;
        QTest::newRow("month up") << 2024 << 11 << "UpDown2" << true << 2024 << 12;
        QTest::newRow("2100 up stays") << 2100 << 6 << "UpDown1" << true << 2100 << 6;
        QTest::newRow("1900 down stays") << 1900 << 6 << "UpDown1" << false << 1900 << 6;
        QTest::newRow("year down") << 2100 << 6 << "UpDown1" << false << 2099 << 6;
    }
    void SpinEdges() {
        QFETCH(int, start_year);
        QFETCH(int, start_month);
        QFETCH(QString, spin);
        QFETCH(bool, up);
        QFETCH(int, year);
        QFETCH(int, month);
        // The 10th exists in every month, so no clamping affects these rows.
        Open(std::chrono::year{start_year} /
             std::chrono::month{static_cast<unsigned>(start_month)} / 10d);
        auto* button = window_->findChild<SpinButton*>(spin);
        QTest::mouseClick(up ? button->upButton() : button->downButton(), Qt::LeftButton);
        QCOMPARE(Find<QLabel>(window_, "Label1")->text(), QString::number(year));
        QCOMPARE(Find<QLabel>(window_, "Label17")->text(), QString::number(month));
        QCOMPARE(window_->ShownYear(), year);
        QCOMPARE(window_->ShownMonth(), month);
    }

    // SelDay 31 survives a 28-day February: the 28th is highlighted with its sign, and March
    // highlights the 31st again.
    void SelDaySurvivesShortMonths() {
        Open(2001y / January / 31d);
        auto* months = Find<SpinButton>(window_, "UpDown2");
        QWidget* shape = Find<QWidget>(window_, "Shape2");
        // stepUp changes the month the same way a click on the up arrow does, without needing to
        // hit the sub-button. February 2001's 28th is cell 4 + 28 - 1 = 31.
        months->stepUp();  // February 2001 begins on a Thursday (cell 4)
        const QLabel* feb28 = window_->DayCells()[CellOf(4, 28)];
        QCOMPARE(shape->pos(), QPoint(feb28->x() - 1, feb28->y() + 1));
        QCOMPARE(Find<QLabel>(window_, "Label22")->text(), QStringLiteral("双鱼座"));
        // The highlight and the sign follow the clamped day, the 28th, which is 双鱼座 from 19
        // February on. SelectedDay keeps the 31 that was chosen.
        QCOMPARE(window_->SelectedDay(), 31);
        months->stepUp();  // March 2001 begins on a Thursday too
        const QLabel* mar31 = window_->DayCells()[CellOf(4, 31)];
        QCOMPARE(shape->pos(), QPoint(mar31->x() - 1, mar31->y() + 1));
        QCOMPARE(Find<QLabel>(window_, "Label22")->text(), QStringLiteral("白羊座"));
    }

    // A click selects the day and moves the highlight but redraws nothing.
    void DayClickMovesHighlightOnly() {
        Open(2000y / February / 15d);
        QWidget* shape = Find<QWidget>(window_, "Shape2");
        // Label22 still shows the sign of the 15th after the click, because a click redraws
        // nothing.
        QLabel* day3 = window_->DayCells()[CellOf(2, 3)];
        QTest::mouseClick(day3, Qt::LeftButton);
        QCOMPARE(shape->pos(), QPoint(day3->x() - 1, day3->y() + 1));
        QCOMPARE(window_->SelectedDay(), 3);
        QVERIFY(window_->SelectedDate() == 2000y / February / 3d);
        QCOMPARE(Find<QLabel>(window_, "Label22")->text(),
                 QStringLiteral("水瓶座"));  // of the 15th

        // Clicking a lunar cell selects the same day as the day cell above it.
        QLabel* lunar20 = window_->LunarCells()[CellOf(2, 20)];
        QTest::mouseClick(lunar20, Qt::LeftButton);
        const QLabel* day20 = window_->DayCells()[CellOf(2, 20)];
        QCOMPARE(shape->pos(), QPoint(day20->x() - 1, day20->y() + 1));
        QCOMPARE(window_->SelectedDay(), 20);
        QVERIFY(window_->SelectedDate() == 2000y / February / 20d);
        QCOMPARE(Find<QLabel>(window_, "Label22")->text(), QStringLiteral("水瓶座"));
    }

    // Clicking the year or month label leaves only that label's spin visible, although both spins
    // are visible when the window opens.
    void LabelClicksSwapSpinButtons() {
        Open(2000y / February / 15d);
        auto* years = Find<SpinButton>(window_, "UpDown1");
        auto* months = Find<SpinButton>(window_, "UpDown2");
        QTest::mouseClick(Find<QLabel>(window_, "Label1"), Qt::LeftButton);
        QVERIFY(years->isVisible() && !months->isVisible());
        QTest::mouseClick(Find<QLabel>(window_, "Label17"), Qt::LeftButton);
        QVERIFY(!years->isVisible() && months->isVisible());
    }

    void TodayReturnsToCurrentDate() {
        Open(2024y / March / 9d);
        // The year step gives March 2023, and the month step then gives February 2023, which
        // begins on a Wednesday (cell 3). The click therefore selects the 20th.
        Find<SpinButton>(window_, "UpDown1")->stepDown();
        Find<SpinButton>(window_, "UpDown2")->stepDown();
        QTest::mouseClick(window_->DayCells()[CellOf(3, 20)], Qt::LeftButton);  // Feb 2023
        QCOMPARE(Find<QLabel>(window_, "Label1")->text(), QStringLiteral("2023"));
        // StaticText1 returns to the recorder's date, resetting the labels, both spin positions
        // and the selected day together.
        QTest::mouseClick(Find<QLabel>(window_, "StaticText1"), Qt::LeftButton);
        QCOMPARE(Find<QLabel>(window_, "Label1")->text(), QStringLiteral("2024"));
        QCOMPARE(Find<QLabel>(window_, "Label17")->text(), QStringLiteral("3"));
        QCOMPARE(Find<SpinButton>(window_, "UpDown1")->position(), 2024);
        QCOMPARE(Find<SpinButton>(window_, "UpDown2")->position(), 3);
        QCOMPARE(window_->SelectedDay(), 9);
        QVERIFY(window_->SelectedDate() == 2024y / March / 9d);
    }

    // A current date outside 1900..2100 opens on the nearest end of the range.
    void TodayOutsideRange_data() {
        QTest::addColumn<int>("today_year");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        // A date before the range selects 1 January 1900, and a date after it selects 31 December
        // 2100, whatever day of June was today.
        QTest::newRow("before") << 1899 << 1900 << 1 << 1;
        QTest::newRow("after") << 2101 << 2100 << 12 << 31;
    }
    void TodayOutsideRange() {
        QFETCH(int, today_year);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        Open(std::chrono::year{today_year} / June / 15d);
        QCOMPARE(Find<QLabel>(window_, "Label1")->text(), QString::number(year));
        QCOMPARE(Find<QLabel>(window_, "Label17")->text(), QString::number(month));
        QCOMPARE(window_->SelectedDay(), day);
        QCOMPARE(Find<SpinButton>(window_, "UpDown1")->position(), year);
        // The highlight is checked against the clamped date's cell, not the cell of 15 June.
        const auto shown =
            std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)};
        const int first = static_cast<int>(weekday{sys_days{shown / 1d}}.c_encoding());
        const QLabel* selected = window_->DayCells()[CellOf(first, day)];
        QCOMPARE(Find<QWidget>(window_, "Shape2")->pos(),
                 QPoint(selected->x() - 1, selected->y() + 1));
    }

    // Opened by the command's pattern, the window closes as soon as another window is active.
    void ClosesWhenDeactivated() {
        // The zero-delay timer fires once the event loop runs, while ShowOneInstanceModal is
        // showing FRM_Date. The callback activates another window and sends WindowDeactivate by
        // hand, and only while FRM_Date is still visible.
        recorder_.today = kelvara::ui::ToQDate(2024y / March / 9d);
        QWidget other;
        bool closed_by_deactivation = false;
        QTimer::singleShot(0, [&] {
            QVERIFY(FRM_Date && FRM_Date->isVisible());
            other.show();
            QApplication::setActiveWindow(&other);
            QEvent deactivate(QEvent::WindowDeactivate);
            if (FRM_Date->isVisible()) {
                QApplication::sendEvent(FRM_Date, &deactivate);
            }
            closed_by_deactivation = !FRM_Date->isVisible();
            // If deactivation did not hide the window, the callback closes it itself, so the modal
            // call returns and the test fails on the flag.
            if (!closed_by_deactivation) {
                FRM_Date->close();
            }
        });
        kelvara::ui::ShowOneInstanceModal(FRM_Date);
        QVERIFY(closed_by_deactivation);
        // The instance lives on, hidden, until the next opening destroys it.
        QVERIFY(FRM_Date);
        // The QPointer is cleared when the second opening destroys the first instance, which is
        // what the check after it proves.
        QPointer<TFRM_Date> first = FRM_Date;
        QTimer::singleShot(0, [] { FRM_Date->close(); });
        kelvara::ui::ShowOneInstanceModal(FRM_Date);
        QVERIFY(!first);
        QVERIFY(FRM_Date);
        // Handing the surviving instance to window_ lets cleanup delete it.
        window_ = FRM_Date;
    }

    // The grid is one control for the keyboard, focused when the window opens.
    void Keyboard_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QDate>("to");
        // Arrow keys cross month and year ends. The day a page key keeps stays chosen through a
        // shorter month: 31 January becomes 29 February and then 31 March.
        QTest::newRow("right over the month's end")
            << QDate(2024, 1, 31) << QStringLiteral("Right") << QDate(2024, 2, 1);
        QTest::newRow("left over the year's start")
            << QDate(2024, 1, 1) << QStringLiteral("Left") << QDate(2023, 12, 31);
        QTest::newRow("down a week")
            << QDate(2024, 2, 26) << QStringLiteral("Down") << QDate(2024, 3, 4);
        QTest::newRow("up a week")
            << QDate(2024, 3, 4) << QStringLiteral("Up") << QDate(2024, 2, 26);
        QTest::newRow("months keep the day where they have it")
            << QDate(2024, 1, 31) << QStringLiteral("PgDown, PgDown") << QDate(2024, 3, 31);
        QTest::newRow("month back")
            << QDate(2024, 3, 9) << QStringLiteral("PgUp") << QDate(2024, 2, 9);
        // A year step from 29 February 2024 clamps to 28 February 2025.
        QTest::newRow("year on") << QDate(2024, 2, 29) << QStringLiteral("Ctrl+PgDown")
                                 << QDate(2025, 2, 28);
        QTest::newRow("year back")
            << QDate(2024, 3, 9) << QStringLiteral("Ctrl+PgUp") << QDate(2023, 3, 9);
        // Home goes back to today, which Open set to `from`.
        QTest::newRow("home is today")
            << QDate(2024, 3, 9) << QStringLiteral("Ctrl+PgDown, Right, Home") << QDate(2024, 3, 9);
        // A move that would leave 1900..2100 is ignored, and the date stays where it was.
        QTest::newRow("not before 1900")
            << QDate(1900, 1, 1) << QStringLiteral("Left, PgUp") << QDate(1900, 1, 1);
        QTest::newRow("not after 2100")
            << QDate(2100, 12, 31) << QStringLiteral("Right, Ctrl+PgDown") << QDate(2100, 12, 31);
    }
    void Keyboard() {
        QFETCH(QDate, from);
        QFETCH(QString, keys);
        QFETCH(QDate, to);
        Open(kelvara::ui::ToYmd(from));
        QVERIFY(QTest::qWaitForWindowActive(window_));
        QWidget* grid = window_->DayGrid();
        // The grid must hold focus as soon as the window is active, without any click first.
        QCOMPARE(QApplication::focusWidget(), grid);
        QTest::keySequence(window_->DayGrid(), QKeySequence(keys));
        QCOMPARE(kelvara::ui::ToQDate(window_->SelectedDate()), to);
        QCOMPARE(Find<QLabel>(window_, "Label1")->text(), QString::number(to.year()));
        QCOMPARE(Find<QLabel>(window_, "Label17")->text(), QString::number(to.month()));
        QCOMPARE(Find<SpinButton>(window_, "UpDown1")->position(), to.year());
        QCOMPARE(Find<SpinButton>(window_, "UpDown2")->position(), to.month());
        // The accessible name spells out the selected date, so a screen reader hears every move.
        QVERIFY2(
            grid->accessibleName().startsWith(
                QStringLiteral("%1年%2月%3日 星期").arg(to.year()).arg(to.month()).arg(to.day())),
            qPrintable(grid->accessibleName()));
        QVERIFY(window_->isVisible());
    }

    // Enter and a double-click open the day (the application opens its daily almanac); the
    // calendar closes first. The Menu key and Shift+F10 open the day's menu.
    void OpensTheDayAndItsMenu() {
        QList<QDate> opened;
        // The opener records each day the window hands over, so the test can read which dates were
        // opened.
        kelvara::calendar::SetDayOpener([&](DateCn::Date d) { opened << kelvara::ui::ToQDate(d); });
        Open(2027y / February / 6d);
        QVERIFY(QTest::qWaitForWindowActive(window_));
        // 6 February 2027 is 正月初一 and 春节, which the grid's accessible name must include.
        QVERIFY(
            window_->DayGrid()->accessibleName().contains(QStringLiteral("农历正月初一，春节")));
        QTest::keyClick(window_->DayGrid(), Qt::Key_Right);
        QTest::keyClick(window_->DayGrid(), Qt::Key_Return);
        QVERIFY(!window_->isVisible());
        // QTRY_COMPARE waits, because the day may be handed over only after the window has closed
        // and events have run.
        QTRY_COMPARE(opened, QList<QDate>{QDate(2027, 2, 7)});

        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_));
        // February 2027 begins on a Monday, cell 1, so day 10 is cell 10. Double-clicking its
        // lunar label opens the 10th.
        QTest::mouseDClick(window_->LunarCells()[CellOf(1, 10)], Qt::LeftButton);  // 1st: Monday
        QTRY_COMPARE(opened.size(), 2);
        QCOMPARE(opened.last(), QDate(2027, 2, 10));

        for (const QKeySequence& keys :
             {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
            window_->show();
            QVERIFY(QTest::qWaitForWindowActive(window_));
            window_->DayGrid()->setFocus();
            QTest::keySequence(window_->DayGrid(), keys);
            auto* menu = window_->findChild<QMenu*>(QStringLiteral("DayMenu"));
            QVERIFY(menu != nullptr);
            QCOMPARE(menu->actions().value(0)->text(), QStringLiteral("添加纪念日"));
            menu->close();
            // Flushing deferred deletions removes a menu that was scheduled for deletion when it
            // closed, so the next findChild cannot find the old menu.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Resetting the opener drops the lambda, which refers to the local `opened`, before that
        // list goes out of scope.
        kelvara::calendar::SetDayOpener(nullptr);
    }

    // With KELVARA_SCREENSHOT_DIR set (under a real display), saves a picture of the window.
    void Screenshot() {
        const QString directory = qEnvironmentVariable("KELVARA_SCREENSHOT_DIR");
        if (directory.isEmpty()) {
            QSKIP("KELVARA_SCREENSHOT_DIR is not set");
        }
        // 23 May 2001 is the first day of the leap fourth month, so the picture shows a red 闰四
        // cell.
        Open(2001y / May / 23d);
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        QVERIFY(window_->grab().save(directory + QStringLiteral("/DateWin.png")));
    }

  private:
    // today must be recorded before the window is constructed, so the date is in place when the
    // window is built.
    void Open(year_month_day today) {
        recorder_.today = kelvara::ui::ToQDate(today);
        window_ = new TFRM_Date;
        window_->show();
    }

    // A QPointer becomes null if the window is destroyed elsewhere, which keeps cleanup's delete
    // from touching a freed window.
    QPointer<TFRM_Date> window_;
    kelvara::ui::SeamRecorder recorder_;
};

// QTEST_MAIN creates the QApplication and runs each private slot as a test, calling init before it
// and cleanup after it.
QTEST_MAIN(CalendarWindowTest)
#include "calendar_ui_test.moc"
