#include "ui/Seams.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "calendar/CalendarNames.h"
#include "ui/Text.h"

namespace kelvara::ui {

namespace {
SeamRecorder* g_recorder = nullptr;

QWidget* DialogParent() {
    return QApplication::activeWindow();
}

// Function-local, so that a test program may set it from a static initialiser.
struct PrintSeam {
    QString pdf_path;
    bool printer_forbidden = false;
};
PrintSeam& Printing() {
    static PrintSeam seam;
    return seam;
}
}  // namespace

void SetPrintToPdf(const QString& pdf_path) {
    Printing().pdf_path = pdf_path;
}

QString PrintToPdfPath() {
    return Printing().pdf_path;
}

void ForbidPrinter() {
    Printing().printer_forbidden = true;
}

void CheckPrinterAllowed() {
    if (Printing().printer_forbidden) {
        qFatal(
            "A print was about to reach a real printer in a program that forbids it; "
            "send it to a PDF file with kelvara::ui::SetPrintToPdf.");
    }
}

void SetSeamRecorder(SeamRecorder* recorder) {
    g_recorder = recorder;
}

void ReportError(const QString& text) {
    if (g_recorder) {
        g_recorder->errors << text;
        g_recorder->sequence << QStringLiteral("error: ") + text;
        return;
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, DialogParent());
    box.exec();
}

void OpenAddress(const QUrl& url) {
    bool opened = false;
    if (g_recorder) {
        g_recorder->addresses << url;
        g_recorder->sequence << QStringLiteral("open: ") + url.toString();
        opened = !g_recorder->open_fails;
    } else {
        opened = QDesktopServices::openUrl(url);
    }
    if (!opened) {
        ShowNotice(AddressNotice(url));
    }
}

QString AddressNotice(const QUrl& url) {
    if (url.scheme() == QStringLiteral("mailto")) {
        return QStringLiteral("无法打开邮件程序。请复制邮箱地址给我们写信：\n") + url.path();
    }
    return QStringLiteral("无法打开浏览器。请复制下面的地址，在浏览器中打开：\n") + url.toString();
}

QDate Today() {
    if (g_recorder != nullptr && g_recorder->today) {
        return *g_recorder->today;
    }
    return QDate::currentDate();
}

std::chrono::year_month_day CalendarToday() {
    const std::chrono::year_month_day today = ToYmd(Today());
    if (today < calendar::kFirstDate) {
        return calendar::kFirstDate;
    }
    if (today > calendar::kLastDate) {
        return calendar::kLastDate;
    }
    return today;
}

bool AskQuestion(const QString& text) {
    if (g_recorder) {
        g_recorder->questions << text;
        g_recorder->sequence << QStringLiteral("question: ") + text;
        return g_recorder->answer;
    }
    QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), text,
                    QMessageBox::Yes | QMessageBox::No, DialogParent());
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

SaveChoice AskSaveChanges(const QString& text) {
    if (g_recorder) {
        g_recorder->questions << text;
        g_recorder->sequence << QStringLiteral("question: ") + text;
        return g_recorder->save_choice;
    }
    QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), text, QMessageBox::NoButton,
                    DialogParent());
    QPushButton* save = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("不保存"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) {
        return SaveChoice::Save;
    }
    return box.clickedButton() == discard ? SaveChoice::Discard : SaveChoice::Cancel;
}

QString AskSaveFileName(const QString& caption, const QString& suggested, const QString& filter) {
    if (g_recorder) {
        g_recorder->save_dialogs << caption;
        g_recorder->sequence << QStringLiteral("save: ") + caption;
        return g_recorder->save_path;
    }
    return QFileDialog::getSaveFileName(DialogParent(), caption, suggested, filter);
}

void RequestQuit() {
    if (g_recorder) {
        ++g_recorder->quit_requests;
        g_recorder->sequence << QStringLiteral("quit");
        return;
    }
    QCoreApplication::quit();
}

}  // namespace kelvara::ui

void ShowNotice(const QString& text) {
    using namespace kelvara::ui;
    if (g_recorder) {
        g_recorder->notices << text;
        g_recorder->sequence << QStringLiteral("notice: ") + text;
        return;
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("提示"), text, QMessageBox::Ok,
                    DialogParent());
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}
