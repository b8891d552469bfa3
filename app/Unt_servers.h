#pragma once
// The customer-service window: how to reach the maker. Shows fixed text only.
#include <QDialog>
#include <QPointer>

#include <memory>

QT_BEGIN_NAMESPACE
namespace Ui {
class TFrm_servers;
}
QT_END_NAMESPACE

class TFrm_servers : public QDialog {
    Q_OBJECT

  public:
    explicit TFrm_servers(QWidget* parent = nullptr);
    ~TFrm_servers() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::unique_ptr<Ui::TFrm_servers> ui;
};

// The newest instance, or nothing.
extern QPointer<TFrm_servers> Frm_servers;
