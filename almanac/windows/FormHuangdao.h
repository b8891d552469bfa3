#pragma once
// The daily almanac window: the almanac entry of one day from the huangdao table, and the
// glossary of activity terms.
#include "data/DayStore.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace Ui {
class TFormHuangdao;
}
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFormHuangdao : public QWidget {
    Q_OBJECT
  public:
    explicit TFormHuangdao(QWidget* parent = nullptr);
    ~TFormHuangdao() override;

    QComboBox* SYear;
    QComboBox* SMonth;
    QComboBox* Sday;
    QLabel* Label1;
    QPlainTextEdit* Memo1;
    QPlainTextEdit* Memo2;
    QPushButton* RzBitBtn1;
    QPushButton* RzBitBtn2;

    // The almanac file of this window; its connection string is set when the window is
    // created, and each lookup opens the file.
    kelvara::data::DayStore ADOQuery1;

    void FormCreate();
    void FormShow();
    void RzBitBtn1Click();  // the lookup ("测算")
    void RzBitBtn2Click();  // "关闭"
    void FormClose();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void Lookup();
    std::unique_ptr<Ui::TFormHuangdao> ui_;
};

// The newest daily almanac window, cleared when any of them closes.
extern QPointer<TFormHuangdao> FormHuangdao;
