#include "divination/windows/Frm_onther.h"

#include <QColor>

#include "divination/windows/NumberBox.h"

// The generated form names its root after the window's global reference.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#include "ui_Frm_onther.h"
#pragma GCC diagnostic pop

QPointer<TFrm_onther> Frm_onther;

TFrm_onther::TFrm_onther(QWidget* parent)
    : ReadingWindow(parent), ui_(std::make_unique<Ui::Frm_onther>()) {
    ui_->setupUi(this);
    kelvara::ui::SetTextColour(ui_->RzLabel9, QColor(255, 0, 0));
    SetUpInput(ui_->edtmun, ui_->RzBitBtn1, ui_->RzBitBtn2, {Keys::DigitsOnly, 18, true});
}

TFrm_onther::~TFrm_onther() = default;

void TFrm_onther::RzBitBtn1Click() {
    kelvara::ui::ComputeNumberReading(
        ui_->edtmun, {ui_->RzLabel11, ui_->RzLabel10, ui_->RzLabel9, ui_->RzLabel8},
        QStringLiteral("请输入你的号码！"));
}
