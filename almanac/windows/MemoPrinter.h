#pragma once
// Prints a memo's text at once on the default printer: A4, 12.7 mm margins on all four sides,
// 6.35 mm for header and footer (left empty), no dialog. The pages are laid out here, line by
// line, so that exactly the memo's text is printed.
#include <QFont>
#include <QMarginsF>
#include <QPageSize>
#include <QString>

namespace kelvara::almanac {

struct MemoPageSetup {
    QPageSize::PageSizeId paper = QPageSize::A4;
    QMarginsF margins_mm{12.7, 12.7, 12.7, 12.7};
    double header_mm = 6.35;
    double footer_mm = 6.35;
};

// Prints the text with the font's face (pixel sizes are read at 96 dpi). Text that is empty
// once trimmed prints nothing. Without a default printer, or when the printer fails, the user
// gets a notice and nothing else changes. Returns whether pages were printed. The pages go
// where the print seam says (ui/Seams.h): the default printer, or a PDF file.
bool PrintMemo(const QString& text, const QFont& font);

}  // namespace kelvara::almanac
