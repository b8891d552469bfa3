#pragma once
// Start-up measurement: with KELVARA_EXIT_AFTER_FIRST_PAINT=1 in the environment the program
// prints "first-paint-ns <CLOCK_MONOTONIC nanoseconds>" once its window has been painted and
// flushed, then "first-paint-rss-kib <anonymous> <file-backed> <shared memory>" (the resident set
// at that moment, from /proc/self/status), then quits. Without the variable nothing happens.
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
                PrintResidentSet();
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    static void PrintResidentSet() {
        std::FILE* status = std::fopen("/proc/self/status", "r");
        if (status == nullptr) {
            return;
        }
        long anon = -1;
        long file = -1;
        long shmem = -1;
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr) {
            std::sscanf(line, "RssAnon: %ld", &anon);
            std::sscanf(line, "RssFile: %ld", &file);
            std::sscanf(line, "RssShmem: %ld", &shmem);
        }
        std::fclose(status);
        if (anon >= 0 && file >= 0 && shmem >= 0) {
            std::printf("first-paint-rss-kib %ld %ld %ld\n", anon, file, shmem);
        }
    }

    bool seen_ = false;
};

inline void InstallFirstPaintProbe(QWidget* window) {
    if (qEnvironmentVariableIntValue("KELVARA_EXIT_AFTER_FIRST_PAINT") == 1) {
        window->installEventFilter(new FirstPaintProbe(window));
    }
}

}  // namespace kelvara::ui
