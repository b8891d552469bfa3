#include "almanac/windows/FrmJihunDay.h"

#include "almanac/DaySearch.h"
#include "almanac/windows/huangdao.h"
#include "ui/WindowPatterns.h"
#include "ui_FrmJihunDay.h"

#include <QCloseEvent>
#include <QShowEvent>

QPointer<TFrmJihunDay> FrmJihunDay;

// The banner lives in the module's resources, which a static library must register itself.
static void InitAlmanacResources() {
    Q_INIT_RESOURCE(almanac);
}

TFrmJihunDay::TFrmJihunDay(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TFrmJihunDay>()) {
    InitAlmanacResources();
    ui_->setupUi(this);
    SYear = ui_->SYear;
    SMonth = ui_->SMonth;
    Memo1 = ui_->Memo1;
    RzBitBtn1 = ui_->RzBitBtn1;
    RzBitBtn3 = ui_->RzBitBtn3;
    setFixedSize(500, 470);
    controls_.range = SYear;
    controls_.choice = SMonth;
    controls_.memo = Memo1;
    controls_.persons.push_back(
        {QStringLiteral("老公"), ui_->CB1, ui_->Year1, ui_->Month1, ui_->Day1});
    controls_.persons.push_back(
        {QStringLiteral("老婆"), ui_->CB2, ui_->Year2, ui_->Month2, ui_->Day2});
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn3, &QPushButton::clicked, this, [this] { RzBitBtn3Click(); });
}

TFrmJihunDay::~TFrmJihunDay() = default;

QString TFrmJihunDay::Activity() const {
    return QStringLiteral("嫁娶");
}

void TFrmJihunDay::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TFrmJihunDay::FormShow() {
    kelvara::almanac::ShowToday(controls_);
}

void TFrmJihunDay::RzBitBtn1Click() {
    kelvara::almanac::SearchIntoMemo(controls_, Activity());
}

void TFrmJihunDay::RzBitBtn3Click() {
    kelvara::almanac::PrintMemoOf(Memo1);
}

void TFrmJihunDay::closeEvent(QCloseEvent* event) {
    FormClose();
    QDialog::closeEvent(event);
}

void TFrmJihunDay::FormClose() {
    setAttribute(Qt::WA_DeleteOnClose);
    FrmJihunDay = nullptr;
}

void OpenJihunDayWindow() {
    kelvara::ui::ShowNewModal(FrmJihunDay,
                              [](TFrmJihunDay& w) { kelvara::ui::CentreOnScreen(&w); });
}
