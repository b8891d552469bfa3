#pragma once
// Start-up measurement: with KELVARA_EXIT_AFTER_FIRST_PAINT=1 in the environment the program
// prints "first-paint-ns <CLOCK_MONOTONIC nanoseconds>" once its window has been painted and
// flushed, then quits. Without the variable nothing happens.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace kelvara::ui {

class FirstPaintProbe : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // After this paint event the backing store is flushed to the screen.
            QTimer::singleShot(0, [] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("first-paint-ns %lld\n",
                            static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool seen_ = false;
};

inline void InstallFirstPaintProbe(QWidget* window) {
    if (qEnvironmentVariableIntValue("KELVARA_EXIT_AFTER_FIRST_PAINT") == 1) {
        window->installEventFilter(new FirstPaintProbe(window));
    }
}

}  // namespace kelvara::ui
