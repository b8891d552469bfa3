// Every window's texts are readable in a light and in a dark palette: each window is drawn, and
// for each text shown on it (labels, buttons, check boxes, group titles, boxes, lists, tables'
// cells, tabs, the menu bar) the colour of its glyphs is measured against what is behind them.
// The contrast ratio must be at least 4.5:1 (WCAG 2.1, 1.4.3). The text's colour is taken as the
// pixel of its area that differs most from the area's most common colour, its background; edges
// drawn by anti-aliasing only lie between the two. Disabled controls and decorations (a widget with
// the property "kelvaraDecoration") are not measured, as WCAG exempts them.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "app/Application.h"
#include "data/ConnectionStrings.h"
#include "tests/support/EveryWindow.h"
#include "ui/Fonts.h"
#include "ui/Seams.h"

using Opener = kelvara::test::WindowOpener;
// Lets a WindowOpener travel in a QTest data column, so everyTextIsReadable_data can store it and
// everyTextIsReadable can read it back with QFETCH.
Q_DECLARE_METATYPE(Opener)

namespace {

// UnreadableTexts reports every text whose best ratio falls below this value, and the failure
// message in everyTextIsReadable repeats it as text.
constexpr double kMinimum = 4.5;

// Turns one 0–255 sRGB channel into linear light. Small values take the straight segment and the
// rest take the 2.4 power curve, so 0 gives 0 and 255 gives exactly 1.
double Channel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance is a weighted sum of the linear channels, from 0 for black to 1 for white;
// alpha plays no part.
double Luminance(QRgb c) {
    return 0.2126 * Channel(qRed(c)) + 0.7152 * Channel(qGreen(c)) + 0.0722 * Channel(qBlue(c));
}

// The ratio is the same whichever colour comes first, and it runs from 1 for equal luminance to 21
// for white against black (1.05 / 0.05). The dark palette's text 0xee on its window 0x35 gives
// about (0.855 + 0.05) / (0.036 + 0.05), roughly 10.6.
double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A palette as a dark desktop theme gives it.
QPalette DarkPalette() {
    // The palette starts from the default one and the roles below are overridden. setColor without
    // a group sets every colour group, so the three Disabled calls must come last or they would be
    // overwritten.
    QPalette p;
    const QColor window(0x35, 0x35, 0x35);
    const QColor base(0x2a, 0x2a, 0x2a);
    const QColor text(0xee, 0xee, 0xee);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(0xa0, 0xa0, 0xa0));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    p.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
    p.setColor(QPalette::Mid, QColor(0x28, 0x28, 0x28));
    p.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Link, QColor(0x6c, 0xb4, 0xff));
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return p;
}

// Where a single line of text lies inside `area` with the given alignment.
QRect LineRect(const QWidget* w, const QString& text, Qt::Alignment alignment, const QRect& area) {
    // The widget's own font metrics are used, so a font set on one widget changes only its own
    // measured area.
    const QFontMetrics fm = w->fontMetrics();
    // Both sides are clamped to the area. A text 180 px wide in a 120 px field is sampled only
    // over the 120 px that are drawn, and a line taller than the area keeps the area's height.
    const QSize size(std::min(fm.horizontalAdvance(text), area.width()),
                     std::min(fm.height(), area.height()));
    // alignedRect mirrors horizontal alignment for right-to-left widgets, so a left-aligned text
    // is placed at the right edge there.
    return QStyle::alignedRect(w->layoutDirection(), alignment, size, area);
}

// One text to measure. The string only names the text in the failure message; the pixels sampled
// come from the area.
struct Text {
    QString what;
    QRect area;  // in the widget's coordinates
};

