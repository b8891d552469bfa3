#pragma once
// The export window "导出日历": a span of years and what to include, then a save dialog writes
// one iCalendar file for the user's own calendar program.
#include <QDialog>
#include <QPointer>

#include <memory>

namespace Ui {
class FrmExport;
}

class TFrmExport : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmExport(QWidget* parent = nullptr);
    ~TFrmExport() override;

    void ExportButtonClick();

  private:
    std::unique_ptr<Ui::FrmExport> ui_;
};

// The live export window, or nothing.
extern QPointer<TFrmExport> FrmExport;
