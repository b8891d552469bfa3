#pragma once
// The wedding-day window: the two partners' birth dates, the day search for 嫁娶 and printing
// of the result.
#include "almanac/windows/DaySelection.h"

#include <QPointer>

#include <memory>

namespace Ui {
class TFrmJihunDay;
}

class TFrmJihunDay : public kelvara::almanac::DaySelectionWindow {
    Q_OBJECT
  public:
    explicit TFrmJihunDay(QWidget* parent = nullptr);
    ~TFrmJihunDay() override;

    QString Activity() const override;  // "嫁娶"

  protected:
    void FormClose() override;

  private:
    std::unique_ptr<Ui::TFrmJihunDay> ui_;
};

// The live wedding-day window, cleared when it closes.
extern QPointer<TFrmJihunDay> FrmJihunDay;
