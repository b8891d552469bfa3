#include "ui/Art.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace kelvara::ui {

QPixmap RenderSvg(QSvgRenderer& renderer, const QSize& size, qreal dpr) {
    if (!renderer.isValid() || size.isEmpty() || !(dpr > 0)) {
        return {};
    }
    const QSize device(static_cast<int>(std::lround(size.width() * dpr)),
                       static_cast<int>(std::lround(size.height() * dpr)));
    QPixmap pixmap(device);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(device)));
    }
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

QPixmap RenderSvg(const QString& file, const QSize& size, qreal dpr) {
    QSvgRenderer renderer(file);
    return RenderSvg(renderer, size, dpr);
}

}  // namespace kelvara::ui
