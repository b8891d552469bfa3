#pragma once
// The activity-day window: conditions for choosing a day for one activity, the day search and
// printing of the result.
#include "almanac/windows/DaySelection.h"

#include <QDialog>
#include <QPointer>

#include <memory>

namespace Ui {
class TFrmJiDay;
}
class QComboBox;
class QPlainTextEdit;
class QPushButton;

class TFrmJiDay : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmJiDay(QWidget* parent = nullptr);
    ~TFrmJiDay() override;

    QComboBox* SYear;   // the search range
    QComboBox* SMonth;  // 宜 or 忌
    QPlainTextEdit* Memo1;
    QPushButton* RzBitBtn1;  // "测算"
    QPushButton* RzBitBtn3;  // "打印"
    QPlainTextEdit* Memo2;   // the glossary
    QPushButton* RzBitBtn2;  // "关闭"

    // The person rows, the 煞 boxes and the memo, as the search reads them.
    const kelvara::almanac::DaySelectionControls& Controls() const { return controls_; }
    // The activity searched for.
    QString Activity() const;

    void FormShow();
    void RzBitBtn1Click();
    void RzBitBtn3Click();
    void RzBitBtn2Click();
    void FormClose();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    std::unique_ptr<Ui::TFrmJiDay> ui_;
    kelvara::almanac::DaySelectionControls controls_;
};

// The live activity-day window, cleared when it closes.
extern QPointer<TFrmJiDay> FrmJiDay;
