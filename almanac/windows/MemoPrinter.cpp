#include "almanac/windows/MemoPrinter.h"

#include "ui/Seams.h"
#include "ui/Text.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>

namespace kelvara::almanac {

namespace {

// The memo's font at a size a printer understands: a pixel size becomes points at 96 dpi.
QFont PrintFont(QFont font) {
    if (font.pointSizeF() <= 0 && font.pixelSize() > 0) {
        font.setPointSizeF(font.pixelSize() * 72.0 / 96.0);
    }
    return font;
}

// Lays the paragraphs out within the paint rectangle, breaking long lines and pages. Returns
// false if a new page could not be started.
bool DrawText(QPrinter& printer, QPainter& painter, const QString& text, const QFont& font) {
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    const double width = area.width();
    const double height = area.height();
    double y = 0;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (QString paragraph : paragraphs) {
        paragraph.remove(QLatin1Char('\r'));
        QTextLayout layout(paragraph, font, &printer);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
        }
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            if (y > 0 && y + line.height() > height) {
                if (!printer.newPage()) {
                    return false;
                }
                y = 0;
            }
            line.draw(&painter, QPointF(0, y - line.position().y()));
            y += line.height();
        }
    }
    return true;
}

}  // namespace

bool PrintMemo(const QString& text, const QFont& font) {
    if (ui::Trimmed(text).isEmpty()) {
        return false;
    }
    const MemoPageSetup setup;
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf_path = kelvara::ui::PrintToPdfPath();
    QString name;
    if (pdf_path.isEmpty()) {
        kelvara::ui::CheckPrinterAllowed();
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            ShowNotice(
                QStringLiteral("没有找到默认打印机，无法打印。请先安装打印机并设为默认打印机。"));
            return false;
        }
        name = info.printerName();
        printer.setPrinterName(name);
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf_path);
        name = pdf_path;
    }
    printer.setDocName(QStringLiteral("测算结果"));
    printer.setFullPage(false);
    const QPageLayout page(QPageSize(setup.paper), QPageLayout::Portrait, setup.margins_mm,
                           QPageLayout::Millimeter);
    const QString failed =
        QStringLiteral("打印失败：打印机“%1”不能打印，请检查打印机后再试。").arg(name);
    if (!printer.setPageLayout(page)) {
        ShowNotice(failed);
        return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowNotice(failed);
        return false;
    }
    const bool drawn = DrawText(printer, painter, text, PrintFont(font));
    const bool ended = painter.end();
    if (!drawn || !ended || printer.printerState() == QPrinter::Error) {
        ShowNotice(failed);
        return false;
    }
    return true;
}

}  // namespace kelvara::almanac
