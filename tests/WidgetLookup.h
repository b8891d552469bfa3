#pragma once
// Finding a window's widgets by object name in QtTest programs.
#include <QString>
#include <QWidget>
#include <QtGlobal>

// The child of `window` named `name`; a missing widget ends the test program at once.
template <class T>
T* Find(QWidget* window, const char* name) {
    T* widget = window->findChild<T*>(QString::fromLatin1(name));
    if (widget == nullptr) {
        qFatal("no widget %s", name);
    }
    return widget;
}
