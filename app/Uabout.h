#pragma once
// The about window: product, maker and contact details, with a mail link.
#include <QDialog>
#include <QPointer>

#include <memory>

QT_BEGIN_NAMESPACE
namespace Ui {
class TAbout;
}
QT_END_NAMESPACE

class TAbout : public QDialog {
    Q_OBJECT

  public:
    explicit TAbout(QWidget* parent = nullptr);
    ~TAbout() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::unique_ptr<Ui::TAbout> ui;
};

// The newest instance, or nothing.
extern QPointer<TAbout> About;