// The texts a widget shows, each with the area its glyphs take.
QList<Text> TextsOf(QWidget* w) {
    QList<Text> texts;
    // Drops the '&' shortcut markers, which are not drawn as glyphs, so the width from the font
    // metrics matches the visible text.
    const auto plain = [](QString s) { return s.remove(QLatin1Char('&')); };
    // Only the first matching branch runs. QCheckBox and QRadioButton come before QAbstractButton
    // because they are buttons too, and their text sits beside the indicator rather than centred
    // on the widget.
    if (auto* label = qobject_cast<QLabel*>(w)) {
        const QString text = label->text();
        // A label that is blank or shows a pixmap yields no text at all.
        if (text.trimmed().isEmpty() || !label->pixmap().isNull()) {
            return texts;
        }
        // The label's margin lies inside contentsRect on all four sides, so it is taken off again
        // here.
        const QRect inside = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                            -label->margin(), -label->margin());
        // Wrapped, multi-line or rich text has no single line to place, so the whole inside area
        // is sampled; the background is still the colour found most often there.
        if (label->wordWrap() || text.contains(QLatin1Char('\n')) || Qt::mightBeRichText(text)) {
            texts << Text{text, inside};
        } else {
            texts << Text{text, LineRect(label, plain(text), label->alignment(), inside)};
        }
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        // The option is filled as the widget would fill it for painting, so subElementRect returns
        // the rectangle the style itself gives to the text beside the indicator.
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        const QRect contents =
            check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
        texts << Text{check->text(), LineRect(check, plain(check->text()),
                                              Qt::AlignLeft | Qt::AlignVCenter, contents)};
    } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        const QRect contents =
            radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
        texts << Text{radio->text(), LineRect(radio, plain(radio->text()),
                                              Qt::AlignLeft | Qt::AlignVCenter, contents)};
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        // Other buttons are measured with their text centred over the whole widget; a button with
        // no text, such as an icon-only one, is skipped.
        if (!button->text().isEmpty()) {
            texts << Text{button->text(),
                          LineRect(button, plain(button->text()), Qt::AlignCenter, button->rect())};
        }
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        if (!group->title().isEmpty()) {
            // With only the label sub-control requested, subControlRect returns the rectangle of
            // the title.
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            option.subControls = QStyle::SC_GroupBoxLabel;
            const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                               QStyle::SC_GroupBoxLabel, group);
            texts << Text{group->title(), label};
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // Editable combo boxes are skipped here. For the others, only the current text is
        // measured, inside the edit field the style reserves for it.
        if (!combo->isEditable() && !combo->currentText().isEmpty()) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                               QStyle::SC_ComboBoxEditField, combo);
            texts << Text{combo->currentText(), LineRect(combo, combo->currentText(),
                                                         Qt::AlignLeft | Qt::AlignVCenter, field)};
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (!edit->text().isEmpty()) {
            // The text is left-aligned in the widget inset by 3 px at the sides and 2 px at the
            // top and bottom.
            texts << Text{edit->text(),
                          LineRect(edit, edit->text(), Qt::AlignLeft | Qt::AlignVCenter,
                                   edit->rect().adjusted(3, 2, -3, -2))};
        }
    } else if (auto* plain_edit = qobject_cast<QPlainTextEdit*>(w)) {
        if (!plain_edit->toPlainText().trimmed().isEmpty()) {
            // The whole viewport is sampled; the first 20 characters only name the text in the
            // message.
            texts << Text{plain_edit->toPlainText().left(20), plain_edit->viewport()->geometry()};
        }
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        if (!rich->toPlainText().trimmed().isEmpty()) {
            texts << Text{rich->toPlainText().left(20), rich->viewport()->geometry()};
        }
    } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        if (tree->topLevelItemCount() > 0) {
            // A tree gives one text only: its whole viewport, named after the first column of its
            // first top-level item.
            texts << Text{tree->topLevelItem(0)->text(0), tree->viewport()->geometry()};
        }
    } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
        // Each cell on its own: a cell may have a colour or a background of its own.
        const QRect viewport = table->viewport()->geometry();
        // Every cell is visited, including cells scrolled out of view; those are dropped by the
        // clip below.
        for (int r = 0; r < table->rowCount(); ++r) {
            for (int c = 0; c < table->columnCount(); ++c) {
                const QTableWidgetItem* item = table->item(r, c);
                if (item == nullptr || item->text().isEmpty()) {
                    continue;
                }
                // visualItemRect is in viewport coordinates. Shifting it by the viewport's
                // top-left puts it into the table's own coordinates, which Text::area requires.
                const QRect cell = table->visualItemRect(item).translated(viewport.topLeft());
                // The cell is shrunk by 1 px on each side to keep its grid lines out of the
                // sample, then clipped to the viewport. A cell wholly out of view becomes empty
                // and is skipped by the size check in UnreadableTexts.
                texts << Text{item->text(), LineRect(table, item->text(), Qt::AlignCenter,
                                                     cell.adjusted(1, 1, -1, -1))
                                                .intersected(viewport)};
            }
        }
    } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
        // Each tab gives one text, centred in that tab's rectangle.
        for (int i = 0; i < tabs->count(); ++i) {
            texts << Text{tabs->tabText(i), LineRect(tabs, plain(tabs->tabText(i)), Qt::AlignCenter,
                                                     tabs->tabRect(i))};
        }
    } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
        // Each menu bar action gives one text, centred in the geometry the bar gives that action.
        for (QAction* action : bar->actions()) {
            texts << Text{action->text(), LineRect(bar, plain(action->text()), Qt::AlignCenter,
                                                   bar->actionGeometry(action))};
        }
    }
    return texts;
}

