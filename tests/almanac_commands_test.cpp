// The main window's commands reach the almanac day windows: today's almanac, the date query
// bar, every activity button, the wedding button and the seven omen commands. Typing into the
// date boxes, Enter and Escape in every window, as key events.
#include "almanac/windows/FormHuangdao.h"
#include "almanac/windows/FormOnther.h"
#include "almanac/windows/FrmJiDay.h"
#include "almanac/windows/FrmJihunDay.h"
#include "app/BoyGirlTable.h"
#include "app/Uabout.h"
#include "app/Unt_Main.h"
#include "app/Unt_servers.h"
#include "calendar/windows/AnniversaryWin.h"
#include "calendar/windows/DateWin.h"
#include "calendar/windows/ExportWin.h"
#include "data/ConnectionStrings.h"
#include "divination/windows/FrmQQhm.h"
#include "divination/windows/FrmWangming.h"
#include "divination/windows/Frm_SJcs.h"
#include "divination/windows/Frm_onther.h"
#include "tests/WidgetLookup.h"
#include "ui/Seams.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <utility>

namespace {

// Closes the modal window that `open` shows, noting its title; returns the title or "".
QString TitleOfModal(const std::function<void()>& open) {
    QString title;
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            title = w->windowTitle();
            w->close();
        }
    });
    open();
    return title;
}

// Runs `inspect` on the modal window that `open` shows, then closes it if it is still open.
void WithModal(const std::function<void()>& open, const std::function<void(QWidget*)>& inspect) {
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            inspect(w);
            if (w->isVisible()) {
                w->close();
            }
        }
    });
    open();
}

QPushButton* ButtonByCaption(QWidget* root, const QString& caption) {
    for (QPushButton* b : root->findChildren<QPushButton*>()) {
        if (b->text() == caption) {
            return b;
        }
    }
    return nullptr;
}

// Types each text into every editable combo box of the window as key presses, the box having
// the focus as when a user types (completion works only then); the boxes whose text then
// differs from what was typed, as "name: typed -> shown". `boxes` counts them.
QStringList TypeIntoEveryBox(QWidget* window, int& boxes) {
    QStringList changed;
    boxes = 0;
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) {
        return {QStringLiteral("the window does not become active")};
    }
    for (QComboBox* box : window->findChildren<QComboBox*>()) {
        if (!box->isEditable()) {
            continue;
        }
        ++boxes;
        box->setFocus();
        if (!box->hasFocus()) {
            changed << box->objectName() + QStringLiteral(": no focus");
        }
        for (const QString typed : {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2"),
                                    QStringLiteral("2024")}) {
            box->lineEdit()->clear();
            QTest::keyClicks(box, typed);
            if (box->currentText() != typed) {
                changed << box->objectName() + QStringLiteral(": ") + typed +
                               QStringLiteral(" -> ") + box->currentText();
            }
        }
    }
    return changed;
}

}  // namespace

class AlmanacCommandsTest : public QObject {
    Q_OBJECT

  private:
    kelvara::ui::SeamRecorder seams_;
    TFrmmain* main_ = nullptr;

  private slots:
    void initTestCase() {
        kelvara::ui::SetSeamRecorder(&seams_);
        seams_.today = QDate::currentDate();  // one date for the whole test, even at midnight
        kelvara::data::SetProgramDirectoryForTesting(KELVARA_OUTPUT_DIR);
        main_ = new TFrmmain;
        main_->show();
    }
    void cleanupTestCase() {
        delete main_;
        kelvara::data::SetProgramDirectoryForTesting("");
        kelvara::ui::SetSeamRecorder(nullptr);
    }

    void todayAndDateQueryOpenDailyAlmanacs() {
        QPushButton* today = nullptr;
        for (QPushButton* b : main_->findChildren<QPushButton*>()) {
            if (b->text() == QStringLiteral("本日吉日")) {
                today = b;
            }
        }
        QVERIFY(today);
        today->click();
        QPointer<TFormHuangdao> first = FormHuangdao;
        QVERIFY(first && first->isVisible());
        QCOMPARE(Find<QComboBox>(first, "SYear")->currentText(),
                 kelvara::ui::Today().toString("yyyy"));
        QVERIFY(Find<QLabel>(first, "Label1")
                    ->text()
                    .startsWith(kelvara::ui::Today().toString("yyyy-MM-dd")));

        main_->findChild<QComboBox*>("SYear")->setEditText("2024");
        main_->findChild<QComboBox*>("SMonth")->setEditText("1");
        main_->findChild<QComboBox*>("Sday")->setEditText("05");
        main_->findChild<QPushButton*>("RzButton58")->click();
        QVERIFY(FormHuangdao && FormHuangdao != first.data() && first->isVisible());
        QVERIFY(Find<QLabel>(FormHuangdao, "Label1")->text().startsWith("2024-1-05  "));
        QVERIFY(seams_.errors.isEmpty() && seams_.notices.isEmpty());
        FormHuangdao->close();
        first->close();

        // The menu item "黄道吉日" opens today's almanac too.
        for (QAction* top : main_->findChild<QMenuBar*>()->actions()) {
            if (top->text() == QStringLiteral("吉日(&D)")) {
                top->menu()->actions().first()->trigger();
            }
        }
        QVERIFY(FormHuangdao && FormHuangdao->isVisible());
        QCOMPARE(Find<QComboBox>(FormHuangdao, "Sday")->currentText(),
                 kelvara::ui::Today().toString("dd"));
        FormHuangdao->close();
    }

