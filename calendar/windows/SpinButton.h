#pragma once
// A small up/down spin button without a buddy box: two arrow halves stacked in its rectangle,
// a position kept within a range (no wrap-around), and a signal for every press of an arrow.
#include <QWidget>

class QToolButton;

namespace kelvara::ui {

class SpinButton : public QWidget {
    Q_OBJECT
  public:
    explicit SpinButton(QWidget* parent = nullptr);

    void setRange(int minimum, int maximum);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }

    int position() const { return position_; }
    // Clamps into the range; emits nothing.
    void setPosition(int position);

    // What a press of the upper or lower arrow does: one step up or down, stopping at the
    // ends of the range, then clicked().
    void stepUp();
    void stepDown();

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

  signals:
    // After each press of an arrow, also when the position stayed at an end of the range.
    void clicked();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QToolButton* up_;
    QToolButton* down_;
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
};

}  // namespace kelvara::ui
