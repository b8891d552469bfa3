#pragma once
// Finding a window's widgets by object name, and reaching modal windows, in QtTest programs.
#include <QApplication>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>

#include <functional>
#include <utility>

// The child of `window` named `name`; a missing widget ends the test program at once.
template <class T>
T* Find(QWidget* window, const char* name) {
    T* widget = window->findChild<T*>(QString::fromLatin1(name));
    if (widget == nullptr) {
        qFatal("no widget %s", name);
    }
    return widget;
}

// Runs `inspect` on the next modal window once it shows, then closes it, so exec() returns.
inline void WhenModal(std::function<void(QWidget*)> inspect) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, inspect = std::move(inspect)] {
        if (QWidget* window = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            inspect(window);
            window->close();
        }
    });
    timer->start();
}
