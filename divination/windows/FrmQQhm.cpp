#include "divination/windows/FrmQQhm.h"

#include <QColor>

#include "divination/windows/NumberBox.h"

// The generated form names its root after the window's global reference.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#include "ui_FrmQQhm.h"
#pragma GCC diagnostic pop

QPointer<TFrmQQhm> FrmQQhm;

TFrmQQhm::TFrmQQhm(QWidget* parent) : ReadingWindow(parent), ui_(std::make_unique<Ui::FrmQQhm>()) {
    ui_->setupUi(this);
    kelvara::ui::SetTextColour(ui_->RzLabel9, QColor(255, 0, 0));
    SetUpInput(ui_->edtmun, ui_->RzBitBtn1, ui_->RzBitBtn2, {Keys::DigitsOnly, 18, true});
}

TFrmQQhm::~TFrmQQhm() = default;

void TFrmQQhm::RzBitBtn1Click() {
    kelvara::ui::ComputeNumberReading(
        ui_->edtmun, {ui_->RzLabel11, ui_->RzLabel10, ui_->RzLabel9, ui_->RzLabel8},
        QStringLiteral("请输入你的QQ号码！"));
}
