// The window-support layer's placement of windows on screens of any size and scale factor, and
// the artwork drawn at the device pixel ratio.
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

#include "app/Application.h"
#include "app/PictureBox.h"
#include "ui/Art.h"
#include "ui/WindowPatterns.h"

namespace {

// A screen of `width` x `height` device pixels at a scale factor, with a panel of `panel`
// device pixels along its top: its available area in Qt's device-independent pixels.
QRect Available(int width, int height, double scale, int panel = 0) {
    const auto dip = [scale](int pixels) { return static_cast<int>(std::floor(pixels / scale)); };
    return {0, dip(panel), dip(width), dip(height) - dip(panel)};
}

class WindowSupportTest : public QObject {
    Q_OBJECT

  private slots:
    // The main window (800 x 600, at least 780 x 560 here) and a dialog that can shrink to
    // 300 x 200, on common screens at 1x, 1.5x and 2x.
    void centredInsideTheAvailableArea_data() {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("placed");
        const QSize main(800, 600);
        const QSize main_min(780, 560);
        QTest::newRow("1280x1024 1x")
            << Available(1280, 1024, 1) << main << main_min << QRect(240, 212, 800, 600);
        QTest::newRow("1280x1024 1.5x")
            << Available(1280, 1024, 1.5) << main << main_min << QRect(26, 41, 800, 600);
        // 640 x 512: the window cannot shrink enough, so it starts at the top-left corner.
        QTest::newRow("1280x1024 2x")
            << Available(1280, 1024, 2) << main << main_min << QRect(0, 0, 780, 560);
        QTest::newRow("1920x1080 1x")
            << Available(1920, 1080, 1) << main << main_min << QRect(560, 240, 800, 600);
        QTest::newRow("1920x1080 1.5x")
            << Available(1920, 1080, 1.5) << main << main_min << QRect(240, 60, 800, 600);
        // 960 x 540: centred across, shrunk to its minimum height and at the top.
        QTest::newRow("1920x1080 2x")
            << Available(1920, 1080, 2) << main << main_min << QRect(80, 0, 800, 560);
        QTest::newRow("1366x768 panel 1x")
            << Available(1366, 768, 1, 27) << main << main_min << QRect(283, 97, 800, 600);
        QTest::newRow("1366x768 panel 1.5x")
            << Available(1366, 768, 1.5, 27) << main << main_min << QRect(55, 18, 800, 560);
        // 683 x 370 below a 13-pixel panel: a dialog that can shrink fits in height.
        QTest::newRow("dialog 1366x768 panel 2x") << Available(1366, 768, 2, 27) << QSize(500, 400)
                                                  << QSize(300, 200) << QRect(91, 13, 500, 371);
        QTest::newRow("second screen")
            << QRect(1920, 0, 1280, 1024) << main << main_min << QRect(2160, 212, 800, 600);
        QTest::newRow("fits exactly")
            << QRect(0, 0, 800, 600) << main << main_min << QRect(0, 0, 800, 600);
    }

    void centredInsideTheAvailableArea() {
        QFETCH(QRect, area);
        QFETCH(QSize, frame);
        QFETCH(QSize, minimum);
        QFETCH(QRect, placed);
        QCOMPARE(kelvara::ui::CentreInArea(area, frame, minimum), placed);
    }

    // A window where the user or the desktop put it moves only as far as it must.
    void keptInsideTheAvailableArea_data() {
        QTest::addColumn<QPoint>("wanted");
        QTest::addColumn<QPoint>("placed");
        QTest::newRow("inside") << QPoint(100, 100) << QPoint(100, 100);
        QTest::newRow("off the top left") << QPoint(-162, -90) << QPoint(0, 27);
        QTest::newRow("off the bottom right") << QPoint(1500, 900) << QPoint(1120, 480);
        QTest::newRow("off the right only") << QPoint(1300, 300) << QPoint(1120, 300);
    }

