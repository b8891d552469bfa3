#include "app/PictureBox.h"

#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setPicture(const QString& path) {
    picture_ = path;
    pixmap_ = QPixmap(path);
    update();
}

void PictureBox::setStretch(bool on) {
    stretch_ = on;
    update();
}

void PictureBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (pixmap_.isNull()) {
        painter.fillRect(rect(), QColor(0x8b, 0x1a, 0x1a));
        return;
    }
    if (stretch_) {
        painter.drawPixmap(rect(), pixmap_);
        return;
    }
    // Fit inside, keep the proportions, fill the margins with the picture's corner colour.
    painter.fillRect(rect(), pixmap_.toImage().pixelColor(0, 0));
    const QSize fitted = pixmap_.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                       fitted);
    painter.drawPixmap(target, pixmap_);
}
