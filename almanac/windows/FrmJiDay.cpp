#include "almanac/windows/FrmJiDay.h"

#include "almanac/DaySearch.h"
#include "almanac/Glossary.h"
#include "almanac/windows/huangdao.h"
#include "ui/WindowPatterns.h"
#include "ui_FrmJiDay.h"

#include <array>

QPointer<TFrmJiDay> FrmJiDay;

TFrmJiDay::TFrmJiDay(QWidget* parent)
    : DaySelectionWindow(parent), ui_(std::make_unique<Ui::TFrmJiDay>()) {
    ui_->setupUi(this);
    setFixedSize(677, 525);
    controls_.range = ui_->SYear;
    controls_.choice = ui_->SMonth;
    controls_.memo = ui_->Memo1;
    // The glossary box is narrower than the daily almanac's: long entries break sooner.
    ui_->Memo2->setPlainText(QString::fromStdString(kelvara::almanac::GlossaryText(14)));
    const std::array<QCheckBox*, 6> cb{ui_->CB1, ui_->CB2, ui_->CB3, ui_->CB4, ui_->CB5, ui_->CB6};
    const std::array<QComboBox*, 6> year{ui_->Year1, ui_->Year2, ui_->Year3,
                                         ui_->Year4, ui_->Year5, ui_->Year6};
    const std::array<QComboBox*, 6> month{ui_->Month1, ui_->Month2, ui_->Month3,
                                          ui_->Month4, ui_->Month5, ui_->Month6};
    const std::array<QComboBox*, 6> day{ui_->Day1, ui_->Day2, ui_->Day3,
                                        ui_->Day4, ui_->Day5, ui_->Day6};
    for (std::size_t i = 0; i < cb.size(); ++i) {
        controls_.persons.push_back({cb[i]->text(), cb[i], year[i], month[i], day[i]});
    }
    controls_.sha = {ui_->CB01, ui_->CB02, ui_->CB03, ui_->CB04};
    Wire(ui_->RzBitBtn1, ui_->RzBitBtn3, ui_->RzBitBtn2);
}

TFrmJiDay::~TFrmJiDay() = default;

QString TFrmJiDay::Activity() const {
    return QString::fromStdString(kelvara::almanac::ActivityFromTitle(windowTitle().toStdString()));
}

void TFrmJiDay::FormClose() {
    setAttribute(Qt::WA_DeleteOnClose);
    FrmJiDay = nullptr;
}

void OpenJiDayWindow(const QString& title) {
    kelvara::ui::ShowNewModal(FrmJiDay, [&title](TFrmJiDay& w) {
        w.setWindowTitle(title);
        kelvara::ui::CentreOnScreen(&w);
    });
}
