#pragma once
// The daily almanac window: the almanac entry of one day from the huangdao table, and the
// glossary of activity terms.
#include "data/DayStore.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <memory>

namespace Ui {
class TFormHuangdao;
}
class TFormHuangdao : public QWidget {
    Q_OBJECT
  public:
    explicit TFormHuangdao(QWidget* parent = nullptr);
    ~TFormHuangdao() override;

    // Writes the year, month and day texts into the window's date boxes (SYear, SMonth, Sday).
    void SetDateTexts(const QString& year, const QString& month, const QString& day);

    void FormCreate();
    void FormShow();
    void RzBitBtn1Click();  // the lookup ("测算")
    void RzBitBtn2Click();  // "关闭"
    void FormClose();

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void Lookup();
    void ShowSigns(std::chrono::year_month_day date);
    std::unique_ptr<Ui::TFormHuangdao> ui_;
    // The almanac file of this window; its connection string is set when the window is
    // created, and each lookup opens the file.
    kelvara::data::DayStore ADOQuery1;
};

// The newest daily almanac window, cleared when any of them closes.
extern QPointer<TFormHuangdao> FormHuangdao;
