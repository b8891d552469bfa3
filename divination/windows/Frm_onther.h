#pragma once
// The arbitrary-number window: the eighty-one number reading of any number.
#include <QPointer>

#include <memory>

#include "divination/windows/ReadingWindow.h"

namespace Ui {
class Frm_onther;
}

class TFrm_onther : public kelvara::ui::ReadingWindow {
    Q_OBJECT
  public:
    explicit TFrm_onther(QWidget* parent = nullptr);
    ~TFrm_onther() override;

    void RzBitBtn1Click() override;

  private:
    std::unique_ptr<Ui::Frm_onther> ui_;
};

// The open window, or nothing; cleared when the window frees itself on closing.
extern QPointer<TFrm_onther> Frm_onther;
