// The mobile-number, QQ-number, arbitrary-number and net-name windows, offscreen: compute,
// messages, key filter, byte limits and error paths. Message boxes are recorded.

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "data/ConnectionStrings.h"
#include "divination/NumberTable.h"
#include "divination/Pinyin.h"
#include "divination/windows/FrmQQhm.h"
#include "divination/windows/FrmWangming.h"
#include "divination/windows/Frm_SJcs.h"
#include "divination/windows/Frm_onther.h"
#include "tests/WidgetLookup.h"
#include "tools/DataFileWriter.h"
#include "ui/Seams.h"
#include "ui/WindowPatterns.h"

using kelvara::divination::NumberRow;

namespace {

QString Text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString LabelText(QWidget* window, const char* name) {
    return Find<QLabel>(window, name)->text();
}
QLineEdit* Box(QWidget* window) {
    return Find<QLineEdit>(window, "edtmun");
}

// A dream.dll with a few rows of the shouji table, in a directory of its own.
void MakeDreamFixture(const QString& directory) {
    kelvara::tools::WriteReadingFile(
        QDir(directory).filePath(QStringLiteral("dream.dll")).toStdString(),
        {{"21", {"  秋草逢霜 ", " 凶 ", "  事不如意，忧愁怨苦  "}},
         {"0", {"大展鸿图", "吉", "名利双收"}},
         {"79", {"得而复失", "吉带凶", "守成无贪"}}});
}

QStringList Listing(const QString& directory) {
    return QDir(directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

}  // namespace

class DivinationWindowsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { kelvara::ui::SetSeamRecorder(&seams_); }
    void init() { seams_.clear(); }
    void cleanup() {
        delete window_;
        kelvara::data::SetProgramDirectoryForTesting("");
    }

    void Captions() {
        struct Case {
            std::function<QDialog*()> make;
            QString caption;
            QStringList texts;  // labels the window shows
        } cases[] = {
            {[] { return new TFrmQQhm; },
             "QQ号码测试",
             {"QQ号码：", "qq号码是：", "状态：", "吉凶：", "具体表现："}},
            {[] { return new TFrm_onther; },
             "任意号码分析",
             {"任意号码：", "输入号码是：", "状态：", "吉凶：", "具体表现："}},
            {[] { return new TFrm_SJcs; },
             "手机号码测算",
             {"输入号码：", "请注意：手机号码是11位，请正确输入。", "手机号码是：", "状态：",
              "吉凶：", "具体表现："}},
            {[] { return new TFrmWangming; }, "网名与性格", {"输入网名："}},
        };
        for (const Case& c : cases) {
            window_ = c.make();
            QCOMPARE(window_->windowTitle(), c.caption);
            QStringList shown;
            for (const QLabel* label : window_->findChildren<QLabel*>()) {
                shown << label->text();
            }
            for (const QString& text : c.texts) {
                QVERIFY2(shown.contains(text), qPrintable(text));
            }
            QCOMPARE(Find<QPushButton>(window_, "RzBitBtn1")->text(), QStringLiteral("测算"));
            QCOMPARE(Find<QPushButton>(window_, "RzBitBtn2")->text(), QStringLiteral("关闭"));
            // Tab order: box, compute, close.
            QCOMPARE(Box(window_)->nextInFocusChain(), Find<QWidget>(window_, "RzBitBtn1"));
            QCOMPARE(Find<QWidget>(window_, "RzBitBtn1")->nextInFocusChain(),
                     Find<QWidget>(window_, "RzBitBtn2"));
            delete window_;
        }
    }

    // The reading of the eighty-one number table, split into verse, verdict and personality.
    void NumberReadings_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("row");  // -1: the out-of-range text
        QTest::newRow("leading zeros kept") << "0081"
                                            << "0081" << 0;
        QTest::newRow("80") << "80"
                            << "80" << 80;
        QTest::newRow("81") << "81"
                            << "81" << 0;
        QTest::newRow("18 nines") << "999999999999999999"
                                  << "999999999999999999" << 0;
        QTest::newRow("blanks trimmed") << "  12345 "
                                        << "12345" << 33;
        QTest::newRow("pasted negative") << "-5"
                                         << "-5" << -1;
    }
    void NumberReadings() {
        QFETCH(QString, input);
        QFETCH(QString, shown);
        QFETCH(int, row);
        for (QDialog* window :
             {static_cast<QDialog*>(new TFrmQQhm), static_cast<QDialog*>(new TFrm_onther)}) {
            window_ = window;
            Box(window_)->setText(input);
            QTest::mouseClick(Find<QPushButton>(window_, "RzBitBtn1"), Qt::LeftButton);
            QCOMPARE(LabelText(window_, "RzLabel11"), shown);
            if (row >= 0) {
                const auto reading = NumberRow(row);
                QCOMPARE(LabelText(window_, "RzLabel10"), Text(reading.verse));
                QCOMPARE(LabelText(window_, "RzLabel9"), Text(reading.verdict));
                QCOMPARE(LabelText(window_, "RzLabel8"), Text(reading.personality));
            } else {
                QCOMPARE(LabelText(window_, "RzLabel10"), QString());
                QCOMPARE(LabelText(window_, "RzLabel9"), QString());
                QCOMPARE(LabelText(window_, "RzLabel8"),
                         Text(kelvara::divination::kOutOfRangeText));
            }
            QCOMPARE(Find<QLabel>(window_, "RzLabel9")->palette().color(QPalette::WindowText),
                     QColor(255, 0, 0));
            QVERIFY(Find<QLabel>(window_, "RzLabel8")->wordWrap());
            QVERIFY(seams_.notices.isEmpty() && seams_.errors.isEmpty());
            delete window_;
        }
    }

