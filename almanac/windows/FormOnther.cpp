#include "almanac/windows/FormOnther.h"

#include "almanac/windows/huangdao.h"
#include "ui/Colours.h"
#include "ui/WindowPatterns.h"
#include "ui_FormOnther.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QTabBar>

QPointer<TFormOnther> FormOnther;

TFormOnther::TFormOnther(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TFormOnther>()) {
    ui_->setupUi(this);
    setFixedSize(380, 256);
    // Only the body of the chosen page shows; the user cannot switch pages.
    ui_->RzPageControl1->tabBar()->hide();
    ui_->RzPageControl1->setDocumentMode(true);
    // The hours' note in navy, as dark or light as the theme's background needs to read it.
    ui_->RzLabel1->setStyleSheet(
        QStringLiteral("color: %1;")
            .arg(kelvara::ui::ReadableOn(QColor(0, 0, 128), palette().color(QPalette::Window))
                     .name()));
    for (QPlainTextEdit* memo : {ui_->RzMemo1, ui_->RzMemo2, ui_->RzMemo3, ui_->RzMemo4,
                                 ui_->RzMemo5, ui_->RzMemo8, ui_->RzMemo7}) {
        QPalette p = memo->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Light));
        memo->setPalette(p);
        memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
}

TFormOnther::~TFormOnther() = default;

void TFormOnther::ShowPage(int page) {
    ui_->RzPageControl1->setCurrentIndex(page);
}

void TFormOnther::keyPressEvent(QKeyEvent* event) {
    if (!kelvara::ui::CloseOnEscape(this, event)) {
        QWidget::keyPressEvent(event);
    }
}

void TFormOnther::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

void TFormOnther::FormClose() {
    setAttribute(Qt::WA_DeleteOnClose);
    FormOnther = nullptr;
}

void OpenOntherWindow(const QString& title, int page) {
    TFormOnther* window = kelvara::ui::CreateNewWindow(FormOnther);
    window->setWindowTitle(title);
    window->ShowPage(page);
    kelvara::ui::CentreOnScreen(window);
    window->show();
    window->activateWindow();  // the keyboard also without a window manager
}
