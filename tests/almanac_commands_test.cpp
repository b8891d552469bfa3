// The main window's commands reach the almanac day windows: today's almanac, the date query
// bar, every activity button, the wedding button and the seven omen commands.
#include "almanac/windows/FormHuangdao.h"
#include "almanac/windows/FormOnther.h"
#include "almanac/windows/FrmJiDay.h"
#include "almanac/windows/FrmJihunDay.h"
#include "app/Unt_Main.h"
#include "data/ConnectionStrings.h"
#include "tests/WidgetLookup.h"
#include "ui/Seams.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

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
