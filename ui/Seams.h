#pragma once
// The program's seams to the desktop: the notice box, the default error report and opening
// an address. Every window goes through these, so tests can record instead of blocking.
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <exception>

// The one message box for warnings: caption "提示", information icon, one OK button, modal.
void ShowNotice(const QString& text);

namespace kelvara::ui {

// The application's default error report: a modal box with the error's own text. The
// application and the window stay usable afterwards.
void ReportError(const QString& text);

// Opens an address (http, mailto) with the desktop's default handler.
void OpenAddress(const QUrl& url);

// Tells the application to terminate: the event loop ends once the current event is handled.
void RequestQuit();

// Runs a handler body and hands any exception to ReportError, so that no exception ever
// crosses Qt's event loop.
template <class Body>
void Guarded(Body&& body) noexcept {
    try {
        body();
    } catch (const std::exception& e) {
        ReportError(QString::fromUtf8(e.what()));
    } catch (...) {
        ReportError(QStringLiteral("未知错误"));
    }
}

// What the seams were asked to do while a recorder is installed (tests).
struct SeamRecorder {
    QStringList notices;
    QStringList errors;
    QList<QUrl> addresses;
    int quit_requests = 0;
    // Everything above in the order it happened: "notice: …", "error: …", "open: …", "quit".
    QStringList sequence;
    void clear() {
        notices.clear();
        errors.clear();
        addresses.clear();
        quit_requests = 0;
        sequence.clear();
    }
};

// Installs a recorder: boxes and addresses are recorded instead of shown or opened.
// nullptr restores the real behaviour.
void SetSeamRecorder(SeamRecorder* recorder);

}  // namespace kelvara::ui
