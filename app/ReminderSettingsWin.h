#pragma once
// The window "提醒设置": the switches for reminders of solar terms and of public holidays, and
// "登录时提醒" (the login entry that runs `kelvara --remind`). A damaged settings file is
// reported when the window opens and replaced only when the user saves.
#include <QDialog>
#include <QPointer>

#include <memory>

namespace Ui {
class FrmReminderSettings;
}

class TFrmReminderSettings : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmReminderSettings(QWidget* parent = nullptr);
    ~TFrmReminderSettings() override;

    // Saves the switches and closes the window; a failure is reported and the window stays.
    void SaveButtonClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::unique_ptr<Ui::FrmReminderSettings> ui_;
    QString problem_;
    bool told_ = false;
};

extern QPointer<TFrmReminderSettings> FrmReminderSettings;