    // Empty input shows the window's message; text the table cannot convert goes to the error
    // report. Either way the labels keep the previous result.
    void NumberErrors() {
        struct Case {
            std::function<QDialog*()> make;
            QString input;
            QString notice;
            QString error;
        } cases[] = {
            {[] { return new TFrmQQhm; }, "   ", "请输入你的QQ号码！", ""},
            {[] { return new TFrm_onther; }, "", "请输入你的号码！", ""},
            {[] { return new TFrmQQhm; }, "12a", "", "'12A' is not a valid integer value"},
            {[] { return new TFrm_onther; }, "4 2", "", "'4 2' is not a valid integer value"},
        };
        for (const Case& c : cases) {
            seams_.clear();
            window_ = c.make();
            Box(window_)->setText(QStringLiteral("80"));
            QTest::mouseClick(Find<QPushButton>(window_, "RzBitBtn1"), Qt::LeftButton);
            Box(window_)->clear();
            Box(window_)->insert(c.input);  // as a paste from the context menu
            QTest::mouseClick(Find<QPushButton>(window_, "RzBitBtn1"), Qt::LeftButton);
            QCOMPARE(seams_.notices, c.notice.isEmpty() ? QStringList() : QStringList{c.notice});
            QCOMPARE(seams_.errors, c.error.isEmpty() ? QStringList() : QStringList{c.error});
            QCOMPARE(LabelText(window_, "RzLabel11"), QStringLiteral("80"));
            QCOMPARE(LabelText(window_, "RzLabel10"), Text(NumberRow(80).verse));
            delete window_;
        }
    }

    // Typed keys in a number box: digits, backspace and Enter pass, everything else that types
    // a character is swallowed, Ctrl+C/X/V included; Enter computes and leaves the text.
    void NumberKeyFilter() {
        window_ = new TFrmQQhm;
        window_->show();
        QLineEdit* box = Box(window_);
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("12a -3.b4 "));
        QCOMPARE(box->text(), QStringLiteral("1234"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QStringLiteral("123"));
        QTest::keyClick(box, Qt::Key_Left);  // keys that type nothing still work
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->text(), QStringLiteral("12"));

        QApplication::clipboard()->setText(QStringLiteral("999"));
        box->selectAll();
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
        box->setCursorPosition(2);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text(), QStringLiteral("12"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("999"));
        // The other copy, cut and paste keys of Linux desktops do nothing either.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Insert, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete, Qt::ShiftModifier);
        box->setCursorPosition(2);
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(box->text(), QStringLiteral("12"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("999"));

        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->text(), QStringLiteral("12"));
        QCOMPARE(LabelText(window_, "RzLabel11"), QStringLiteral("12"));
        QVERIFY(window_->isVisible());  // Enter does not close the window

