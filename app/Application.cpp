#include "app/Application.h"

#include "ui/Seams.h"

KelvaraApplication::KelvaraApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool KelvaraApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        kelvara::ui::ReportError(QString::fromUtf8(e.what()));
    } catch (...) {
        kelvara::ui::ReportError(QStringLiteral("未知错误"));
    }
    return false;
}
