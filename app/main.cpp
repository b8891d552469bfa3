// Kelvara: start-up. Prepares the application, puts the program's date formats in place,
// creates the main window and runs the event loop until the main window ends it.
#include <cstdio>
#include <memory>
#include <string_view>

#include <QCoreApplication>

#include "app/Application.h"
#include "app/Reminders.h"
#include "app/Unt_Main.h"
#include "ui/FirstPaint.h"
#include "ui/Fonts.h"

namespace {

constexpr const char* kUsage =
    "Usage: kelvara [--help | --version | --remind]\n"
    "\n"
    "Kelvara is a desktop almanac for Chinese users: the traditional almanac entry of any\n"
    "day, a perpetual lunar calendar with festivals and solar terms, a search for a good day\n"
    "for an activity or a wedding, and small readings of numbers and net names. It opens its\n"
    "main window on the desktop (X11 or Wayland); Qt's own options, such as -platform, are\n"
    "accepted. Its data files VeyoBirth.dll and dream.dll lie beside the executable or, when\n"
    "installed, in /usr/share/kelvara for /usr/bin/kelvara (share/kelvara under the prefix). The\n"
    "same engines are available to terminals and scripts through kelvara-cli.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "      --remind   send today's reminders (纪念日, and solar terms and holidays when\n"
    "                 switched on) as desktop notifications, each at most once a day, and\n"
    "                 exit; needs no display, only the session bus. Exit status 1 when a\n"
    "                 reminder could not be sent\n";

}  // namespace

int main(int argc, char** argv) {
    // Answered before any window system is touched, so that they work without a display.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            return std::fputs(kUsage, stdout) < 0 ? 1 : 0;
        }
        if (arg == "--version") {
            return std::printf("kelvara %s\n", KELVARA_VERSION) < 0 ? 1 : 0;
        }
        if (arg == "--remind") {
            QCoreApplication app(argc, argv);
            QCoreApplication::setApplicationName(QStringLiteral("Kelvara"));
            return kelvara::app::RunRemindCommand();
        }
    }
    KelvaraApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvara"));
    // The desktop entry's name, by which the desktop (Wayland above all) finds its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kelvara.Kelvara"));
    kelvara::ui::InstallFonts();

    auto window = std::make_unique<TFrmmain>();
    Frmmain = window.get();
    kelvara::ui::InstallFirstPaintProbe(window.get());
    window->show();
    const int code = QApplication::exec();
    // The windows the application owns go when the loop ends; the main window goes last.
    window.reset();
    return code;
}
