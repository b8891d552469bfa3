#pragma once
// The perpetual calendar window: one Gregorian month as a seven-column grid with the lunar
// text of every day, spin buttons for year and month, and "今天". Days with one of the user's
// anniversaries carry a dot in their bottom-left corner and the names in their tooltip; a
// public holiday carries a small red 休 in its top-right corner, an adjusted working day a
// grey 班, with the holiday's name in the tooltip; a day's context menu adds an anniversary
// on it. The grid of days is one control for the keyboard: arrows move the selected day, PageUp
// and PageDown the month, with Ctrl the year, Home goes to today, Enter (or a double-click)
// opens the day's daily almanac and the Menu key or Shift+F10 the day's context menu; a screen
// reader reads the selected day. Above the weekday row's foot, a short line says when the shown
// year's holiday arrangement is not yet published.
#include <QDialog>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "calendar/Anniversary.h"
#include "calendar/DateCn.h"
#include "calendar/Holidays.h"

class QLabel;
namespace Ui {
class FRM_Date;
}

class TFRM_Date : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kCellCount = 37;

    explicit TFRM_Date(QWidget* parent = nullptr);
    ~TFRM_Date() override;

    // Fills everything for the month of `date`, with the date's day as the selected day.
    void ShowMonth(DateCn::Date date);
    // SelectedDate becomes the date of SelYear, SelMonth, SelDay.
    void StoreSelectedDate();
    DateCn::Date SelectedDate() const { return selected_date_; }
    // SelYear, SelMonth, SelDay: the shown year and month and the selected day of month.
    int ShownYear() const { return SelYear; }
    int ShownMonth() const { return SelMonth; }
    int SelectedDay() const { return SelDay; }

    const std::array<QLabel*, kCellCount>& DayCells() const { return day_cells_; }
    const std::array<QLabel*, kCellCount>& LunarCells() const { return lunar_cells_; }
    const std::array<QLabel*, kCellCount>& AnniversaryMarks() const { return marks_; }
    const std::array<QLabel*, kCellCount>& HolidayMarks() const { return holiday_marks_; }
    // The focusable grid over the day cells; its accessible name describes the selected day.
    QWidget* DayGrid() const { return grid_; }
    // The line under the grid: "2027年放假安排尚未公布" or empty.
    QLabel* HolidayNote() const { return holiday_note_; }

    // Keyboard: moves the selection by days (across month ends) or months (the day kept, as far
    // as the month has it), within 1900..2100.
    void MoveSelectedDays(int days);
    void MoveSelectedMonths(int months);
    // Closes the calendar and opens the selected day's daily almanac (SetDayOpener).
    void OpenSelectedDay();
    // What a screen reader says of the selected day: date, weekday, lunar date, festival or
    // solar term, holiday and anniversaries.
    QString SelectedDayDescription() const;

    // The context menu of a day cell: "添加纪念日" closes the calendar and opens the
    // anniversaries window on a new entry for that day. Shown without blocking.
    void DayContextMenu(QLabel* label, const QPoint& global_pos);

    // Event handlers.
    void FormCreate();
    void FormShow();
    void UpDown1Click();
    void UpDown2Click();
    void Label1Click();
    void Label17Click();
    void CnDayMouseDown(QLabel* label);
    void ChnDateMouseDown(QLabel* label);
    void CnDayClick(QLabel* label);
    void CHnDayClick(QLabel* label);
    void StaticText1Click();
    void FormDeactivate();

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    friend class DayGridWidget;
    void CreateDayCells();
    // Shows the month of `date` with it selected, keeping the spin buttons in step.
    void SelectDate(DateCn::Date date);
    std::size_t SelectedCell() const;
    void MoveSelection(const QLabel* day_label);

    std::unique_ptr<Ui::FRM_Date> ui_;
    std::array<QLabel*, kCellCount> day_cells_{};
    std::array<QLabel*, kCellCount> lunar_cells_{};
    std::array<QLabel*, kCellCount> marks_{};
    std::array<QLabel*, kCellCount> holiday_marks_{};
    std::vector<DateCn::Anniversary> anniversaries_;
    kelvara::calendar::HolidayCalendar holidays_;
    DateCn::Date shown_month_{};
    DateCn::Date selected_date_{};
    // Loaded from SelectedDate on show; the spin buttons set the year and month, a day click
    // the day. The day may exceed a short month's length and is clamped when shown.
    std::uint16_t SelYear = 0;
    std::uint16_t SelMonth = 0;
    std::uint16_t SelDay = 0;
    QObject* pressed_ = nullptr;  // the label a left button went down on
    QWidget* grid_ = nullptr;
    QLabel* holiday_note_ = nullptr;
};

// The live calendar window, or nothing.
extern QPointer<TFRM_Date> FRM_Date;

namespace kelvara::calendar {

// What opening a day from the calendar does (the application opens the daily almanac on it).
void SetDayOpener(std::function<void(DateCn::Date)> opener);

}  // namespace kelvara::calendar
