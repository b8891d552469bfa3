#include "app/PictureBox.h"

#include <QPainter>
#include <QSvgRenderer>

#include "ui/Art.h"

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PictureBox::~PictureBox() = default;

void PictureBox::setPicture(const QString& path) {
    picture_ = path;
    pixmap_ = QPixmap();
    svg_.reset();
    drawn_ = QPixmap();
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        svg_ = std::make_unique<QSvgRenderer>(path);
        if (!svg_->isValid()) {
            svg_.reset();
        }
    } else {
        pixmap_ = QPixmap(path);
    }
    update();
}

void PictureBox::setStretch(bool on) {
    stretch_ = on;
    update();
}

QSize PictureBox::pictureSize() const {
    return svg_ ? svg_->defaultSize() : pixmap_.deviceIndependentSize().toSize();
}

QRect PictureBox::drawnRect() const {
    if (stretch_ || pictureSize().isEmpty()) {
        return rect();
    }
    const QSize fitted = pictureSize().scaled(size(), Qt::KeepAspectRatio);
    return {QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted};
}

QPixmap PictureBox::drawnPixmap() const {
    if (!svg_) {
        return pixmap_;
    }
    const QSize size = drawnRect().size();
    const qreal dpr = devicePixelRatioF();
    if (drawn_.isNull() || drawn_.deviceIndependentSize().toSize() != size ||
        drawn_.devicePixelRatio() != dpr) {
        drawn_ = kelvara::ui::RenderSvg(*svg_, size, dpr);
    }
    return drawn_;
}

void PictureBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap pixmap = drawnPixmap();
    if (pixmap.isNull()) {
        painter.fillRect(rect(), QColor(0x8b, 0x1a, 0x1a));
        return;
    }
    const QRect target = drawnRect();
    if (target != rect()) {
        // Fit inside, keep the proportions, fill the margins with the picture's corner colour.
        painter.fillRect(rect(), pixmap.toImage().pixelColor(0, 0));
    }
    painter.drawPixmap(target, pixmap);
}
