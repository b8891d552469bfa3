#pragma once
// How the main window opens the other windows. Every window has a global reference, a QPointer,
// holding its newest instance or nothing; a window that frees itself on close (WA_DeleteOnClose)
// clears its reference at that moment, so the next opening never meets a destroyed instance.
//
// One-instance modal:   ShowOneInstanceModal(Frm_servers);
// New modeless window:  auto* w = CreateNewWindow(FormHuangdao); ...fill w...; w->show();
//                       (or ShowNewWindow(FormOnther, args...) when there is nothing to fill)
// New modal window:     ShowNewModal(FrmJiDay, [](TFrmJiDay& w) { ... }, args...);
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <type_traits>
#include <utility>

namespace kelvara::ui {

// The window belongs to the application: it is destroyed when the application's event loop ends,
// unless it was destroyed earlier.
inline void DestroyWithApplication(QWidget* window) {
    QPointer<QWidget> guard(window);
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, window,
                     [guard] { delete guard.data(); });
}

// Every editable combo box of the window keeps what the user types: no completion from its
// list, which would turn a typed month "1" into "10" or a day "3" into "30" without a word.
// The window patterns below apply it to each window they create; a window built elsewhere
// calls it at the end of its constructor.
inline void KeepTypedText(QWidget* window) {
    for (QComboBox* box : window->findChildren<QComboBox*>()) {
        if (box->isEditable()) {
            box->setCompleter(nullptr);
        }
    }
}

// Escape closes a window as it closes a dialog (QDialog does this itself). For the
// keyPressEvent of windows that are no dialogs; true when the key closed the window.
inline bool CloseOnEscape(QWidget* window, const QKeyEvent* event) {
    if (!event->matches(QKeySequence::Cancel)) {
        return false;
    }
    window->close();
    return true;
}

// Moves a top-level window so that its frame is centred on the screen it is on (or the primary
// screen).
inline void CentreOnScreen(QWidget* window) {
    QScreen* screen = window->screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    const QSize frame = window->frameGeometry().size();
    // move() places the frame's top-left corner.
    window->move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

// One-instance modal: destroys the instance the reference holds, creates a new one owned by the
// application, records it and shows it modally. Returns when the window closes; the instance
// stays alive (hidden) until the next use or the end of the program, unless it frees itself.
template <class W, class... Args>
void ShowOneInstanceModal(QPointer<W>& ref, Args&&... args) {
    static_assert(std::is_base_of_v<QDialog, W>, "modal windows are dialogs");
    delete ref.data();
    W* window = new W(std::forward<Args>(args)...);
    KeepTypedText(window);
    DestroyWithApplication(window);
    ref = window;
    window->exec();
}

// New-window pattern, first half: creates a further window that frees itself when it closes and
// records it as the newest. The caller fills it and shows it.
template <class W, class... Args>
W* CreateNewWindow(QPointer<W>& ref, Args&&... args) {
    W* window = new W(std::forward<Args>(args)...);
    KeepTypedText(window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    DestroyWithApplication(window);
    ref = window;
    return window;
}

// New-window pattern: creates a further window, records it as the newest and shows it
// modelessly; windows opened earlier stay open.
template <class W, class... Args>
W* ShowNewWindow(QPointer<W>& ref, Args&&... args) {
    W* window = CreateNewWindow(ref, std::forward<Args>(args)...);
    window->show();
    return window;
}

// A new modal window on every use: created, recorded, given to `fill` before it is shown, then
// shown modally. It frees itself when it closes.
template <class W, class Fill, class... Args>
void ShowNewModal(QPointer<W>& ref, Fill&& fill, Args&&... args) {
    static_assert(std::is_base_of_v<QDialog, W>, "modal windows are dialogs");
    W* window = CreateNewWindow(ref, std::forward<Args>(args)...);
    std::forward<Fill>(fill)(*window);
    window->exec();
}

}  // namespace kelvara::ui
