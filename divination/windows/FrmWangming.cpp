#include "divination/windows/FrmWangming.h"

#include <QColor>
#include <QLabel>

#include "divination/Pinyin.h"
#include "divination/windows/NumberBox.h"
#include "text/Trim.h"
#include "ui/Seams.h"

// The generated form names its root after the window's global reference.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#include "ui_FrmWangming.h"
#pragma GCC diagnostic pop

QPointer<TFrmWangming> FrmWangming;

TFrmWangming::TFrmWangming(QWidget* parent)
    : ReadingWindow(parent), ui_(std::make_unique<Ui::FrmWangming>()) {
    ui_->setupUi(this);
    kelvara::ui::SetTextColour(ui_->RzLabel11, QColor(0, 128, 0));
    kelvara::ui::SetTextColour(ui_->RzLabel8, QColor(0, 0, 128));
    SetUpInput(ui_->edtmun, ui_->RzBitBtn1, ui_->RzBitBtn2, {Keys::Any, 18, true});
}

TFrmWangming::~TFrmWangming() = default;

void TFrmWangming::RzBitBtn1Click() {
    const QString name = kelvara::ui::TrimmedText(ui_->edtmun);
    if (name.isEmpty()) {
        ShowNotice(QStringLiteral("请输入你的网名！"));
        return;
    }
    ui_->RzLabel11->setText(QStringLiteral("你的网名：") + name);
    QString reading;
    try {
        reading = QString::fromStdString(
            kelvara::text::Trim(kelvara::divination::wangminginfostr(name.toStdString())));
    } catch (...) {
        ui_->RzLabel8->setText(QStringLiteral("请重新输入网名，请不要输入特殊字符！"));
        return;
    }
    ui_->RzLabel8->setText(QStringLiteral("你的性格：") + reading);
}
