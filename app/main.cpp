// Kelvara: start-up. Prepares the application, puts the program's date formats in place,
// creates the main window and runs the event loop until the main window ends it.
#include <memory>

#include "app/Application.h"
#include "app/RegionalFormats.h"
#include "app/Unt_Main.h"
#include "ui/FirstPaint.h"
#include "ui/Fonts.h"

int main(int argc, char** argv) {
    KelvaraApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvara"));
    kelvara::app::EnsureRegionalFormats();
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
