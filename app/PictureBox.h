#pragma once
// A picture drawn to fill the widget: stretched to its full size, or scaled to fit and centred
// on a background colour. Child widgets may be placed on top of it.
#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

class PictureBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString picture READ picture WRITE setPicture)
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch)

  public:
    explicit PictureBox(QWidget* parent = nullptr);

    QString picture() const { return picture_; }
    void setPicture(const QString& path);
    bool stretch() const { return stretch_; }
    void setStretch(bool on);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString picture_;
    QPixmap pixmap_;
    bool stretch_ = false;
};