// The texts of the window below the minimum contrast, as "widget “text”: ratio".
QStringList UnreadableTexts(QWidget* window) {
    // The window is grabbed once and every text is sampled from the same image; RGB32 makes
    // pixel() return opaque 0xffRRGGBB values.
    const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Areas are in logical coordinates. At a ratio of 2, a 100×20 area covers 200×40 pixels of the
    // grab.
    const qreal ratio = image.devicePixelRatio();
    QStringList found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Hidden widgets, disabled widgets and widgets marked as decoration are skipped before
        // TextsOf is called for them.
        if (!w->isVisibleTo(window) || !w->isEnabled() ||
            w->property("kelvaraDecoration").toBool()) {
            continue;
        }
        bool decorated = false;
        // Walks the parents up to, but not including, the window; if any one of them is hidden,
        // the widget is skipped.
        for (QWidget* p = w->parentWidget(); p != nullptr && p != window; p = p->parentWidget()) {
            decorated = decorated || !p->isVisibleTo(window);
        }
        if (decorated) {
            continue;
        }
        for (const Text& text : TextsOf(w)) {
            // The area is mapped into window coordinates and clipped to the window, so sampling
            // never leaves the grabbed image.
            const QRect area = QRect(w->mapTo(window, text.area.topLeft()), text.area.size())
                                   .intersected(window->rect());
            const QRect pixels(QPointF(area.topLeft()).toPoint() * ratio, area.size() * ratio);
            // An area less than 2 pixels wide or high, including one emptied by clipping, is not
            // measured.
            if (pixels.width() < 2 || pixels.height() < 2) {
                continue;
            }
            QHash<QRgb, int> counts;
            for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
                for (int x = pixels.left(); x <= pixels.right(); ++x) {
                    // Setting the alpha byte makes two pixels count as the same colour whenever
                    // their RGB values match.
                    ++counts[image.pixel(x, y) | 0xff000000u];
                }
            }
            QRgb background = 0;
            int most = -1;
            // The background is the colour counted most often. With the strict comparison, a tie
            // keeps whichever colour QHash yields first, and QHash's order is unspecified.
            for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
                if (it.value() > most) {
                    most = it.value();
                    background = it.key();
                }
            }
            // Starting at 1.0 with the glyphs equal to the background means an area of one single
            // colour reports 1.00 with the colour on itself, so text that cannot be seen fails
            // instead of passing.
            double best = 1.0;
            QRgb glyphs = background;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
                // Every colour present is tried, and the one with the highest ratio against the
                // background is taken as the glyph colour.
                if (const double c = Contrast(it.key(), background); c > best) {
                    best = c;
                    glyphs = it.key();
                }
            }
            if (best < kMinimum) {
                // A line reads, for example, "name “first sixteen chars”: 3.10 (#808080 on
                // #353535)"; the object name is empty when none was set.
                found << QStringLiteral("%1 “%2”: %3 (%4 on %5)")
                             .arg(w->objectName(), text.what.left(16))
                             .arg(best, 0, 'f', 2)
                             .arg(QColor::fromRgb(glyphs).name(),
                                  QColor::fromRgb(background).name());
            }
        }
    }
    return found;
}

}  // namespace

// Runs the check as a data-driven QTest, with one row for each window and palette.
class ContrastTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs once before all rows. The recorder is given a fixed day so the windows show the same
    // content on every run, data files are looked up in the build output directory, and the Fusion
    // style makes drawing and standardPalette independent of the desktop.
    void initTestCase() {
        recorder_.today = QDate(2027, 2, 6);
        kelvara::ui::SetSeamRecorder(&recorder_);
        kelvara::data::SetProgramDirectoryForTesting(KELVARA_OUTPUT_DIR);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }
    // Detaches the recorder before recorder_ is destroyed together with the test object.
    void cleanupTestCase() { kelvara::ui::SetSeamRecorder(nullptr); }

    // ForEveryWindow is handed add, which makes two rows for each window it is given, tagged with
    // the window's name plus " light" or " dark".
    void everyTextIsReadable_data() {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<bool>("dark");
        const auto add = [](const char* name, const Opener& open) {
            QTest::newRow((QByteArray(name) + " light").constData()) << open << false;
            QTest::newRow((QByteArray(name) + " dark").constData()) << open << true;
        };
        kelvara::test::ForEveryWindow(add);
    }

    void everyTextIsReadable() {
        QFETCH(Opener, open);
        QFETCH(bool, dark);
        // The palette is set before the window is opened, so its widgets are created with it. The
        // light rows use the Fusion style's own palette, not the desktop's.
        QApplication::setPalette(dark ? DarkPalette() : QApplication::style()->standardPalette());
        // The unique_ptr owns the widget that open returns and deletes it when the row ends, also
        // when a QVERIFY returns early.
        std::unique_ptr<QWidget> window(open());
        window->show();
        // Waiting for exposure and then running the pending events lets layout and painting finish
        // before the grab.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
        // When KELVARA_SCREENSHOT_DIR is set, each row also saves a PNG named after its data tag
        // with spaces turned into underscores, so "X dark" is saved as X_dark.png.
        const QString dir = qEnvironmentVariable("KELVARA_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            window->grab().save(dir + QLatin1Char('/') +
                                QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') +
                                QStringLiteral(".png"));
        }
        const QStringList unreadable = UnreadableTexts(window.get());
        // The failure message lists each unreadable text on its own indented line.
        QVERIFY2(unreadable.isEmpty(), qPrintable(QStringLiteral("texts below 4.5:1:\n  ") +
                                                  unreadable.join(QStringLiteral("\n  "))));
    }

  private:
    // Lives as long as the test object, so the pointer handed out in initTestCase stays valid
    // until cleanupTestCase.
    kelvara::ui::SeamRecorder recorder_;
};

int main(int argc, char** argv) {
    // The application object must exist before the fonts are installed and before qExec runs the
    // test; qExec also reads its own options from argc and argv.
    KelvaraApplication app(argc, argv);
    kelvara::ui::InstallFonts();
    ContrastTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "contrast_test.moc"
