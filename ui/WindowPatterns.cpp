#include "ui/WindowPatterns.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>

namespace kelvara::ui {

namespace {

// One axis: the length the window takes and where it starts.
struct Span {
    int start;
    int length;
};

Span PlaceSpan(int area_start, int area_length, int length, int minimum, int wanted) {
    length = std::max(std::min(length, area_length), minimum);
    if (length >= area_length) {
        return {area_start, length};
    }
    const int start = std::clamp(wanted, area_start, area_start + area_length - length);
    return {start, length};
}

QScreen* ScreenOf(const QWidget* window) {
    QScreen* screen = window->screen();
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

// The outer size the window allows at least, its frame included. A window laid out by a layout
// can shrink to the layout's minimum; one whose controls sit at fixed places keeps its size
// unless it says otherwise, since shrinking it would only cut its controls off.
QSize MinimumFrame(const QWidget* window, const QSize& frame_margins) {
    QSize minimum = window->minimumSize();
    if (window->layout() != nullptr) {
        minimum = minimum.expandedTo(window->minimumSizeHint());
    } else if (minimum.isNull()) {
        minimum = window->size();
    }
    return minimum + frame_margins;
}

void Place(QWidget* window, bool centre) {
    const QScreen* screen = ScreenOf(window);
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QSize margins = frame.size() - window->size();
    const QSize minimum = MinimumFrame(window, margins);
    const QRect placed = centre ? CentreInArea(area, frame.size(), minimum)
                                : PlaceInArea(area, frame.size(), minimum, frame.topLeft());
    if (placed.size() != frame.size()) {
        window->resize(placed.size() - margins);
    }
    // move() places the frame's top-left corner.
    if (placed.topLeft() != frame.topLeft()) {
        window->move(placed.topLeft());
    }
}

bool IsPlacedWindow(const QWidget* widget) {
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && (type == Qt::Window || type == Qt::Dialog);
}

// The text of the label that names `control` (QLabel::setBuddy), without its colon.
QString BuddyText(const QWidget* control) {
    const QWidget* parent = control->parentWidget();
    if (parent == nullptr) {
        return {};
    }
    for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->buddy() == control) {
            QString text = label->text().remove(QLatin1Char('&')).trimmed();
            while (text.endsWith(QChar(0xff1a)) || text.endsWith(QLatin1Char(':'))) {
                text.chop(1);
            }
            return text;
        }
    }
    return {};
}

// Set on a window shown before the window manager framed it.
constexpr char kFramePending[] = "kelvaraFramePending";

// What happens to every top-level window when it is shown.
class WindowShowHook : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show) {
            if (IsPlacedWindow(widget)) {
                NameEditableBoxes(widget);
                TabLeavesTextBoxes(widget);
                KeepOnScreen(widget);
                // Until the window manager has framed a new window, its frame is its client
                // area, and a placement by it lets the title bar go above the screen (the more
                // so at a larger scale factor). Once the frame is known, it is placed again.
                widget->setProperty(kFramePending, widget->frameGeometry() == widget->geometry());
            }
        } else if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
                   widget->isWindow() && widget->property(kFramePending).toBool() &&
                   widget->frameGeometry() != widget->geometry()) {
            widget->setProperty(kFramePending, false);
            KeepOnScreen(widget);
        }
        return false;
    }
};

}  // namespace

QRect PlaceInArea(const QRect& area, const QSize& frame, const QSize& minimum,
                  const QPoint& wanted) {
    const Span x = PlaceSpan(area.x(), area.width(), frame.width(), minimum.width(), wanted.x());
    const Span y = PlaceSpan(area.y(), area.height(), frame.height(), minimum.height(), wanted.y());
    return {x.start, y.start, x.length, y.length};
}

QRect CentreInArea(const QRect& area, const QSize& frame, const QSize& minimum) {
    const QSize size = frame.boundedTo(area.size()).expandedTo(minimum);
    const QPoint centred = area.topLeft() + QPoint((area.width() - size.width()) / 2,
                                                   (area.height() - size.height()) / 2);
    return PlaceInArea(area, frame, minimum, centred);
}

void CentreOnScreen(QWidget* window) {
    Place(window, true);
}

void KeepOnScreen(QWidget* window) {
    Place(window, false);
}

void NameEditableBoxes(QWidget* window) {
    for (QComboBox* box : window->findChildren<QComboBox*>()) {
        QLineEdit* edit = box->lineEdit();
        if (edit != nullptr && edit->accessibleName().isEmpty()) {
            edit->setAccessibleName(BuddyText(box));
        }
    }
}

void InstallWindowHooks() {
    static WindowShowHook* const placement = [] {
        auto* filter = new WindowShowHook(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
        return filter;
    }();
    (void)placement;
}

}  // namespace kelvara::ui