    // Enter in a box of the date query bar runs 查询; digits typed full-width by an input
    // method count as digits.
    void enterInTheDateQueryBar() {
        main_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main_));
        QPointer<TFormHuangdao> before = FormHuangdao;
        auto* year = main_->findChild<QComboBox*>("SYear");
        main_->findChild<QComboBox*>("SMonth")->setEditText(QStringLiteral("０２"));
        main_->findChild<QComboBox*>("Sday")->setEditText(QStringLiteral("06"));
        year->setFocus();
        year->lineEdit()->clear();
        // As an input method commits it.
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("２０２７"));
        QApplication::sendEvent(year->lineEdit(), &typed);
        QCOMPARE(year->currentText(), QStringLiteral("２０２７"));
        QTest::keyClick(year, Qt::Key_Return);
        QVERIFY(FormHuangdao && FormHuangdao != before.data());
        const QString overview = Find<QLabel>(FormHuangdao, "Label1")->text();
        QVERIFY2(overview.startsWith(QStringLiteral("2027-02-06  农历正月初一")),
                 qPrintable(overview));
        QVERIFY(seams_.errors.isEmpty() && seams_.notices.isEmpty());
        QCOMPARE(year->count(), 12);  // Enter added nothing to the list
        FormHuangdao->close();
    }

    void activityAndWeddingButtons() {
        auto* tab = main_->findChild<QWidget*>("TabSheet1");
        QVERIFY(tab);
        int activity = 0;
        for (QPushButton* b : tab->findChildren<QPushButton*>()) {
            const QString caption = b->text();
            const QString title = TitleOfModal([b] { b->click(); });
            if (caption == QStringLiteral("结婚吉日")) {
                QCOMPARE(title, QStringLiteral("结婚吉日 嫁娶吉日"));
            } else {
                QCOMPARE(title, caption);
                ++activity;
            }
        }
        QCOMPARE(activity, 53);
        QCOMPARE(FrmJiDay.data(), nullptr);
        QCOMPARE(FrmJihunDay.data(), nullptr);
    }

    // Every editable combo box of every window keeps what is typed: "1" is not completed to
    // "10" from the list.
    void typedTextStaysAsTyped_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("boxes");
        QTest::newRow("date query bar") << QString() << 3;
        QTest::newRow("daily almanac") << QStringLiteral("本日吉日") << 3;
        // Range, 宜/忌, and each person's year, month, day, hour and minute.
        QTest::newRow("activity day") << QStringLiteral("开市吉日") << 2 + 6 * 5;
        QTest::newRow("wedding day") << QStringLiteral("结婚吉日") << 2 + 2 * 5;
    }

    void typedTextStaysAsTyped() {
        QFETCH(QString, window);
        QFETCH(int, boxes);
        int found = -1;
        QStringList changed;
        if (window.isEmpty()) {
            changed = TypeIntoEveryBox(main_, found);
        } else if (window == QStringLiteral("本日吉日")) {
            ButtonByCaption(main_, window)->click();
            QPointer<TFormHuangdao> w = FormHuangdao;
            QVERIFY(w);
            changed = TypeIntoEveryBox(w, found);
            w->close();
        } else {
            WithModal([&] { ButtonByCaption(main_, window)->click(); },
                      [&](QWidget* w) { changed = TypeIntoEveryBox(w, found); });
        }
        QCOMPARE(found, boxes);
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QStringLiteral(", "))));
        QVERIFY(seams_.errors.isEmpty());
    }

    // Typed in the query bar as a user types it, 2024 / 1 / 3 opens the 3rd of January.
    void typedQueryOpensThatDay() {
        main_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main_));
        for (const auto& [name, typed] :
             {std::pair{"SYear", "2024"}, std::pair{"SMonth", "1"}, std::pair{"Sday", "3"}}) {
            auto* box = main_->findChild<QComboBox*>(name);
            box->setFocus();
            box->lineEdit()->clear();
            QTest::keyClicks(box, typed);
        }
        QTest::mouseClick(main_->findChild<QPushButton*>("RzButton58"), Qt::LeftButton);
        QPointer<TFormHuangdao> w = FormHuangdao;
        QVERIFY(w && w->isVisible());
        const QString heading = Find<QLabel>(w, "Label1")->text();
        QVERIFY2(heading.startsWith("2024-1-3  ") && heading.contains("冬月廿二"),
                 qPrintable(heading));
        QVERIFY(seams_.notices.isEmpty() && seams_.errors.isEmpty());
        w->close();
    }

    // Enter in a combo box of a day-selection window, its list closed, runs 测算 and leaves
    // the window open.
    void enterInAComboRunsTheSearch_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::newRow("activity, range") << QStringLiteral("开市吉日") << QStringLiteral("SYear");
        QTest::newRow("activity, 宜/忌") << QStringLiteral("开市吉日") << QStringLiteral("SMonth");
        QTest::newRow("activity, person 3's day")
            << QStringLiteral("开市吉日") << QStringLiteral("Day3");
        QTest::newRow("activity, person 6's minute")
            << QStringLiteral("开市吉日") << QStringLiteral("CBFen6");
        QTest::newRow("wedding, range") << QStringLiteral("结婚吉日") << QStringLiteral("SYear");
        QTest::newRow("wedding, wife's month")
            << QStringLiteral("结婚吉日") << QStringLiteral("Month2");
    }

    void enterInAComboRunsTheSearch() {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QString before = QStringLiteral("unset");
        QString after;
        bool open_after_enter = false;
        WithModal([&] { ButtonByCaption(main_, window)->click(); },
                  [&](QWidget* w) {
                      auto* memo = w->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
                      auto* combo = w->findChild<QComboBox*>(box);
                      if (memo == nullptr || combo == nullptr) {
                          return;
                      }
                      // Nobody's birthday is asked for: the search gives its text.
                      for (QCheckBox* person : w->findChildren<QCheckBox*>()) {
                          person->setChecked(false);
                      }
                      before = memo->toPlainText();
                      combo->setFocus();
                      QTest::keyClick(combo, Qt::Key_Return);
                      after = memo->toPlainText();
                      open_after_enter = w->isVisible();
                  });
        QCOMPARE(before, QString());
        QVERIFY2(after.contains("开市") || after.contains("嫁娶"), qPrintable(after));
        QVERIFY(open_after_enter);
        QVERIFY(seams_.notices.isEmpty() && seams_.errors.isEmpty());
    }

    // Escape closes every window but the main window, dialog or not, wherever the focus is.
    void escapeClosesEverySecondaryWindow_data() {
        QTest::addColumn<std::function<QWidget*()>>("make");
        const auto row = [](const char* name, std::function<QWidget*()> make) {
            QTest::newRow(name) << std::move(make);
        };
        row("perpetual calendar", [] { return new TFRM_Date; });
        row("number reading", [] { return new TFrm_SJcs; });
        row("QQ number reading", [] { return new TFrmQQhm; });
        row("mobile number reading", [] { return new TFrm_onther; });
        row("net name reading", [] { return new TFrmWangming; });
        row("daily almanac", [] { return new TFormHuangdao; });
        row("omen by hour", [] { return new TFormOnther; });
        row("activity day", [] { return new TFrmJiDay; });
        row("wedding day", [] { return new TFrmJihunDay; });
        row("anniversaries", [] { return new TFrmAnniversary; });
        row("calendar export", [] { return new TFrmExport; });
        row("customer service", [] { return new TFrm_servers; });
        row("about", [] { return new TAbout; });
        row("boy or girl table", [] { return new TFrm_NanNv; });
    }

    void escapeClosesEverySecondaryWindow() {
        QFETCH(std::function<QWidget*()>, make);
        QPointer<QWidget> w = make();
        w->show();
        QWidget* target = w->focusWidget() != nullptr ? w->focusWidget() : w.data();
        QTest::keyClick(target, Qt::Key_Escape);
        const bool closed = w && !w->isVisible();
        delete w.data();
        QVERIFY(closed);
        QVERIFY(seams_.errors.isEmpty());
    }

    void omenCommands() {
        const QStringList titles{"打喷嚏占卜吉凶", "面热测吉凶", "心惊测吉凶", "犬吠测吉凶",
                                 "眼跳测吉凶",     "耳热测吉凶", "耳鸣测吉凶"};
        const QStringList captions{"打喷嚏占卜", "面热测占卜", "心惊测占卜", "犬吠测占卜",
                                   "眼跳测占卜", "耳热测占卜", "耳鸣测占卜"};
        QMenu* menu = nullptr;
        for (QAction* top : main_->findChild<QMenuBar*>()->actions()) {
            if (top->text() == QStringLiteral("占卜(&B)")) {
                menu = top->menu();
            }
        }
        QVERIFY(menu);
        for (int page = 0; page < captions.size(); ++page) {
            QAction* item = nullptr;
            for (QAction* a : menu->actions()) {
                if (a->text() == captions[page]) {
                    item = a;
                }
            }
            QVERIFY2(item, qPrintable(captions[page]));
            item->trigger();
            QPointer<TFormOnther> w = FormOnther;
            QVERIFY(w && w->isVisible());
            QCOMPARE(w->windowTitle(), titles[page]);
            QCOMPARE(Find<QTabWidget>(w, "RzPageControl1")->currentIndex(), page);
            w->close();
        }
    }
};

QTEST_MAIN(AlmanacCommandsTest)
#include "almanac_commands_test.moc"