    void keptInsideTheAvailableArea() {
        QFETCH(QPoint, wanted);
        QFETCH(QPoint, placed);
        const QRect area(0, 27, 1920, 1053);
        QCOMPARE(kelvara::ui::PlaceInArea(area, QSize(800, 600), QSize(780, 560), wanted),
                 QRect(placed, QSize(800, 600)));
    }

    // Any window shown by the application keeps inside the screen: one larger than the screen
    // is shrunk as far as its layout allows and starts at the top-left corner.
    void shownWindowsKeepInsideTheScreen() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* content = new QLabel(QStringLiteral("内容"));
        content->setMinimumSize(area.width() / 2, area.height() + 100);
        layout->addWidget(content);
        window.resize(area.width() + 400, area.height() + 300);
        window.move(area.topLeft() - QPoint(150, 90));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.frameGeometry().topLeft(), area.topLeft());
        QCOMPARE(window.frameGeometry().width(), area.width());
        QVERIFY(window.height() >= area.height() + 100);

        QWidget small;
        small.resize(200, 100);
        small.move(area.right() - 50, area.top() + 30);
        small.show();
        QVERIFY(QTest::qWaitForWindowExposed(&small));
        QVERIFY(area.contains(small.frameGeometry()));
        QCOMPARE(small.frameGeometry().right(), area.right());
    }

    // SVG artwork is drawn for the device pixel ratio: size x ratio device pixels, painted at
    // its logical size.
    void artworkAtTheDevicePixelRatio_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("dpr");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("banner 1x")
            << QStringLiteral(":/art/banner.svg") << QSize(800, 81) << 1.0 << QSize(800, 81);
        QTest::newRow("banner 1.5x")
            << QStringLiteral(":/art/banner.svg") << QSize(800, 81) << 1.5 << QSize(1200, 122);
        QTest::newRow("icon 2x") << QStringLiteral(":/art/icon_chat.svg") << QSize(41, 41) << 2.0
                                 << QSize(82, 82);
        QTest::newRow("centre 1.25x")
            << QStringLiteral(":/art/centre.svg") << QSize(614, 470) << 1.25 << QSize(768, 588);
    }

    void artworkAtTheDevicePixelRatio() {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        QFETCH(double, dpr);
        QFETCH(QSize, pixels);
        const QPixmap pixmap = kelvara::ui::RenderSvg(file, size, dpr);
        QCOMPARE(pixmap.size(), pixels);
        QCOMPARE(pixmap.devicePixelRatio(), dpr);
        QCOMPARE(pixmap.deviceIndependentSize().toSize(), size);
        // Drawn, not empty: the middle pixel is opaque.
        QCOMPARE(pixmap.toImage().pixelColor(pixels.width() / 2, pixels.height() / 2).alpha(), 255);
    }

    void missingArtworkIsNull() {
        QVERIFY(
            kelvara::ui::RenderSvg(QStringLiteral(":/art/none.svg"), QSize(10, 10), 2).isNull());
        QVERIFY(kelvara::ui::RenderSvg(QStringLiteral(":/art/banner.svg"), QSize(), 2).isNull());
    }

    // A picture box draws its SVG picture for its own size at the screen's ratio.
    void pictureBoxDrawsItsSvgForItsSize() {
        PictureBox box;
        box.setPicture(QStringLiteral(":/art/centre.svg"));
        box.setStretch(false);
        box.resize(307, 400);
        const QPixmap drawn = box.drawnPixmap();
        const qreal dpr = box.devicePixelRatioF();
        QCOMPARE(box.drawnRect(), QRect(0, 82, 307, 235));
        QCOMPARE(drawn.deviceIndependentSize().toSize(), QSize(307, 235));
        QCOMPARE(drawn.devicePixelRatio(), dpr);
        box.setStretch(true);
        QCOMPARE(box.drawnPixmap().deviceIndependentSize().toSize(), QSize(307, 400));
    }
};

}  // namespace

int main(int argc, char** argv) {
    KelvaraApplication app(argc, argv);
    WindowSupportTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_support_test.moc"
