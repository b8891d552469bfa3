#include "divination/windows/Frm_SJcs.h"

#include <QColor>
#include <QLabel>
#include <QShowEvent>

#include <string>

#include "data/ConnectionStrings.h"
#include "data/ReadingStore.h"
#include "divination/Shouji.h"
#include "divination/windows/NumberBox.h"
#include "text/Trim.h"
#include "ui/Seams.h"

namespace {

// A text of the reading without surrounding blanks.
QString Shown(const std::string& text) {
    return QString::fromStdString(kelvara::text::Trim(text));
}

}  // namespace

// The generated form names its root after the window's global reference.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#include "ui_Frm_SJcs.h"
#pragma GCC diagnostic pop

QPointer<TFrm_SJcs> Frm_SJcs;

TFrm_SJcs::TFrm_SJcs(QWidget* parent)
    : ReadingWindow(parent), ui_(std::make_unique<Ui::Frm_SJcs>()) {
    ui_->setupUi(this);
    kelvara::ui::SetTextColour(ui_->RzLabel9, QColor(255, 0, 0));
    SetUpInput(ui_->edtmun, ui_->RzBitBtn1, ui_->RzBitBtn2, {Keys::DigitsOnly, 11, false});
}

TFrm_SJcs::~TFrm_SJcs() = default;

void TFrm_SJcs::RzBitBtn1Click() {
    const QString number = kelvara::ui::TrimmedText(ui_->edtmun);
    if (number.isEmpty()) {
        ShowNotice(QStringLiteral("请输入11位手机号码！"));
        return;
    }
    const std::string key = kelvara::divination::shoujiinfostr(number.toStdString());

    // The store opens the file for this compute only. A data file that cannot be read is
    // reported (naming the file) by the caller's error report; the labels keep what they
    // showed. Without a row for the key the three texts read empty.
    const kelvara::data::MobileReading reading =
        kelvara::data::ReadingStore(kelvara::data::DreamConnectionString())
            .Reading(key)
            .value_or(kelvara::data::MobileReading{});

    for (QLabel* label : {ui_->RzLabel11, ui_->RzLabel10, ui_->RzLabel9, ui_->RzLabel8}) {
        label->clear();
    }
    ui_->RzLabel11->setText(number);
    ui_->RzLabel10->setText(Shown(reading.title));
    ui_->RzLabel9->setText(Shown(reading.verdict));
    ui_->RzLabel8->setText(Shown(reading.content));
}

void TFrm_SJcs::FormShow() {
    if (!kelvara::ui::TrimmedText(ui_->edtmun).isEmpty()) {
        RzBitBtn1Click();
    }
}

void TFrm_SJcs::showEvent(QShowEvent* event) {
    ReadingWindow::showEvent(event);
    if (!event->spontaneous()) {
        kelvara::ui::Guarded([this] { FormShow(); });
    }
}
