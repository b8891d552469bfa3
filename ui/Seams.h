#pragma once
// The program's seams to the desktop: the notice box, the default error report and opening
// an address. Every window goes through these, so tests can record instead of blocking.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <exception>
#include <optional>

// The one message box for warnings: caption "提示", information icon, one OK button, modal.
// Its text can be selected and copied.
void ShowNotice(const QString& text);

namespace kelvara::ui {

// The application's default error report: a modal box with the error's own text. The
// application and the window stay usable afterwards.
void ReportError(const QString& text);

// Opens an address (http, mailto) with the desktop's default handler. When the desktop has no
// handler for it (no browser, no mail program), a notice shows the address for copying.
void OpenAddress(const QUrl& url);

// That notice's text.
QString AddressNotice(const QUrl& url);

// Today's date, for every window that shows or starts from it: the system clock's, or the date
// a test fixed in the installed recorder.
QDate Today();

// Today() as the calendar's windows start from it: today, or the nearest end of the calendar's
// range (1 January 1900, 31 December 2100) when today lies outside it.
std::chrono::year_month_day CalendarToday();

// Asks a yes/no question in a modal box (caption "提示", Yes and No, No the default); true for
// Yes.
bool AskQuestion(const QString& text);

// What to do with unsaved changes.
enum class SaveChoice { Save, Discard, Cancel };

// Asks whether to keep unsaved changes in a modal box (caption "提示", buttons 保存, 不保存 and
// 取消, 保存 the default; Esc cancels).
SaveChoice AskSaveChanges(const QString& text);

// The save dialog: the chosen path, or "" when the user cancels. `suggested` is the path it
// opens on, `filter` in Qt's notation ("iCalendar 文件 (*.ics)").
QString AskSaveFileName(const QString& caption, const QString& suggested, const QString& filter);

// Tells the application to terminate: the event loop ends once the current event is handled.
void RequestQuit();

// Where printed pages go: the default printer, or with a path set, a PDF file at that path
// (each print replaces the file). An empty path sends prints to the default printer again.
void SetPrintToPdf(const QString& pdf_path);
QString PrintToPdfPath();

// Forbids the real printer for the rest of the program (test programs): a print that would
// reach a printer ends the program with a message instead.
void ForbidPrinter();
// Called by printing code just before it addresses a real printer.
void CheckPrinterAllowed();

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
    QStringList questions;
    QStringList save_dialogs;  // their captions
    // When set, Today() gives this date instead of the clock's (not recorded in `sequence`).
    std::optional<QDate> today;
    // Everything above in the order it happened: "notice: …", "error: …", "open: …", "quit",
    // "question: …", "save: …".
    QStringList sequence;
    // The answers the recorder gives: to questions, and the save dialog's path ("" cancels).
    bool answer = true;
    SaveChoice save_choice = SaveChoice::Discard;  // to AskSaveChanges, recorded as a question
    QString save_path;
    // When set, opening an address fails as on a desktop without a browser or mail program.
    bool open_fails = false;
    void clear() {
        notices.clear();
        errors.clear();
        addresses.clear();
        quit_requests = 0;
        questions.clear();
        save_dialogs.clear();
        sequence.clear();
        today.reset();
        open_fails = false;
    }
};

// Installs a recorder: boxes, dialogs and addresses are recorded instead of shown or opened,
// and the clock reads the recorder's date when it has one.
// nullptr restores the real behaviour.
void SetSeamRecorder(SeamRecorder* recorder);

}  // namespace kelvara::ui
