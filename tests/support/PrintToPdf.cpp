// Linked into every window test program: from before main() on, every print goes to a PDF
// file in a scratch directory of the program's own, and a print that would reach a real
// printer ends the program, so a test can never send pages to the machine's printer.
#include <QDir>
#include <QTemporaryDir>

#include "ui/Seams.h"

namespace {

[[maybe_unused]] const bool kPrintsGoToPdf = [] {
    static QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/kelvara-prints-XXXXXX"));
    kelvara::ui::SetPrintToPdf(scratch.path() + QStringLiteral("/print.pdf"));
    kelvara::ui::ForbidPrinter();
    return true;
}();

}  // namespace
