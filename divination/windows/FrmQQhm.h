#pragma once
// The QQ-number window: the eighty-one number reading of a QQ number.
#include <QPointer>

#include <memory>

#include "divination/windows/ReadingWindow.h"

namespace Ui {
class FrmQQhm;
}

class TFrmQQhm : public kelvara::ui::ReadingWindow {
    Q_OBJECT
  public:
    explicit TFrmQQhm(QWidget* parent = nullptr);
    ~TFrmQQhm() override;

    void RzBitBtn1Click() override;

  private:
    std::unique_ptr<Ui::FrmQQhm> ui_;
};

// The open window, or nothing; cleared when the window frees itself on closing.
extern QPointer<TFrmQQhm> FrmQQhm;