        // The 19th digit cannot be typed; a paste keeps what fits.
        box->clear();
        QTest::keyClicks(box, QStringLiteral("1234567890123456789"));
        QCOMPARE(box->text(), QStringLiteral("123456789012345678"));
        box->clear();
        box->insert(QStringLiteral("12345678901234567890123"));
        QCOMPARE(box->text(), QStringLiteral("123456789012345678"));

        // Escape, which the box lets through, closes the window as in every dialog.
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(!window_->isVisible());
    }

    // Limits count GBK bytes; Latin letters show in upper case.
    void NetNameBox() {
        window_ = new TFrmWangming;
        window_->show();
        QLineEdit* box = Box(window_);
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("abc 1!"));
        QCOMPARE(box->text(), QStringLiteral("ABC 1!"));  // every character reaches this box

        struct Case {
            QString before;
            int cursor;
            QString pasted;
            QString after;
        } cases[] = {
            {"", 0, "张三李四王五赵六钱七孙八", "张三李四王五赵六钱"},    // 9 Chinese characters
            {"", 0, "abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQR"},  // 18 Latin
            {"", 0, "😀😀😀😀😀😀😀😀😀😀", "😀😀😀😀😀😀😀😀😀"},                           // 2 bytes each
            {"ABCDEFGHIJKLMNOP", 8, "张三", "ABCDEFGH张IJKLMNOP"},        // cut what was inserted
            {"张三李四王五赵六钱", 2, "x", "张三李四王五赵六钱"},         // full: nothing goes in
            {"ABCDEFGHIJKLMNOPQ", 17, "😀", "ABCDEFGHIJKLMNOPQ"},          // no half character
        };
        for (const Case& c : cases) {
            box->setText(c.before);
            box->setCursorPosition(c.cursor);
            box->insert(c.pasted);
            QCOMPARE(box->text(), c.after);
        }
    }

    void NetNameCompute_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown_name");
        QTest::addColumn<QString>("letter");  // "" for no reading
        QTest::newRow("Chinese") << "小明"
                                 << "小明"
                                 << "m";
        QTest::newRow("trailing symbol dropped") << "张三!"
                                                 << "张三!"
                                                 << "s";
        QTest::newRow("digit reads as letter") << "zhang0"
                                               << "ZHANG0"
                                               << "j";
        QTest::newRow("symbols only") << "!!!"
                                      << "!!!"
                                      << "";
        QTest::newRow("no reading") << "小明。"
                                    << "小明。"
                                    << "";
        QTest::newRow("emoji last") << " 小明😀 "
                                    << "小明😀"
                                    << "";
    }
    void NetNameCompute() {
        QFETCH(QString, name);
        QFETCH(QString, shown_name);
        QFETCH(QString, letter);
        window_ = new TFrmWangming;
        Box(window_)->insert(name);
        QTest::mouseClick(Find<QPushButton>(window_, "RzBitBtn1"), Qt::LeftButton);
        QCOMPARE(LabelText(window_, "RzLabel11"), QStringLiteral("你的网名：") + shown_name);
        const QString reading =
            letter.isEmpty() ? QString()
                             : Text(kelvara::divination::letterinfostr(letter.toStdString()));
        QCOMPARE(LabelText(window_, "RzLabel8"), QStringLiteral("你的性格：") + reading);
        QVERIFY(seams_.notices.isEmpty() && seams_.errors.isEmpty());
    }

    void NetNameEmptyAndEnter() {
        window_ = new TFrmWangming;
        window_->show();
        QLineEdit* box = Box(window_);
        QTest::keyClicks(box, QStringLiteral("ABC"));
        QTest::keyClick(box, Qt::Key_Enter);
        QCOMPARE(box->text(), QStringLiteral("ABC"));
        QCOMPARE(LabelText(window_, "RzLabel11"), QStringLiteral("你的网名：ABC"));
        box->setText(QStringLiteral(" \t "));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(seams_.notices, QStringList{QStringLiteral("请输入你的网名！")});
        QCOMPARE(LabelText(window_, "RzLabel11"), QStringLiteral("你的网名：ABC"));
        QCOMPARE(Find<QLabel>(window_, "RzLabel11")->palette().color(QPalette::WindowText),
                 QColor(0, 128, 0));
        QCOMPARE(Find<QLabel>(window_, "RzLabel8")->palette().color(QPalette::WindowText),
                 QColor(0, 0, 128));
    }

    // The mobile window against a fixture dream.dll.
    void MobileReadings_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("content");
        QTest::newRow("key 21, values trimmed") << "12345678901"
                                                << "秋草逢霜"
                                                << "凶"
                                                << "事不如意，忧愁怨苦";
        QTest::newRow("0160 is key 0") << "13900000160"
                                       << "大展鸿图"
                                       << "吉"
                                       << "名利双收";
        QTest::newRow("0000 is key 0") << "13900000000"
                                       << "大展鸿图"
                                       << "吉"
                                       << "名利双收";
        QTest::newRow("9999 is key 79") << "13900009999"
                                        << "得而复失"
                                        << "吉带凶"
                                        << "守成无贪";
        QTest::newRow("no row for key 10") << "1234567890"
                                           << ""
                                           << ""
                                           << "";
    }
    void MobileReadings() {
        QFETCH(QString, number);
        QFETCH(QString, title);
        QFETCH(QString, verdict);
        QFETCH(QString, content);
        QTemporaryDir dir;
        MakeDreamFixture(dir.path());
        kelvara::data::SetProgramDirectoryForTesting(dir.path().toStdString());
        const QStringList before = Listing(dir.path());

        window_ = new TFrm_SJcs;
        window_->show();
        QTest::keyClicks(Box(window_), number);
        QTest::keyClick(Box(window_), Qt::Key_Return);
        QCOMPARE(seams_.errors, QStringList());
        QCOMPARE(LabelText(window_, "RzLabel11"), number);
        QCOMPARE(LabelText(window_, "RzLabel10"), title);
        QCOMPARE(LabelText(window_, "RzLabel9"), verdict);
        QCOMPARE(LabelText(window_, "RzLabel8"), content);
        QCOMPARE(Listing(dir.path()), before);  // nothing written beside the data file
    }

    // Empty input, a number too short for a key and a missing data file each leave the labels
    // as they were; the last two go to the error report, the missing file named.
    void MobileErrors() {
        QTemporaryDir dir;
        MakeDreamFixture(dir.path());
        QTemporaryDir empty;
        kelvara::data::SetProgramDirectoryForTesting(dir.path().toStdString());
        window_ = new TFrm_SJcs;
        Box(window_)->setText(QStringLiteral("12345678901"));
        QTest::mouseClick(Find<QPushButton>(window_, "RzBitBtn1"), Qt::LeftButton);
        QCOMPARE(LabelText(window_, "RzLabel10"), QStringLiteral("秋草逢霜"));

        struct Case {
            QString input;
            bool file_missing;
            QString notice;
            QString error;  // a part of the error text
        } cases[] = {
            {"  ", false, "请输入11位手机号码！", ""},
            {"1234567", false, "", "'' is not a valid integer value"},
            {"1234567a901", false, "", "'a901' is not a valid integer value"},
            {"13900000160", true, "", "dream.dll"},
        };
        for (const Case& c : cases) {
            seams_.clear();
            kelvara::data::SetProgramDirectoryForTesting(
                (c.file_missing ? empty : dir).path().toStdString());
            Box(window_)->setText(c.input);
            QTest::mouseClick(Find<QPushButton>(window_, "RzBitBtn1"), Qt::LeftButton);
            QCOMPARE(seams_.notices, c.notice.isEmpty() ? QStringList() : QStringList{c.notice});
            if (c.error.isEmpty()) {
                QVERIFY(seams_.errors.isEmpty());
            } else {
                QCOMPARE(seams_.errors.size(), 1);
                QVERIFY2(seams_.errors[0].contains(c.error), qPrintable(seams_.errors[0]));
            }
            QCOMPARE(LabelText(window_, "RzLabel11"), QStringLiteral("12345678901"));
            QCOMPARE(LabelText(window_, "RzLabel10"), QStringLiteral("秋草逢霜"));
        }
        QVERIFY(Listing(empty.path()).isEmpty());  // no data file created
    }

    // The mobile box takes 11 characters and does not change letter case.
    void MobileBox() {
        window_ = new TFrm_SJcs;
        QTest::keyClicks(Box(window_), QStringLiteral("1234567890123"));
        QCOMPARE(Box(window_)->text(), QStringLiteral("12345678901"));
        Box(window_)->clear();
        Box(window_)->insert(QStringLiteral("abc"));
        QCOMPARE(Box(window_)->text(), QStringLiteral("abc"));
    }

    // Showing the window with a number in the box computes at once.
    void MobileComputesOnShow() {
        QTemporaryDir dir;
        MakeDreamFixture(dir.path());
        kelvara::data::SetProgramDirectoryForTesting(dir.path().toStdString());
        window_ = new TFrm_SJcs;
        Box(window_)->setText(QStringLiteral("12345678901"));
        window_->show();
        QCOMPARE(LabelText(window_, "RzLabel10"), QStringLiteral("秋草逢霜"));
    }

    // One instance at a time; a closed window frees itself and clears its reference, and the
    // next opening starts empty.
    void OpenComputeCloseReopen() {
        QTimer::singleShot(0, [] {
            QVERIFY(FrmQQhm && FrmQQhm->isVisible());
            QTest::keyClicks(Box(FrmQQhm), QStringLiteral("81"));
            QTest::keyClick(Box(FrmQQhm), Qt::Key_Return);
            QCOMPARE(LabelText(FrmQQhm, "RzLabel11"), QStringLiteral("81"));
            QTest::mouseClick(Find<QPushButton>(FrmQQhm, "RzBitBtn2"), Qt::LeftButton);
        });
        kelvara::ui::ShowOneInstanceModal(FrmQQhm);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!FrmQQhm);

        bool empty_on_reopen = false;
        QTimer::singleShot(0, [&] {
            empty_on_reopen =
                Box(FrmQQhm)->text().isEmpty() && LabelText(FrmQQhm, "RzLabel11").isEmpty();
            FrmQQhm->close();
        });
        kelvara::ui::ShowOneInstanceModal(FrmQQhm);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(empty_on_reopen);
        QVERIFY(!FrmQQhm);
    }

    // With KELVARA_SCREENSHOT_DIR set (under a real display), saves a picture of each window
    // after a compute.
    void Screenshots() {
        const QString directory = qEnvironmentVariable("KELVARA_SCREENSHOT_DIR");
        if (directory.isEmpty()) {
            QSKIP("KELVARA_SCREENSHOT_DIR is not set");
        }
        QTemporaryDir dir;
        MakeDreamFixture(dir.path());
        kelvara::data::SetProgramDirectoryForTesting(dir.path().toStdString());
        struct Shot {
            std::function<QDialog*()> make;
            QString input;
            QString file;
        } shots[] = {
            {[] { return new TFrm_SJcs; }, "12345678901", "Frm_SJcs.png"},
            {[] { return new TFrmQQhm; }, "123456789", "FrmQQhm.png"},
            {[] { return new TFrm_onther; }, "0081", "Frm_onther.png"},
            {[] { return new TFrmWangming; }, "小明", "FrmWangming.png"},
        };
        for (const Shot& shot : shots) {
            window_ = shot.make();
            window_->show();
            QVERIFY(QTest::qWaitForWindowExposed(window_));
            Box(window_)->insert(shot.input);
            QTest::mouseClick(Find<QPushButton>(window_, "RzBitBtn1"), Qt::LeftButton);
            QVERIFY(window_->grab().save(directory + QLatin1Char('/') + shot.file));
            delete window_;
        }
    }

  private:
    kelvara::ui::SeamRecorder seams_;
    QPointer<QDialog> window_;
};

QTEST_MAIN(DivinationWindowsTest)
#include "divination_ui_test.moc"
