#include "almanac/windows/FrmJihunDay.h"

#include "almanac/windows/huangdao.h"
#include "ui/WindowPatterns.h"
#include "ui_FrmJihunDay.h"

QPointer<TFrmJihunDay> FrmJihunDay;

// The banner lives in the module's resources, which a static library must register itself.
static void InitAlmanacResources() {
    Q_INIT_RESOURCE(almanac);
}

TFrmJihunDay::TFrmJihunDay(QWidget* parent)
    : DaySelectionWindow(parent), ui_(std::make_unique<Ui::TFrmJihunDay>()) {
    InitAlmanacResources();
    ui_->setupUi(this);
    setFixedSize(500, 470);
    controls_.range = ui_->SYear;
    controls_.choice = ui_->SMonth;
    controls_.memo = ui_->Memo1;
    controls_.persons.push_back(
        {QStringLiteral("老公"), ui_->CB1, ui_->Year1, ui_->Month1, ui_->Day1});
    controls_.persons.push_back(
        {QStringLiteral("老婆"), ui_->CB2, ui_->Year2, ui_->Month2, ui_->Day2});
    Wire(ui_->RzBitBtn1, ui_->RzBitBtn3, nullptr);
}

TFrmJihunDay::~TFrmJihunDay() = default;

QString TFrmJihunDay::Activity() const {
    return QStringLiteral("嫁娶");
}

void TFrmJihunDay::FormClose() {
    setAttribute(Qt::WA_DeleteOnClose);
    FrmJihunDay = nullptr;
}

void OpenJihunDayWindow() {
    kelvara::ui::ShowNewModal(FrmJihunDay,
                              [](TFrmJihunDay& w) { kelvara::ui::CentreOnScreen(&w); });
}
