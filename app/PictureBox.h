#pragma once
// A picture drawn to fill the widget: stretched to its full size, or scaled to fit and centred
// on a background colour. Child widgets may be placed on top of it. An SVG picture is drawn
// afresh for the widget's size and device pixel ratio, so it stays sharp at any scale factor;
// another picture is scaled.
#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <memory>

class QSvgRenderer;

class PictureBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString picture READ picture WRITE setPicture)
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch)

  public:
    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    QString picture() const { return picture_; }
    void setPicture(const QString& path);
    bool stretch() const { return stretch_; }
    void setStretch(bool on);

    // What is painted for the current size and device pixel ratio, and where.
    QPixmap drawnPixmap() const;
    QRect drawnRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QSize pictureSize() const;

    QString picture_;
    QPixmap pixmap_;
    std::unique_ptr<QSvgRenderer> svg_;
    mutable QPixmap drawn_;
    bool stretch_ = false;
};
