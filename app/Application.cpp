#include "app/Application.h"

#include "ui/Seams.h"
#include "ui/WindowPatterns.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

namespace {

// Qt's Simplified Chinese texts as they are, but for the variant 撤消 ("Undo"), which is shown
// in the standard form 撤销.
class QtChineseTranslator : public QTranslator {
  public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* source_text, const char* disambiguation,
                      int n) const override {
        QString text = QTranslator::translate(context, source_text, disambiguation, n);
        text.replace(QStringLiteral("撤消"), QStringLiteral("撤销"));
        return text;
    }
};

// Qt's own texts (the buttons of message boxes, the context menus of edit boxes) in Simplified
// Chinese whatever the locale: the program speaks Chinese only. Without the translation file
// (Debian package qt6-translations-l10n) they stay English, and the program says so once.
void LoadQtChinese(QCoreApplication* app) {
    auto* translator = new QtChineseTranslator(app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (translator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
        QCoreApplication::installTranslator(translator);
        return;
    }
    delete translator;
    qWarning(
        "kelvara: Qt's Chinese texts (qtbase_zh_CN.qm) are missing in %s; Qt's own buttons "
        "and menus show English. Install the package qt6-translations-l10n.",
        qPrintable(folder));
}

// Where the keyboard goes when the window `closed`, which had it, is hidden: the modal window still
// open, else the window it was opened from, else the main window.
QWidget* NextActiveWindow(const QWidget* closed) {
    const auto usable = [closed](QWidget* w) {
        return w != nullptr && w != closed && w->isVisible() && !w->isMinimized();
    };
    if (QWidget* modal = QApplication::activeModalWidget(); usable(modal)) {
        return modal;
    }
    if (const QWidget* parent = closed->parentWidget(); parent != nullptr) {
        if (QWidget* opener = parent->window(); usable(opener)) {
            return opener;
        }
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(w) != nullptr && usable(w)) {
            return w;
        }
    }
    return nullptr;
}

// A window manager hands the keyboard to another window when the active one closes; without
// one it goes nowhere, and a keyboard-only user is left with a window that hears no keys. When
// no shown window is active once the event loop has run on, the next window is activated.
void HandOnKeyboard(const QWidget* closed) {
    QPointer<QWidget> next = NextActiveWindow(closed);
    if (next.isNull()) {
        return;
    }
    QTimer::singleShot(0, next.data(), [next] {
        QWidget* window = next.data();
        const QWidget* active = QApplication::activeWindow();
        if (window != nullptr && window->isVisible() &&
            (active == nullptr || !active->isVisible())) {
            window->activateWindow();
        }
    });
}

}  // namespace

KelvaraApplication::KelvaraApplication(int& argc, char** argv) : QApplication(argc, argv) {
    LoadQtChinese(this);
    kelvara::ui::InstallWindowHooks();
}

bool KelvaraApplication::notify(QObject* receiver, QEvent* event) {
    if (event->type() == QEvent::Hide && receiver->isWidgetType()) {
        const auto* widget = static_cast<const QWidget*>(receiver);
        const Qt::WindowType type = widget->windowType();
        if (widget->isWindow() && (type == Qt::Window || type == Qt::Dialog) &&
            widget->windowHandle() != nullptr &&
            widget->windowHandle() == QGuiApplication::focusWindow()) {
            HandOnKeyboard(widget);
        }
    }
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        kelvara::ui::ReportError(QString::fromUtf8(e.what()));
    } catch (...) {
        kelvara::ui::ReportError(QStringLiteral("未知错误"));
    }
    return false;
}
