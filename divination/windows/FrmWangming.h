#pragma once
// The net-name window: a personality text from the initial of the last character of a net name.
// Its result labels: RzLabel11 the name, RzLabel8 the personality.
#include <QPointer>

#include <memory>

#include "divination/windows/ReadingWindow.h"

namespace Ui {
class FrmWangming;
}

class TFrmWangming : public kelvara::ui::ReadingWindow {
    Q_OBJECT
  public:
    explicit TFrmWangming(QWidget* parent = nullptr);
    ~TFrmWangming() override;

    void RzBitBtn1Click() override;

  private:
    std::unique_ptr<Ui::FrmWangming> ui_;
};

// The open window, or nothing; cleared when the window frees itself on closing.
extern QPointer<TFrmWangming> FrmWangming;
