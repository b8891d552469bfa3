#pragma once
// Today at a glance, in the middle of the main window: the Gregorian date and weekday, the
// lunar date with the year's 干支 and 生肖, the solar term or festivals, the holiday
// arrangement, the first items of 宜 and 忌 (all of them in the tooltip), 冲煞, the directions
// of 喜神, 福神 and 财神, the pentad with the 数九 or 三伏 count, and the anniversaries of the
// next 7 days. Only today's row of the almanac file is read.
//
// It follows the date: one single-shot timer fires just after the next midnight, the panel
// shows the new day and emits dayChanged. A click (or Enter or Space when it has the focus)
// emits activated.
#include <QDate>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <memory>

#include "calendar/Holidays.h"

namespace Ui {
class TodayPanelForm;
}

class TodayPanel : public QWidget {
    Q_OBJECT
  public:
    explicit TodayPanel(QWidget* parent = nullptr);
    ~TodayPanel() override;

    QDate ShownDate() const { return shown_; }
    // Shows kelvara::ui::Today(); emits dayChanged when that is another day than shown so far.
    void CheckDate();
    // Reads the shown day's texts and the coming anniversaries again.
    void Refresh() { Show(shown_); }
    // Shows the holiday arrangement of the shown day (the main window loads the holidays once
    // it is on the screen).
    void SetHolidays(const kelvara::calendar::HolidayCalendar& holidays);
    // The timer that wakes the panel at the next midnight.
    const QTimer& MidnightTimer() const { return midnight_; }

  signals:
    void activated();
    void dayChanged(QDate today);

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void Show(QDate date);
    void ShowHoliday();
    void ShowSigns(std::chrono::year_month_day day);
    void ScheduleMidnight();

    std::unique_ptr<Ui::TodayPanelForm> ui_;
    QDate shown_;
    QTimer midnight_;
    kelvara::calendar::HolidayCalendar holidays_;
    bool holidays_known_ = false;
};
