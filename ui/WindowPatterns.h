#pragma once
// How the main window opens the other windows. Every window has a global reference, a QPointer,
// holding its newest instance or nothing; a window that frees itself on close (WA_DeleteOnClose)
// clears its reference at that moment, so the next opening never meets a destroyed instance.
//
// One-instance modal:   ShowOneInstanceModal(Frm_servers);
// New modeless window:  auto* w = CreateNewWindow(FormHuangdao); ...fill w...; w->show();
//                       (or ShowNewWindow(FormOnther, args...) when there is nothing to fill)
// New modal window:     ShowNewModal(FrmJiDay, [](TFrmJiDay& w) { ... }, args...);
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTextEdit>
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

// Tab moves the focus on from every multi-line text box of the window instead of typing a tab
// character, so that a keyboard user can leave it.
inline void TabLeavesTextBoxes(QWidget* window) {
    for (QPlainTextEdit* box : window->findChildren<QPlainTextEdit*>()) {
        box->setTabChangesFocus(true);
    }
    for (QTextEdit* box : window->findChildren<QTextEdit*>()) {
        box->setTabChangesFocus(true);
    }
}

// Whether the event is a plain Enter in a combo box whose list is closed: the key a window
// takes as its main command. With the list open, Enter picks the entry (the list has the
// keyboard then).
inline bool IsEnterInClosedComboBox(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                       (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const auto* box = qobject_cast<QComboBox*>(watched);
    return enter && box != nullptr && !box->view()->isVisible();
}

// Every editable combo box of the window keeps what the user types: no completion from its
// list, which would turn a typed month "1" into "10" or a day "3" into "30" without a word.
// Tab leaves its multi-line boxes (TabLeavesTextBoxes).
// The window patterns below apply it to each window they create; a window built elsewhere
// calls it at the end of its constructor.
inline void KeepTypedText(QWidget* window) {
    for (QComboBox* box : window->findChildren<QComboBox*>()) {
        if (box->isEditable()) {
            box->setCompleter(nullptr);
        }
    }
    TabLeavesTextBoxes(window);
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

// Where a top-level window goes inside a screen's available area (`area`, in the device-
// independent pixels Qt works in, so the same at every scale factor). `frame` is the window's
// outer size, `minimum` the smallest outer size it allows, `wanted` the frame's top-left corner
// it would take. The window is shrunk to fit the area as far as its minimum allows; a window that
// still does not fit starts at the area's top-left corner (its title bar and menus stay on the
// screen); otherwise it is moved just far enough to lie inside. Returns the frame's rectangle.
QRect PlaceInArea(const QRect& area, const QSize& frame, const QSize& minimum,
                  const QPoint& wanted);

// The same, centred in the area.
QRect CentreInArea(const QRect& area, const QSize& frame, const QSize& minimum);

// Moves (and if need be shrinks) a top-level window so that its frame is centred in the
// available area of the screen it is on (or the primary screen) and lies inside it.
void CentreOnScreen(QWidget* window);

// Keeps a top-level window inside the available area of its screen, moving it as little as
// possible.
void KeepOnScreen(QWidget* window);

// Gives the text box inside each editable combo box of the window the name of the label that
// names the combo box (its buddy), for screen readers; the focus is on that text box while the
// user types a date. Boxes already named keep their names.
void NameEditableBoxes(QWidget* window);

// Makes every top-level window of the application, message boxes and file dialogs included,
// keep itself inside its screen's available area whenever it is shown, names its editable combo
// boxes' text boxes (NameEditableBoxes) and lets Tab leave its multi-line boxes
// (TabLeavesTextBoxes). Called once at start-up.
void InstallWindowHooks();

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
