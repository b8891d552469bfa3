#include "app/ReminderSettingsWin.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

#include "app/Reminders.h"
#include "ui/Seams.h"
// The generated form names its root after the window's global reference.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#include "ui_ReminderSettingsWin.h"
#pragma GCC diagnostic pop

QPointer<TFrmReminderSettings> FrmReminderSettings;

TFrmReminderSettings::TFrmReminderSettings(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::FrmReminderSettings>()) {
    ui_->setupUi(this);
    ui_->ButtonBox->button(QDialogButtonBox::Save)->setText(QStringLiteral("保存"));
    ui_->ButtonBox->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    const kelvara::calendar::ReminderSettings settings = kelvara::app::LoadSettings(&problem_);
    ui_->SolarTermsCheck->setChecked(settings.options.solar_terms);
    ui_->HolidaysCheck->setChecked(settings.options.holidays);
    ui_->AtLoginCheck->setChecked(settings.at_login);
    connect(ui_->ButtonBox, &QDialogButtonBox::accepted, this,
            [this] { kelvara::ui::Guarded([this] { SaveButtonClick(); }); });
    connect(ui_->ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TFrmReminderSettings::~TFrmReminderSettings() = default;

void TFrmReminderSettings::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!problem_.isEmpty() && !told_) {
        told_ = true;
        QTimer::singleShot(0, this, [this] {
            ShowNotice(QStringLiteral("设置文件已损坏，现按默认设置显示；保存时将替换它。\n") +
                       problem_);
        });
    }
}

void TFrmReminderSettings::SaveButtonClick() {
    kelvara::calendar::ReminderSettings settings;
    settings.options.solar_terms = ui_->SolarTermsCheck->isChecked();
    settings.options.holidays = ui_->HolidaysCheck->isChecked();
    settings.at_login = ui_->AtLoginCheck->isChecked();
    kelvara::app::SaveSettings(settings);
    accept();
}
