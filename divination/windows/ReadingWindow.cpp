#include "divination/windows/ReadingWindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "divination/NumberTable.h"
#include "divination/windows/NumberBox.h"
#include "ui/Fonts.h"
#include "ui/Seams.h"

namespace kelvara::ui {

ReadingWindow::ReadingWindow(QWidget* parent) : QDialog(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(MakeFont(Face::Song, 12));
}

void ReadingWindow::SetUpInput(QLineEdit* box, QPushButton* compute, QPushButton* close,
                               InputRules rules) {
    box_ = box;
    keys_ = rules.keys;
    LimitBox(box, rules.max_gbk_bytes, rules.upper_case);
    // Dropped text is not taken; only typing and pasting put text into the box.
    box->setAcceptDrops(false);
    if (rules.keys == Keys::DigitsOnly) {
        // Characters composed by an input method are typed characters too.
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    box->installEventFilter(this);
    connect(compute, &QPushButton::clicked, this,
            [this] { Guarded([this] { RzBitBtn1Click(); }); });
    connect(close, &QPushButton::clicked, this, &ReadingWindow::RzBitBtn2Click);
    setFixedSize(size());
}

void ReadingWindow::RzBitBtn2Click() {
    close();
}

bool ReadingWindow::edtmunKeyPress(const QKeyEvent& key) {
    const bool passes = keys_ == Keys::Any || DigitKeyPasses(key);
    if (passes && IsEnterKey(key)) {
        Guarded([this] { RzBitBtn1Click(); });
    }
    return passes;
}

bool ReadingWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_ && event->type() == QEvent::KeyPress) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        const bool passes = edtmunKeyPress(key);
        // Enter has done its work; the box and the dialog's default button do nothing with it.
        if (!passes || IsEnterKey(key)) {
            event->accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ComputeNumberReading(const QLineEdit* box, const NumberLabels& labels,
                          const QString& empty_message) {
    const QString number = TrimmedText(box);
    if (number.isEmpty()) {
        ShowNotice(empty_message);
        return;
    }
    QString reading = QString::fromStdString(divination::numberinfostr(number.toStdString()));
    for (QLabel* label : {labels.number, labels.verse, labels.verdict, labels.personality}) {
        label->clear();
    }
    labels.number->setText(number);
    // verse|verdict|personality; a text without "|" fills the last label alone.
    const QChar bar = u'|';
    qsizetype at = reading.indexOf(bar);
    labels.verse->setText(at < 0 ? QString() : reading.left(at));
    if (at >= 0) {
        reading = reading.mid(at + 1);
    }
    at = reading.indexOf(bar);
    labels.verdict->setText(at < 0 ? QString() : reading.left(at));
    labels.personality->setText(at < 0 ? reading : reading.mid(at + 1));
}

}  // namespace kelvara::ui
