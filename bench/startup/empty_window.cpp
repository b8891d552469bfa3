// The yardstick for the program's start-up: an empty 800 x 600 Qt window, built like the program
// and measured the same way (KELVARA_EXIT_AFTER_FIRST_PAINT=1, see ui/FirstPaint.h).
#include <QApplication>
#include <QMainWindow>

#include "ui/FirstPaint.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(800, 600);
    kelvara::ui::InstallFirstPaintProbe(&window);
    window.show();
    return QApplication::exec();
}
