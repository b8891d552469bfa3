#pragma once
// The zodiac pairing window "生肖配对": two zodiac animals and the relations between their
// earthly branches, named with a one-line meaning each, updated as either box changes.
#include <QDialog>
#include <QPointer>

#include <memory>

namespace Ui {
class TFrmShengxiao;
}

class TFrmShengxiao : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmShengxiao(QWidget* parent = nullptr);
    ~TFrmShengxiao() override;

    // The answer for the two chosen animals.
    QString RelationText() const;

  private:
    void ShowRelation();

    std::unique_ptr<Ui::TFrmShengxiao> ui_;
};

// The live zodiac pairing window, or nothing.
extern QPointer<TFrmShengxiao> FrmShengxiao;

// Opens the zodiac pairing window (one instance, modal).
void OpenShengxiaoWindow();
