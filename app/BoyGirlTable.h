#pragma once
// The boy-or-girl table: for the mother's age and the lunar month of conception.
#include <QDialog>
#include <QPointer>

#include <memory>

QT_BEGIN_NAMESPACE
namespace Ui {
class TFrm_NanNv;
}
QT_END_NAMESPACE

class TFrm_NanNv : public QDialog {
    Q_OBJECT

  public:
    explicit TFrm_NanNv(QWidget* parent = nullptr);
    ~TFrm_NanNv() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::unique_ptr<Ui::TFrm_NanNv> ui;
};

// The newest instance, or nothing.
extern QPointer<TFrm_NanNv> Frm_NanNv;
