#pragma once
// Pictures drawn from their SVG sources at the screen's device pixel ratio, so that they stay
// sharp at any scale factor instead of being a bitmap blown up.
#include <QPixmap>
#include <QSize>
#include <QString>

class QSvgRenderer;

namespace kelvara::ui {

// Draws `renderer`'s picture stretched over `size` device-independent pixels for a screen of
// device pixel ratio `dpr`: the pixmap has size × dpr device pixels (rounded) and carries the
// ratio, so painting it fills `size` exactly. A null pixmap when the picture is not valid or
// the size is empty.
QPixmap RenderSvg(QSvgRenderer& renderer, const QSize& size, qreal dpr);

// The same from an SVG file or resource (":/art/icon_chat.svg").
QPixmap RenderSvg(const QString& file, const QSize& size, qreal dpr);

}  // namespace kelvara::ui
