#pragma once
// The mobile-number window: the reading of a mobile number from the shouji table of dream.dll.
// Its result labels: RzLabel11 the number, RzLabel10 the title, RzLabel9 the verdict (red),
// RzLabel8 the content.
#include <QPointer>

#include <memory>

#include "divination/windows/ReadingWindow.h"

namespace Ui {
class Frm_SJcs;
}

class TFrm_SJcs : public kelvara::ui::ReadingWindow {
    Q_OBJECT
  public:
    explicit TFrm_SJcs(QWidget* parent = nullptr);
    ~TFrm_SJcs() override;

    void RzBitBtn1Click() override;
    // Computes at once when the box already holds a number.
    void FormShow();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::unique_ptr<Ui::Frm_SJcs> ui_;
};

// The open window, or nothing; cleared when the window frees itself on closing.
extern QPointer<TFrm_SJcs> Frm_SJcs;
