#pragma once
// The activity-day window: conditions for choosing a day for one activity (the window's
// title names it), the day search and printing of the result.
#include "almanac/windows/DaySelection.h"

#include <QPointer>

#include <memory>

namespace Ui {
class TFrmJiDay;
}

class TFrmJiDay : public kelvara::almanac::DaySelectionWindow {
    Q_OBJECT
  public:
    explicit TFrmJiDay(QWidget* parent = nullptr);
    ~TFrmJiDay() override;

    QString Activity() const override;  // the title without "吉日"

  protected:
    void FormClose() override;

  private:
    std::unique_ptr<Ui::TFrmJiDay> ui_;
};

// The live activity-day window, cleared when it closes.
extern QPointer<TFrmJiDay> FrmJiDay;
