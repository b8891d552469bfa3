#pragma once
// The omen-by-hour reference window: seven fixed pages, one shown at a time, without tabs.
#include <QPointer>
#include <QWidget>

#include <memory>

namespace Ui {
class TFormOnther;
}

class TFormOnther : public QWidget {
    Q_OBJECT
  public:
    explicit TFormOnther(QWidget* parent = nullptr);
    ~TFormOnther() override;

    // Shows page 0..6 of the omen tables (RzPageControl1); its tabs stay hidden.
    void ShowPage(int page);

    void FormClose();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    std::unique_ptr<Ui::TFormOnther> ui_;
};

// The newest omen-by-hour window, cleared when any of them closes.
extern QPointer<TFormOnther> FormOnther;
