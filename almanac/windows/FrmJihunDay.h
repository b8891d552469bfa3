#pragma once
// The wedding-day window: the couple's birthdays, the search for a wedding (嫁娶) day and printing
// of the result.
#include "almanac/windows/DaySelection.h"

#include <QDialog>
#include <QPointer>

#include <memory>

namespace Ui {
class TFrmJihunDay;
}
class QComboBox;
class QPlainTextEdit;
class QPushButton;

class TFrmJihunDay : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmJihunDay(QWidget* parent = nullptr);
    ~TFrmJihunDay() override;

    QComboBox* SYear;   // the search range
    QComboBox* SMonth;  // 宜 or 忌
    QPlainTextEdit* Memo1;
    QPushButton* RzBitBtn1;  // "测算"
    QPushButton* RzBitBtn3;  // "打印"

    // The person rows, the 煞 boxes and the memo, as the search reads them.
    const kelvara::almanac::DaySelectionControls& Controls() const { return controls_; }
    // The activity searched for.
    QString Activity() const;

    void FormShow();
    void RzBitBtn1Click();
    void RzBitBtn3Click();
    void FormClose();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    std::unique_ptr<Ui::TFrmJihunDay> ui_;
    kelvara::almanac::DaySelectionControls controls_;
};

// The live wedding-day window, cleared when it closes.
extern QPointer<TFrmJihunDay> FrmJihunDay;
