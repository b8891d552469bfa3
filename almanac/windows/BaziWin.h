#pragma once
// The 八字 window: a birth time (China Standard Time) and its four pillars with their 纳音,
// the count of the five elements, the 生肖, and a note when the time lies within two minutes
// of a 节.
#include <QDialog>
#include <QPointer>

#include <memory>

namespace Ui {
class FrmBazi;
}

class TFrmBazi : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmBazi(QWidget* parent = nullptr);
    ~TFrmBazi() override;

    void ReadButtonClick();  // "排盘"

  private:
    std::unique_ptr<Ui::FrmBazi> ui_;
};

// The live 八字 window, or nothing.
extern QPointer<TFrmBazi> FrmBazi;
