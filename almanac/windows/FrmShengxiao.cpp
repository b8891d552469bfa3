#include "almanac/windows/FrmShengxiao.h"

#include <QComboBox>
#include <QDialogButtonBox>

#include "almanac/ZodiacMatch.h"
#include "calendar/CalendarNames.h"
#include "ui/WindowPatterns.h"
#include "ui_FrmShengxiao.h"

QPointer<TFrmShengxiao> FrmShengxiao;

TFrmShengxiao::TFrmShengxiao(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFrmShengxiao>()) {
    ui_->setupUi(this);
    for (QComboBox* box : {ui_->FirstBox, ui_->SecondBox}) {
        for (std::size_t i = 0; i < kelvara::calendar::kAnimals.size(); ++i) {
            const std::string_view animal = kelvara::calendar::kAnimals[i];
            const std::string_view branch = kelvara::calendar::kBranches[i];
            box->addItem(QString::fromUtf8(animal.data(), static_cast<qsizetype>(animal.size())) +
                         QStringLiteral("（") +
                         QString::fromUtf8(branch.data(), static_cast<qsizetype>(branch.size())) +
                         QStringLiteral("）"));
        }
        connect(box, &QComboBox::currentIndexChanged, this, &TFrmShengxiao::ShowRelation);
    }
    connect(ui_->Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ShowRelation();
}

TFrmShengxiao::~TFrmShengxiao() = default;

QString TFrmShengxiao::RelationText() const {
    return ui_->Relation->text();
}

void TFrmShengxiao::ShowRelation() {
    const int a = std::max(0, ui_->FirstBox->currentIndex());
    const int b = std::max(0, ui_->SecondBox->currentIndex());
    const std::string_view first = kelvara::calendar::kAnimals[static_cast<std::size_t>(a)];
    const std::string_view second = kelvara::calendar::kAnimals[static_cast<std::size_t>(b)];
    ui_->Relation->setText(
        QStringLiteral("%1与%2：\n%3")
            .arg(QString::fromUtf8(first.data(), static_cast<qsizetype>(first.size())),
                 QString::fromUtf8(second.data(), static_cast<qsizetype>(second.size())),
                 QString::fromStdString(kelvara::almanac::ZodiacMatchText(a, b))));
}

void OpenShengxiaoWindow() {
    kelvara::ui::ShowOneInstanceModal(FrmShengxiao);
}
