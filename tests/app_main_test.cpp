// The main window, the information windows and start-up, driven offscreen through their
// controls. Message boxes, addresses and quit requests are recorded, never shown or performed.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "almanac/windows/FrmShengxiao.h"
#include "app/Application.h"
#include "app/BoyGirlTable.h"
#include "app/MakerInfo.h"
#include "app/ReminderSettingsWin.h"
#include "app/Uabout.h"
#include "app/Unt_Main.h"
#include "app/Unt_servers.h"
#include "calendar/windows/AnniversaryWin.h"
#include "calendar/windows/DateWin.h"
#include "calendar/windows/ExportWin.h"
#include "divination/windows/FrmQQhm.h"
#include "divination/windows/FrmWangming.h"
#include "divination/windows/Frm_SJcs.h"
#include "divination/windows/Frm_onther.h"
#include "tests/WidgetLookup.h"
#include "ui/Fonts.h"
#include "ui/Seams.h"
#include "ui/WindowPatterns.h"

namespace {

// Menus of the main window, left to right: title, then items as "caption|handler", or
// "caption|(tooltip)" for a greyed item, "-" for a separator, ">title" ... "<" around a submenu.
const std::vector<std::pair<QString, QStringList>> kMenus = {
    {QStringLiteral("系统(&S)"),
     {
         QStringLiteral("退出系统|dxBarButton5Click"),
     }},
    {QStringLiteral("吉日(&D)"),
     {
         QStringLiteral("黄道吉日|dxBarButton171Click"),
         QStringLiteral("吉日查询|dxBarButton55Click"),
         QStringLiteral("-"),
         QStringLiteral("开市吉日|RzButton1Click"),
         QStringLiteral("交易吉日|RzButton1Click"),
         QStringLiteral("嫁娶吉日|RzButton1Click"),
         QStringLiteral("入宅吉日|RzButton1Click"),
         QStringLiteral("入学吉日|RzButton1Click"),
         QStringLiteral("纳财吉日|RzButton1Click"),
         QStringLiteral("订盟吉日|RzButton1Click"),
         QStringLiteral("安门吉日|RzButton1Click"),
         QStringLiteral("出行吉日|RzButton1Click"),
         QStringLiteral("开光吉日|RzButton1Click"),
         QStringLiteral("求嗣吉日|RzButton1Click"),
         QStringLiteral("祈福吉日|RzButton1Click"),
         QStringLiteral("破土吉日|RzButton1Click"),
         QStringLiteral("祭祀吉日|RzButton1Click"),
         QStringLiteral("安葬吉日|RzButton1Click"),
     }},
    {QStringLiteral("日卜(&R)"),
     {
         QStringLiteral("占元旦日阴晴|(暂未提供)"),
         QStringLiteral("占元旦值十干|(暂未提供)"),
         QStringLiteral("占四季甲子日雨|(暂未提供)"),
         QStringLiteral("占立春 春分日|(暂未提供)"),
         QStringLiteral("占立夏 夏至日|(暂未提供)"),
         QStringLiteral("占立秋 秋分日|(暂未提供)"),
         QStringLiteral("占立冬 冬至日|(暂未提供)"),
         QStringLiteral("占雷鸣日|(暂未提供)"),
         QStringLiteral("占天|(暂未提供)"),
         QStringLiteral("占云|(暂未提供)"),
         QStringLiteral("占风|(暂未提供)"),
         QStringLiteral("占日|(暂未提供)"),
         QStringLiteral("占火|(暂未提供)"),
         QStringLiteral("占雾|(暂未提供)"),
         QStringLiteral("占雷电|(暂未提供)"),
         QStringLiteral("占鹊噪|(暂未提供)"),
         QStringLiteral("占彩虹|(暂未提供)"),
         QStringLiteral("占灯花|(暂未提供)"),
     }},
    {QStringLiteral("择日(&Z)"),
     {
         QStringLiteral("择日之法|(暂未提供)"),
         QStringLiteral("择日步骤方法|(暂未提供)"),
         QStringLiteral("正五行择日法|(暂未提供)"),
         QStringLiteral("二十八宿吉凶|(暂未提供)"),
         QStringLiteral("三元五腊圣诞日期|(暂未提供)"),
         QStringLiteral("六十甲子亡命安葬...|(暂未提供)"),
         QStringLiteral("董公择日法|(暂未提供)"),
         QStringLiteral("二十八宿值日占...|(暂未提供)"),
         QStringLiteral("金符经|(暂未提供)"),
         QStringLiteral(">风水择日"),
         QStringLiteral("风水择日口诀|(暂未提供)"),
         QStringLiteral("风水择日之入殓安葬的呼|(暂未提供)"),
         QStringLiteral("风水择日之逐日大殓吉时|(暂未提供)"),
         QStringLiteral("风水择日之若干五行|(暂未提供)"),
         QStringLiteral("论风水择日之贵人禄马|(暂未提供)"),
         QStringLiteral("论风水择日之补山相主|(暂未提供)"),
         QStringLiteral("风水择日之竖造论用|(暂未提供)"),
         QStringLiteral("风水择日之安葬论用|(暂未提供)"),
         QStringLiteral("<"),
         QStringLiteral("神像开光择日|(暂未提供)"),
         QStringLiteral("企业开张择日|(暂未提供)"),
         QStringLiteral("动土装修装饰择日|(暂未提供)"),
         QStringLiteral("入宅搬迁择日|(暂未提供)"),
         QStringLiteral("嫁娶择日之玉历碎金赋|(暂未提供)"),
         QStringLiteral("择日之嫁娶论用|(暂未提供)"),
         QStringLiteral("嫁娶择日要论|(暂未提供)"),
         QStringLiteral("安灶修厨之择日|(暂未提供)"),
         QStringLiteral("择日之论朱雀入宫|(暂未提供)"),
     }},
    {QStringLiteral("配对(&P)"),
     {
         QStringLiteral("星座配对|(暂未提供)"),
         QStringLiteral("生肖配对|dxBarButton27Click"),
         QStringLiteral("血型配对|(暂未提供)"),
     }},
    {QStringLiteral("解梦(&Q)"),
     {
         QStringLiteral("周公解析|(暂未提供)"),
         QStringLiteral("解梦全书|(暂未提供)"),
     }},
    {QStringLiteral("占卜(&B)"),
     {
         QStringLiteral("打喷嚏占卜|dxBarButton192Click"),
         QStringLiteral("面热测占卜|dxBarButton193Click"),
         QStringLiteral("心惊测占卜|dxBarButton196Click"),
         QStringLiteral("犬吠测占卜|dxBarButton198Click"),
         QStringLiteral("眼跳测占卜|dxBarButton200Click"),
         QStringLiteral("耳热测占卜|dxBarButton199Click"),
         QStringLiteral("耳鸣测占卜|dxBarButton197Click"),
     }},
    {QStringLiteral("工具(&G)"),
     {
         QStringLiteral("手机号码分析|dxBarButton19Click"),
         QStringLiteral("QQ号码分析|dxBarButton22Click"),
         QStringLiteral("更多数字分析|dxBarButton23Click"),
         QStringLiteral("网名分析|dxBarButton82Click"),
         QStringLiteral("-"),
         QStringLiteral("生男生女|dxBarButton39Click"),
         QStringLiteral("万年历法|dxBarButton43Click"),
         QStringLiteral("-"),
         QStringLiteral("纪念日|ActAnniversariesClick"),
         QStringLiteral("导出日历|ActExportCalendarClick"),
         QStringLiteral("八字|ActBaziClick"),
         QStringLiteral("提醒设置|ActReminderSettingsClick"),
     }},
    {QStringLiteral("服务(&F)"),
     {
         QStringLiteral("客户服务|dxBarButton53Click"),
         QStringLiteral("给我们发邮件|dxBarButton63Click"),
         QStringLiteral("与QQ对话|dxBarButton64Click"),
     }},
    {QStringLiteral("帮助(&H)"),
     {
         QStringLiteral("公司主页|dxBarButton44Click"),
         QStringLiteral("关于系统|dxBarButton45Click"),
         QStringLiteral("-"),
         QStringLiteral("软件升级|dxBarButton47Click"),
     }},
};

// Tab "吉日分类", row by row.
const QStringList kTab1 = {
    QStringLiteral("结婚吉日"), QStringLiteral("交易吉日"), QStringLiteral("开市吉日"),
    QStringLiteral("入宅吉日"), QStringLiteral("入学吉日"), QStringLiteral("纳财吉日"),
    QStringLiteral("订盟吉日"), QStringLiteral("安门吉日"), QStringLiteral("出行吉日"),
    QStringLiteral("开光吉日"), QStringLiteral("求嗣吉日"), QStringLiteral("祈福吉日"),
    QStringLiteral("破土吉日"), QStringLiteral("祭祀吉日"), QStringLiteral("安葬吉日"),
    QStringLiteral("求医吉日"), QStringLiteral("解除吉日"), QStringLiteral("破屋吉日"),
    QStringLiteral("塑绘吉日"), QStringLiteral("纳采吉日"), QStringLiteral("除服吉日"),
    QStringLiteral("成服吉日"), QStringLiteral("纳婿吉日"), QStringLiteral("入殓吉日"),
    QStringLiteral("立碑吉日"), QStringLiteral("出火吉日"), QStringLiteral("修造吉日"),
    QStringLiteral("动土吉日"), QStringLiteral("造桥吉日"), QStringLiteral("栽种吉日"),
    QStringLiteral("栽种吉日"), QStringLiteral("牧养吉日"), QStringLiteral("纳畜吉日"),
    QStringLiteral("移徙吉日"), QStringLiteral("盖屋吉日"), QStringLiteral("安床吉日"),
    QStringLiteral("起基吉日"), QStringLiteral("安香吉日"), QStringLiteral("挂匾吉日"),
    QStringLiteral("拆卸吉日"), QStringLiteral("置产吉日"), QStringLiteral("沐浴吉日"),
    QStringLiteral("捕捉吉日"), QStringLiteral("理发吉日"), QStringLiteral("修坟吉日"),
    QStringLiteral("问名吉日"), QStringLiteral("裁衣吉日"), QStringLiteral("作灶吉日"),
    QStringLiteral("安香吉日"), QStringLiteral("上梁吉日"), QStringLiteral("扫舍吉日"),
    QStringLiteral("习艺吉日"), QStringLiteral("结网吉日"), QStringLiteral("合帐吉日"),
};
// Tab "其他查询", row by row.
const QStringList kTab2 = {
    QStringLiteral("星座配对"),     QStringLiteral("生肖配对"),   QStringLiteral("血型配对"),
    QStringLiteral("周公解析"),     QStringLiteral("解梦全书"),   QStringLiteral("打喷嚏占卜"),
    QStringLiteral("面热测占卜"),   QStringLiteral("心惊测占卜"), QStringLiteral("犬吠测占卜"),
    QStringLiteral("眼跳测占卜"),   QStringLiteral("耳热测占卜"), QStringLiteral("耳鸣测占卜"),
    QStringLiteral("手机号码分析"), QStringLiteral("QQ号码分析"), QStringLiteral("更多数字分析"),
    QStringLiteral("网名分析"),     QStringLiteral("生男生女"),   QStringLiteral("万年历法"),
};

// Boy-or-girl table: age, then months 1 to 12.
const std::vector<std::pair<int, QString>> kBoyGirl = {
    {18, QStringLiteral("女男女男男男男男男男男男")},
    {19, QStringLiteral("男女男女女男男男男男女女")},
    {20, QStringLiteral("女男女男男男男男男女男男")},
    {21, QStringLiteral("男女女女女女女女女女女女")},
    {22, QStringLiteral("女男男女男女女男女女女女")},
    {23, QStringLiteral("男男女男男女男女男男男女")},
    {24, QStringLiteral("男女男男女男男女女女女女")},
    {25, QStringLiteral("女男男女女男女男男男男男")},
    {26, QStringLiteral("男女男女女男女男女女女女")},
    {27, QStringLiteral("女男女男女女男男男男女男")},
    {28, QStringLiteral("男女男女女女男男男男女女")},
    {29, QStringLiteral("女男女女男男男男男男男女")},
    {30, QStringLiteral("男女女女女女女女女女男男")},
    {31, QStringLiteral("男女男女女女女女女女女男")},
    {32, QStringLiteral("男女男女女女女女女女女男")},
    {33, QStringLiteral("女男女男女女女男女女女男")},
    {34, QStringLiteral("男女男女女女女女女女男男")},
    {35, QStringLiteral("男男女男女女女男女女男男")},
    {36, QStringLiteral("女男男女男女女女男男男男")},
    {37, QStringLiteral("男女男男女男女男女男女男")},
    {38, QStringLiteral("女男女男男女男女男女男女")},
    {39, QStringLiteral("男女男男男女女男女男女女")},
    {40, QStringLiteral("女男女男女男男女男女男女")},
    {41, QStringLiteral("男女男女男女男男女男女男")},
    {42, QStringLiteral("女男女男女男女男男女男女")},
    {43, QStringLiteral("男女男女男女男女男男男男")},
    {44, QStringLiteral("男男女男男男女男女男女女")},
    {45, QStringLiteral("女男男女女女男女男女男男")},
};

// The main window with the daily almanac opening replaced by a recorder.
class MainWindow : public TFrmmain {
  public:
    // Filled by OpenDayAlmanac in call order and never cleared; dateQuery and
    // eachQueryOpensAFurtherDay compare it, and an empty list means no day was opened.
    QStringList opened;  // "year|month|day" per opening

  protected:
    // Overrides the base window's day opening, so no almanac window ever appears. The three texts
    // are joined exactly as the base passes them. The expected "2024|1|5" for typed " 2024 ", "1"
    // and "5\t" shows the base trims blanks but adds no leading zeros.
    void OpenDayAlmanac(const QString& year, const QString& month, const QString& day) override {
        opened << year + QLatin1Char('|') + month + QLatin1Char('|') + day;
    }
};

// Searches every push button below root, at any depth, and returns the first whose text equals
// caption exactly. Returns nullptr when none matches, which oneInstanceWindows uses to tell a
// menu-only command from one that also has a tab or banner button.
QPushButton* ButtonByCaption(QWidget* root, const QString& caption) {
    for (QPushButton* button : root->findChildren<QPushButton*>()) {
        if (button->text() == caption) {
            return button;
        }
    }
    return nullptr;
}

// Looks only one level deep. It finds the top menu whose text matches, mnemonic included as in
// "服务(&F)", then that menu's direct items. Items inside a submenu are therefore never found.
// Returns nullptr when either caption is missing.
QAction* MenuItem(QMenuBar* bar, const QString& menu, const QString& caption) {
    for (QAction* top : bar->actions()) {
        if (top->text() == menu) {
            for (QAction* item : top->menu()->actions()) {
                if (item->text() == caption) {
                    return item;
                }
            }
        }
    }
    return nullptr;
}

// Menu contents in the notation of kMenus.
QStringList Describe(QMenu* menu) {
    // Builds the notation kMenus uses, so a single QCOMPARE checks a whole menu. Separators become
    // "-", and submenus recurse between ">title" and "<". Greyed items carry their tooltip in
    // parentheses, and enabled ones carry the handler name from the "onClick" property.
    QStringList items;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            items << QStringLiteral("-");
        } else if (action->menu() != nullptr) {
            items << QLatin1Char('>') + action->text();
            items << Describe(action->menu());
            items << QStringLiteral("<");
        } else if (!action->isEnabled()) {
            items << action->text() + QStringLiteral("|(") + action->toolTip() + QLatin1Char(')');
        } else {
            // The handler name is a dynamic property; an enabled item without it yields "caption|"
            // and fails the comparison with kMenus.
            items << action->text() + QLatin1Char('|') + action->property("onClick").toString();
        }
    }
    return items;
}

// Captions of a tab's grid, row by row.
QStringList GridCaptions(QWidget* page, int columns) {
    // The page's layout is taken to be a QGridLayout whose cells hold push buttons. An empty cell
    // adds an empty string rather than being skipped, so a gap shows as a mismatch instead of
    // shifting every later caption.
    auto* grid = qobject_cast<QGridLayout*>(page->layout());
    QStringList captions;
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < columns; ++column) {
            QLayoutItem* item = grid->itemAtPosition(row, column);
            captions << (item ? qobject_cast<QPushButton*>(item->widget())->text() : QString());
        }
    }
    return captions;
}

// Where the given characters start, counted in half-width cells (a Chinese character takes two).
QList<int> CellColumns(const QString& line, const QString& characters) {
    // Half-width cells let two lines be compared for column alignment regardless of font. In the
    // heading "年龄   1月", 年 and 龄 take 4 cells, the three spaces 3 and "1" one more, so the first 月
    // starts at cell 8.
    QList<int> columns;
    int cell = 0;
    for (QChar c : line) {
        if (characters.contains(c)) {
            columns << cell;
        }
        // Anything from U+0080 upward counts as two cells. Full-width Chinese characters are then
        // right, though other non-ASCII characters would be counted wide too.
        cell += c.unicode() < 0x80 ? 1 : 2;
    }
    return columns;
}

class ThrowingObject : public QObject {
  protected:
    // Throws out of every event it receives, including the user event that
    // escapedExceptionIsReportedNotFatal sends. The test then expects the message as a recorded
    // error rather than a terminated run.
    bool event(QEvent* /*event*/) override { throw std::runtime_error("整数转换失败"); }
};

}  // namespace

// Each test function gets a fresh MainWindow from init and loses it in cleanup. The recorder is
// installed before the window is built, so anything the constructor reports is captured too.
class AppShellTest : public QObject {
    Q_OBJECT

  private:
    // Receives notices, errors, opened addresses and quit requests in place of real dialogs and
    // actions. Tests set open_fails and today on it before acting, and read sequence, notices and
    // errors afterwards.
    kelvara::ui::SeamRecorder recorder_;
    // Owned by the test: created in init and deleted in cleanup, so every test function starts
    // from a window that has not been shown.
    MainWindow* window_ = nullptr;
    // The first menu bar found under window_ when it is created; every menu lookup in the tests
    // goes through it.
    QMenuBar* bar_ = nullptr;

    // Finds a descendant by type and object name, and ends the whole run with qFatal when it is
    // missing. Callers can then dereference the result without a check.
    template <class W>
    W* Child(const char* name) {
        W* child = window_->findChild<W*>(QString::fromLatin1(name));
        if (child == nullptr) {
            qFatal("no control %s", name);
        }
        return child;
    }

    // Writes into the edit fields of the three date boxes instead of choosing list items. Values
    // outside the lists, blanks, letters and full-width characters thus reach the query as they
    // are.
    void SetDate(const QString& y, const QString& m, const QString& d) {
        Child<QComboBox>("SYear")->setEditText(y);
        Child<QComboBox>("SMonth")->setEditText(m);
        Child<QComboBox>("Sday")->setEditText(d);
    }

  private slots:
    // Installs the recorder before the window is constructed, and clears what an earlier test
    // function left in it.
    void init() {
        kelvara::ui::SetSeamRecorder(&recorder_);
        recorder_.clear();
        window_ = new MainWindow;
        bar_ = window_->findChild<QMenuBar*>();
    }

    // Deletes the window before removing the recorder, so anything reported while the window is
    // destroyed still goes to the recorder.
    void cleanup() {
        delete window_;
        window_ = nullptr;
        kelvara::ui::SetSeamRecorder(nullptr);
    }

    void windowLayout() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        QCOMPARE(window_->windowTitle(), QStringLiteral("Kelvara"));
        // frameGeometry includes the window frame, so 800x600 is the outer size, not the client
        // area.
        QCOMPARE(window_->frameGeometry().size(), QSize(800, 600));
        QVERIFY(!(window_->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(window_->windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(bar_->height(), 22);
        QCOMPARE(Child<QWidget>("ImageBanner")->height(), 81);
        QCOMPARE(window_->statusBar()->height(), 20);
        auto* tabs = Child<QTabWidget>("RzPageControl1");
        QCOMPARE(tabs->width(), 186);
        QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("TabSheet1"));

        // Resizing: the left panel keeps its width, the banner its height and its controls
        // their places; the centre takes the rest.
        const QPoint query = Child<QWidget>("RzButton58")->pos();
        // The new size takes effect through posted events. QTRY_COMPARE waits until the banner
        // reaches 1000 wide, so the later checks read laid-out sizes.
        window_->resize(1000, 700);
        QTRY_COMPARE(Child<QWidget>("ImageBanner")->width(), 1000);
        QCOMPARE(tabs->width(), 186);
        QCOMPARE(Child<QWidget>("ImageBanner")->height(), 81);
        QCOMPARE(Child<QWidget>("RzButton58")->pos(), query);
        // 1000 − 186 = 814: the left tabs keep exactly 186 pixels and the centre takes all the
        // rest of the width.
        QCOMPARE(Child<QWidget>("TodayArea")->width(), 1000 - 186);

        const QString welcome = Child<QLabel>("RzStatusPane1")->text();
        QVERIFY(welcome.contains(kelvara::maker::Telephone()));
        QVERIFY(welcome.contains(kelvara::maker::QqNumber()));
    }

    // At its minimum size every caption of the window stays whole: no command button is
    // narrower or lower than its caption's glyphs, the banner's controls, the menus and the
    // welcome text all fit.
    void minimumSizeKeepsEveryTextReadable() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        // The minimum must not exceed the default 800x600, or the window could not open at its
        // usual size.
        const QSize minimum = window_->minimumSize();
        qInfo("minimum size %dx%d", minimum.width(), minimum.height());
        QVERIFY(minimum.width() <= 800 && minimum.height() <= 600);
        // Asking for 200x150, below any sensible minimum, makes the window clamp to its minimum
        // size; every measurement below is taken at that size.
        window_->resize(200, 150);
        QTRY_COMPARE(window_->size(), minimum);
        int checked = 0;
        // checked == 0 forces the first pass, and the loop ends when the index returns to 0.
        // Starting on tab 0, it visits tab 1 (18 buttons), then tab 0 (54), and stops there, so
        // each button is measured once.
        for (auto* tabs = Child<QTabWidget>("RzPageControl1");
             checked == 0 || tabs->currentIndex() > 0;) {
            tabs->setCurrentIndex((tabs->currentIndex() + 1) % tabs->count());
            // Lets the newly shown page lay out, so its buttons have their real sizes before they
            // are measured.
            QCoreApplication::processEvents();
            for (auto* button : tabs->currentWidget()->findChildren<QPushButton*>()) {
                const QFontMetrics metrics = button->fontMetrics();
                const QRect ink = metrics.tightBoundingRect(button->text());
                // Width must reach the caption's advance plus 2 pixels; height must reach the
                // caption's tight ink height plus 2 pixels.
                QVERIFY2(button->width() >= metrics.horizontalAdvance(button->text()) + 2 &&
                             button->height() >= ink.height() + 2,
                         qPrintable(button->text()));
                ++checked;
            }
        }
        // 54 buttons on the first tab and 18 on the second, the sizes of kTab1 and kTab2; a lower
        // count would mean some page was never visited.
        QCOMPARE(checked, 54 + 18);
        for (auto* control :
             Child<QWidget>("ImageBanner")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(Child<QWidget>("ImageBanner")->rect().contains(control->geometry()),
                     qPrintable(control->objectName()));
        }
        // A menu bar narrower than its size hint could not show all top menus, so at minimum size
        // it must have at least that width.
        QVERIFY(bar_->width() >= bar_->sizeHint().width());
        auto* welcome = Child<QLabel>("RzStatusPane1");
        QVERIFY(welcome->width() >= welcome->fontMetrics().horizontalAdvance(welcome->text()));
    }

    void menuBarMatchesTheCommandTable() {
        const QList<QAction*> tops = bar_->actions();
        // Counts are compared first, so a missing or extra menu fails clearly before the menus are
        // compared pairwise in order.
        QCOMPARE(tops.size(), static_cast<qsizetype>(kMenus.size()));
        for (std::size_t i = 0; i < kMenus.size(); ++i) {
            QAction* top = tops[static_cast<qsizetype>(i)];
            QCOMPARE(top->text(), kMenus[i].first);
            QCOMPARE(Describe(top->menu()), kMenus[i].second);
        }
    }

    void buttonTabsMatchTheCommandTable() {
        auto* tabs = Child<QTabWidget>("RzPageControl1");
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QStringLiteral("吉日分类"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("其他查询"));
        QCOMPARE(GridCaptions(Child<QWidget>("TabSheet1"), 3), kTab1);
        QCOMPARE(GridCaptions(Child<QWidget>("TabSheet2"), 2), kTab2);

        // "结婚吉日" is the wedding-day command, every other caption the activity-day one, the
        // duplicate captions included.
        int activity = 0;
        // Every button of the first tab is checked, so the two duplicated captions, 栽种吉日 and 安香吉日,
        // are each counted.
        for (QPushButton* button : Child<QWidget>("TabSheet1")->findChildren<QPushButton*>()) {
            const QString handler = button->property("onClick").toString();
            if (button->text() == QStringLiteral("结婚吉日")) {
                QCOMPARE(handler, QStringLiteral("RzButton3Click"));
            } else {
                QCOMPARE(handler, QStringLiteral("RzButton1Click"));
                ++activity;
            }
        }
        // 53 = the 54 captions of kTab1 minus the single 结婚吉日.
        QCOMPARE(activity, 53);

        // A button of the second tab runs the command of the menu item of the same caption.
        for (QPushButton* button : Child<QWidget>("TabSheet2")->findChildren<QPushButton*>()) {
            // Scans every QAction under the window. If several share a caption, the last one found
            // wins; a caption with no action leaves the handler empty.
            QString menu_handler;
            for (QAction* action : window_->findChildren<QAction*>()) {
                if (action->text() == button->text()) {
                    menu_handler = action->property("onClick").toString();
                }
            }
            QCOMPARE(button->property("onClick").toString(), menu_handler);
            // An empty handler means no menu item of that caption has one, and then the button
            // itself must be greyed.
            if (menu_handler.isEmpty()) {
                QVERIFY2(!button->isEnabled(), qPrintable(button->text()));
            }
        }
    }

    void addressesAndNotices_data() {
        QTest::addColumn<QString>("menu");  // empty: a banner button
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("sequence");
        // Set on the recorder, so opening the address is reported as failed and the notice with
        // the address follows.
        QTest::addColumn<bool>("open_fails");  // no browser or mail program on the desktop
        const QString home = QStringLiteral("open: ") + kelvara::maker::HomePage().toString();
        const QString mail = QStringLiteral("open: mailto:") + kelvara::maker::MailAddress();
        const QString chat = QStringLiteral("open: ") + kelvara::maker::ChatLink().toString();
        // The address, ready for copying, when it cannot be opened.
        const QString web_notice =
            QStringLiteral("notice: 无法打开浏览器。请复制下面的地址，在浏览器中打开：\n");
        // With a failing open, the sequence expects the attempt first and then a notice that ends
        // with the address to copy.
        QTest::newRow("home page (banner), no browser")
            << QString() << QStringLiteral("软件主页")
            << QStringList{home, web_notice + kelvara::maker::HomePage().toString()} << true;
        QTest::newRow("mail, no mail program")
            << QStringLiteral("服务(&F)") << QStringLiteral("给我们发邮件")
            << QStringList{mail, QStringLiteral(
                                     "notice: 无法打开邮件程序。请复制邮箱地址给我们写信：\n") +
                                     kelvara::maker::MailAddress()}
            << true;
        QTest::newRow("chat (banner), no browser")
            << QString() << QStringLiteral("QQ对话")
            << QStringList{chat, web_notice + kelvara::maker::ChatLink().toString()} << true;
        // The quit request is recorded before the home page is opened; the order is part of the
        // expectation.
        QTest::newRow("exit: quit first, then the home page")
            << QStringLiteral("系统(&S)") << QStringLiteral("退出系统")
            << QStringList{QStringLiteral("quit"), home} << false;
        QTest::newRow("home page (menu)")
            << QStringLiteral("帮助(&H)") << QStringLiteral("公司主页") << QStringList{home}
            << false;
        QTest::newRow("home page (banner)")
            << QString() << QStringLiteral("软件主页") << QStringList{home} << false;
        QTest::newRow("mail") << QStringLiteral("服务(&F)") << QStringLiteral("给我们发邮件")
                              << QStringList{mail} << false;
        QTest::newRow("chat (menu)") << QStringLiteral("服务(&F)") << QStringLiteral("与QQ对话")
                                     << QStringList{chat} << false;
        QTest::newRow("chat (banner)")
            << QString() << QStringLiteral("QQ对话") << QStringList{chat} << false;
        // No check is made, so none is claimed: the version and where new ones are published.
        QTest::newRow("update")
            << QStringLiteral("帮助(&H)") << QStringLiteral("软件升级")
            << QStringList{QStringLiteral("notice: 当前版本：") + kelvara::maker::Version() +
                           QStringLiteral("\n本软件不会自动检查更新，新版本发布在软件主页：\n") +
                           kelvara::maker::HomePage().toString()}
            << false;
    }

    // One row of the table above; open_fails is set on the recorder before the command runs.
    void addressesAndNotices() {
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        QFETCH(QStringList, sequence);
        QFETCH(bool, open_fails);
        recorder_.open_fails = open_fails;
        // An empty menu column selects the banner button of that caption instead of a menu item.
        if (menu.isEmpty()) {
            QPushButton* button = ButtonByCaption(window_, caption);
            QVERIFY(button);
            button->click();
        } else {
            QAction* item = MenuItem(bar_, menu, caption);
            QVERIFY(item);
            item->trigger();
        }
        // The whole sequence is compared, so an extra open, notice or quit fails the row, as does
        // any error.
        QCOMPARE(recorder_.sequence, sequence);
        QVERIFY(recorder_.errors.isEmpty());
    }

    // Qt's own texts are Chinese whatever the locale (the test runs under LANG=C.UTF-8): the
    // notice's button and an edit box's context menu. The notice's text can be selected for
    // copying.
    void qtTextsAreChinese() {
        // The check is only meaningful when the system locale is not Chinese, so that is asserted
        // first.
        QVERIFY2(QLocale::system().language() != QLocale::Chinese,
                 qPrintable(QLocale::system().name()));
        // With no recorder, ShowNotice shows a real message box. The zero-delay timer fires while
        // that box is modal, reads its OK caption and text flags, and clicks OK so ShowNotice
        // returns. If no message box is the active modal widget then, nothing is read and the
        // comparisons below fail.
        kelvara::ui::SetSeamRecorder(nullptr);
        QString button;
        Qt::TextInteractionFlags flags;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box != nullptr) {
                button = box->button(QMessageBox::Ok)->text();
                flags = box->textInteractionFlags();
                box->button(QMessageBox::Ok)->click();
            }
        });
        ShowNotice(QStringLiteral("https://example.invalid/"));
        kelvara::ui::SetSeamRecorder(&recorder_);
        QCOMPARE(button, QStringLiteral("确定"));
        QVERIFY(flags.testFlag(Qt::TextSelectableByMouse));

        QLineEdit edit;
        // createStandardContextMenu hands the menu to the caller; the unique_ptr deletes it when
        // the test function ends.
        const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList items;
        for (QAction* action : menu->actions()) {
            // "撤销(&U)\tCtrl+Z": the caption without its mnemonic and shortcut.
            items
                << action->text().section(QLatin1Char('\t'), 0, 0).section(QLatin1Char('('), 0, 0);
        }
        // Only these five captions are required; the menu may hold further items such as 删除 or 全选.
        for (const QString item :
             {QStringLiteral("撤销"), QStringLiteral("重做"), QStringLiteral("剪切"),
              QStringLiteral("复制"), QStringLiteral("粘贴")}) {
            QVERIFY2(items.contains(item), qPrintable(items.join(QLatin1Char(' '))));
        }
    }

    void chatLinkCarriesTheQqNumber() {
        const QUrl link = kelvara::maker::ChatLink();
        // The chat address must carry the QQ number in its Uin query item, and the mail link must
        // use the mailto scheme.
        QCOMPARE(QUrlQuery(link).queryItemValue(QStringLiteral("Uin")), kelvara::maker::QqNumber());
        QCOMPARE(kelvara::maker::MailLink().scheme(), QStringLiteral("mailto"));
    }

    void closingTheWindowOpensNothing() {
        window_->show();
        QVERIFY(window_->close());
        // Closing records only the quit request. The exit menu item, by contrast, also opens the
        // home page, as addressesAndNotices expects.
        QCOMPARE(recorder_.sequence, QStringList{QStringLiteral("quit")});
    }

    // No command is enabled and silent: each enabled item and button has a handler that opens a
    // window or says something; a command without content is greyed with the tooltip "暂未提供".
    void noCommandDoesNothing() {
        int greyed_items = 0;
        for (QAction* action : window_->findChildren<QAction*>()) {
            // Separators and submenu titles carry no handler and are skipped.
            if (action->isSeparator() || action->menu() != nullptr) {
                continue;
            }
            if (action->isEnabled()) {
                QVERIFY2(!action->property("onClick").toString().isEmpty(),
                         qPrintable(action->text()));
            } else {
                QCOMPARE(action->toolTip(), QStringLiteral("暂未提供"));
                ++greyed_items;
            }
        }
        int greyed_buttons = 0;
        for (QPushButton* button : window_->findChildren<QPushButton*>()) {
            if (button->isEnabled()) {
                QVERIFY2(!button->property("onClick").toString().isEmpty(),
                         qPrintable(button->text()));
            } else {
                QCOMPARE(button->toolTip(), QStringLiteral("暂未提供"));
                ++greyed_buttons;
            }
        }
        // 日卜 18, 择日 26, 星座配对, 血型配对, 周公解析, 解梦全书; the same four buttons.
        QCOMPARE(greyed_items, 18 + 26 + 4);
        // The four greyed buttons are the second tab's captions whose menu items are greyed as
        // well.
        QCOMPARE(greyed_buttons, 4);
        for (QMenu* menu : bar_->findChildren<QMenu*>()) {
            // A QMenu shows action tooltips only when this is switched on, so every menu must
            // switch it on for "暂未提供" to be seen.
            QVERIFY(menu->toolTipsVisible());
        }
    }

    // 吉日查询 and the activity items of 吉日(&D) open the activity-day window titled with the
    // activity; 生肖配对 (item and button) its own window.
    void menuCommandsOpenTheirWindows_data() {
        QTest::addColumn<QString>("menu");  // empty: a button of the second tab
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        // 吉日查询 opens the activity window titled 开市吉日, the first activity item of the 吉日 menu.
        QTest::newRow("吉日查询") << QStringLiteral("吉日(&D)") << QStringLiteral("吉日查询")
                                  << QStringLiteral("开市吉日");
        QTest::newRow("嫁娶吉日") << QStringLiteral("吉日(&D)") << QStringLiteral("嫁娶吉日")
                                  << QStringLiteral("嫁娶吉日");
        QTest::newRow("安葬吉日") << QStringLiteral("吉日(&D)") << QStringLiteral("安葬吉日")
                                  << QStringLiteral("安葬吉日");
        QTest::newRow("生肖配对 (menu)") << QStringLiteral("配对(&P)") << QStringLiteral("生肖配对")
                                         << QStringLiteral("生肖配对");
        QTest::newRow("生肖配对 (button)")
            << QString() << QStringLiteral("生肖配对") << QStringLiteral("生肖配对");
    }

    void menuCommandsOpenTheirWindows() {
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        QString shown;
        QString relation;
        // The callback runs while the command's window is shown modally, before trigger or click
        // returns, so shown and relation are filled when compared below.
        WhenModal([&](QWidget* w) {
            shown = w->windowTitle();
            // The zodiac window answers as its boxes change: 鼠 and 马 clash.
            if (auto* zodiac = qobject_cast<TFrmShengxiao*>(w)) {
                // Index 6 is 马, counting from 鼠 at 0. The first box keeps its starting value, and
                // the expected text begins with the 鼠 and 马 pair.
                w->findChild<QComboBox*>(QStringLiteral("SecondBox"))->setCurrentIndex(6);
                relation = zodiac->RelationText();
            }
        });
        if (menu.isEmpty()) {
            QPushButton* button = ButtonByCaption(window_, caption);
            QVERIFY(button);
            button->click();
        } else {
            QAction* item = MenuItem(bar_, menu, caption);
            QVERIFY(item);
            item->trigger();
        }
        // A command that opened nothing leaves shown empty and fails here.
        QCOMPARE(shown, title);
        if (title == QStringLiteral("生肖配对")) {
            QVERIFY2(relation.startsWith(QStringLiteral("鼠与马：\n相冲：")), qPrintable(relation));
        }
        QVERIFY(recorder_.errors.isEmpty());
    }

    void defaultDateOnShow() {
        // Month set to 07 before showing, with today in March. On show the month box keeps 07,
        // while year and day come from the recorder's date, giving 2031 and 04.
        Child<QComboBox>("SMonth")->setEditText(QStringLiteral("07"));
        const QDate today(2031, 3, 4);
        recorder_.today = today;
        window_->show();
        QCOMPARE(Child<QComboBox>("SYear")->currentText(), today.toString(QStringLiteral("yyyy")));
        QCOMPARE(Child<QComboBox>("SMonth")->currentText(), QStringLiteral("07"));
        QCOMPARE(Child<QComboBox>("Sday")->currentText(), today.toString(QStringLiteral("dd")));
        // The lists are suggestions: twelve years, twelve months, always 31 days.
        QCOMPARE(Child<QComboBox>("SYear")->count(), 12);
        // The year list runs 2019 to 2030 although today is 2031, so today's year need not be
        // among the suggestions.
        QCOMPARE(Child<QComboBox>("SYear")->itemText(0), QStringLiteral("2019"));
        QCOMPARE(Child<QComboBox>("SYear")->itemText(11), QStringLiteral("2030"));
        QCOMPARE(Child<QComboBox>("SMonth")->itemText(0), QStringLiteral("01"));
        QCOMPARE(Child<QComboBox>("Sday")->count(), 31);
        QVERIFY(Child<QComboBox>("Sday")->isEditable());
    }

    // Typed text confirmed with Enter stays typed text: the lists never grow.
    void typedDatesDoNotJoinTheLists() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        const struct {
            const char* name;
            const char* typed;
            int count;
        } boxes[] = {{"SYear", "2035", 12}, {"SMonth", "7", 12}, {"Sday", "5", 31}};
        for (const auto& box : boxes) {
            auto* combo = Child<QComboBox>(box.name);
            combo->setFocus();
            // Selecting all first makes the typed characters replace the shown text instead of
            // adding to it.
            combo->lineEdit()->selectAll();
            QTest::keyClicks(combo->lineEdit(), QString::fromLatin1(box.typed));
            // Return in an editable combo box adds the text as an item under Qt's default insert
            // policy. The unchanged count shows that no item is added here.
            QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
            QCOMPARE(combo->count(), box.count);
            QCOMPARE(combo->currentText(), QString::fromLatin1(box.typed));
        }
    }

    void dateQuery_data() {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("notice");  // empty: the day is opened
        QTest::addColumn<QString>("opened");
        const QString no_year = QStringLiteral("请选择年!");
        const QString no_month = QStringLiteral("请选择月!");
        const QString no_day = QStringLiteral("请选择日!");
        const QString invalid = QStringLiteral("请选择有效的日期!");
        struct Case {
            const char* name;
            const char* y;
            const char* m;
            const char* d;
            QString notice;
            const char* opened;
        };
        // Checks run year, month, day, then validity, and only the first failure is reported. All
        // three empty gives just 请选择年!. 2023 is not a leap year, so 02-29 is invalid, while the
        // same day in 2024 opens.
        const Case cases[] = {
            {"year empty", "", "01", "05", no_year, ""},
            {"all empty: only the first check", "", "", "", no_year, ""},
            {"year only blanks", " \t", "01", "05", no_year, ""},
            {"month blank", "2024", "  ", "05", no_month, ""},
            {"day empty", "2024", "01", "", no_day, ""},
            {"not a leap year", "2023", "02", "29", invalid, ""},
            {"leap day", "2024", "02", "29", QString(), "2024|02|29"},
            {"April 31", "2024", "04", "31", invalid, ""},
            {"letter in month", "2024", "0a", "05", invalid, ""},
            {"further dash in day", "2024", "01", "05-", invalid, ""},
            {"month 13", "2024", "13", "05", invalid, ""},
            {"day 0", "2024", "01", "0", invalid, ""},
            // An input method's full-width digits are read as digits.
            {"full-width digits", "2024", "\xef\xbc\x91\xef\xbc\x92", "05", QString(),
             "2024|12|05"},
            {"full-width letters", "2024", "\xef\xbc\xa1", "05", invalid, ""},
            {"blanks trimmed, texts passed as typed", " 2024 ", "1", "5\t", QString(), "2024|1|5"},
            {"year outside the list", "2035", "12", "31", QString(), "2035|12|31"},
        };
        // Every case runs under three locales, 16 cases times 3 giving 48 rows, so reading the
        // date must not depend on the locale.
        for (const char* locale : {"C", "en_US.UTF-8", "zh_CN.UTF-8"}) {
            for (const Case& c : cases) {
                QTest::addRow("%s, %s", locale, c.name)
                    << QByteArray(locale) << QString::fromUtf8(c.y) << QString::fromUtf8(c.m)
                    << QString::fromUtf8(c.d) << c.notice << QString::fromUtf8(c.opened);
            }
        }
    }

    void dateQuery() {
        QFETCH(QByteArray, locale);
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, day);
        QFETCH(QString, notice);
        QFETCH(QString, opened);
        const QByteArray lang = qgetenv("LANG");
        const QByteArray lc_all = qgetenv("LC_ALL");
        // The row's locale goes into LANG, LC_ALL and QLocale's default, its language part only,
        // so "en_US.UTF-8" becomes en_US.
        qputenv("LANG", locale);
        qputenv("LC_ALL", locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(locale).section(QLatin1Char('.'), 0, 0)));

        window_->show();
        SetDate(year, month, day);
        Child<QPushButton>("RzButton58")->click();

        // Restored right after the click and before any QCOMPARE, since a failing comparison
        // returns from the function and would leave the locale set for later rows.
        qputenv("LANG", lang);
        qputenv("LC_ALL", lc_all);
        QLocale::setDefault(QLocale::c());

        // At most one notice per query. In every row either a notice is given or a day is opened,
        // never both.
        QCOMPARE(recorder_.notices, notice.isEmpty() ? QStringList() : QStringList{notice});
        QCOMPARE(window_->opened, opened.isEmpty() ? QStringList() : QStringList{opened});
        // The texts stay as typed.
        QCOMPARE(Child<QComboBox>("SYear")->currentText(), year);
    }

    void eachQueryOpensAFurtherDay() {
        window_->show();
        SetDate(QStringLiteral("2024"), QStringLiteral("01"), QStringLiteral("05"));
        Child<QPushButton>("RzButton58")->click();
        Child<QPushButton>("RzButton58")->click();
        // The same date queried twice opens two days; a repeated query neither is refused nor
        // reuses the earlier opening.
        QCOMPARE(window_->opened.size(), 2);
    }

    void customerServiceTwiceLeavesOneFreshWindow() {
        // A QPointer turns null when its window is destroyed, which is how the test sees the first
        // instance go.
        QPointer<TFrm_servers> first;
        WhenModal([&](QWidget* shown) {
            first = qobject_cast<TFrm_servers*>(shown);
            QCOMPARE(shown->windowTitle(), QStringLiteral("客户服务"));
            QVERIFY(!(shown->windowFlags() & Qt::WindowMaximizeButtonHint));
            QVERIFY(!(shown->windowFlags() & Qt::WindowMinimizeButtonHint));
        });
        ButtonByCaption(window_, QStringLiteral("客户服务"))->click();
        QVERIFY(first);
        // After the modal run the global reference still holds the first window, now hidden rather
        // than deleted.
        QCOMPARE(Frm_servers.data(), first.data());
        QVERIFY(first->isHidden());  // kept, hidden, until the next use

        QPointer<TFrm_servers> second;
        WhenModal([&](QWidget* shown) { second = qobject_cast<TFrm_servers*>(shown); });
        MenuItem(bar_, QStringLiteral("服务(&F)"), QStringLiteral("客户服务"))->trigger();
        // The second command destroys the kept window before showing a new one, so exactly one
        // such window remains among the top-level widgets.
        QVERIFY(first.isNull());  // the hidden instance was destroyed
        QVERIFY(second);
        QCOMPARE(Frm_servers.data(), second.data());
        const QWidgetList windows = QApplication::topLevelWidgets();
        QCOMPARE(
            std::count_if(windows.begin(), windows.end(),
                          [](QWidget* w) { return qobject_cast<TFrm_servers*>(w) != nullptr; }),
            1);

        // Headings carry the maker's details.
        QVERIFY(second->findChild<QLabel*>(QStringLiteral("Heading2"))
                    ->text()
                    .endsWith(kelvara::maker::Telephone()));
    }

    // Each one-instance command shows its own window modally and records it in the window's
    // reference; the tab button and the menu item of the same caption open the same window.
    void oneInstanceWindows_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("caption");
        // A function rather than a pointer value, because the global reference must be read after
        // both commands have run.
        QTest::addColumn<std::function<QWidget*()>>("reference");
        const QString tools = QStringLiteral("工具(&G)");
        QTest::newRow("mobile number") << tools << QStringLiteral("手机号码分析")
                                       << std::function<QWidget*()>([] { return Frm_SJcs.data(); });
        QTest::newRow("QQ number") << tools << QStringLiteral("QQ号码分析")
                                   << std::function<QWidget*()>([] { return FrmQQhm.data(); });
        QTest::newRow("more numbers")
            << tools << QStringLiteral("更多数字分析")
            << std::function<QWidget*()>([] { return Frm_onther.data(); });
        QTest::newRow("net name") << tools << QStringLiteral("网名分析")
                                  << std::function<QWidget*()>([] { return FrmWangming.data(); });
        QTest::newRow("perpetual calendar")
            << tools << QStringLiteral("万年历法")
            << std::function<QWidget*()>([] { return FRM_Date.data(); });
        QTest::newRow("anniversaries")
            << tools << QStringLiteral("纪念日")
            << std::function<QWidget*()>([] { return FrmAnniversary.data(); });
        QTest::newRow("calendar export")
            << tools << QStringLiteral("导出日历")
            << std::function<QWidget*()>([] { return FrmExport.data(); });
        QTest::newRow("reminder settings")
            << tools << QStringLiteral("提醒设置")
            << std::function<QWidget*()>([] { return FrmReminderSettings.data(); });
        QTest::newRow("boy or girl") << tools << QStringLiteral("生男生女")
                                     << std::function<QWidget*()>([] { return Frm_NanNv.data(); });
        QTest::newRow("customer service")
            << QStringLiteral("服务(&F)") << QStringLiteral("客户服务")
            << std::function<QWidget*()>([] { return Frm_servers.data(); });
        QTest::newRow("about") << QStringLiteral("帮助(&H)") << QStringLiteral("关于系统")
                               << std::function<QWidget*()>([] { return About.data(); });
    }

    void oneInstanceWindows() {
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        QFETCH(std::function<QWidget*()>, reference);
        QList<QPointer<QWidget>> shown;
        int earlier_alive = 0;
        // Runs at each modal showing. It counts earlier windows still alive at that moment, so a
        // non-zero earlier_alive means a previous instance outlived the opening of the next.
        const auto record = [&](QWidget* window) {
            // When a window shows, the one opened before it is gone.
            for (const QPointer<QWidget>& earlier : shown) {
                earlier_alive += earlier.isNull() ? 0 : 1;
            }
            shown << window;
        };
        // One registration precedes each of the two commands.
        WhenModal(record);
        MenuItem(bar_, menu, caption)->trigger();
        WhenModal(record);
        // The second opening prefers a button of the same caption, so both paths reach the same
        // window; without such a button the menu item runs again.
        if (QPushButton* button = ButtonByCaption(window_, caption)) {
            button->click();
        } else {
            MenuItem(bar_, menu, caption)->trigger();
        }
        QCOMPARE(shown.size(), 2);
        QCOMPARE(earlier_alive, 0);
        // The reference holds the newest instance, or nothing if it freed itself on closing.
        QCOMPARE(reference(), shown[1].data());
        QVERIFY(recorder_.errors.isEmpty());
    }

    void aboutWindowMailLink() {
        WhenModal([&](QWidget* shown) {
            QCOMPARE(shown->windowTitle(), QStringLiteral("关于系统"));
            auto* mail = shown->findChild<QLabel*>(QStringLiteral("LabelMail"));
            QVERIFY(mail->text().contains(kelvara::maker::MailAddress()));
            // Emitting the signal with an arbitrary link text shows the handler ignores the link's
            // text; the mail address is opened either way, as the exact sequence below requires.
            emit mail->linkActivated(QStringLiteral("ignored"));
            QCOMPARE(shown->findChild<QLabel*>(QStringLiteral("LabelContact"))->text(),
                     QStringLiteral("联系人：") + kelvara::maker::ContactPerson());
        });
        MenuItem(bar_, QStringLiteral("帮助(&H)"), QStringLiteral("关于系统"))->trigger();
        QCOMPARE(recorder_.sequence,
                 QStringList{QStringLiteral("open: mailto:") + kelvara::maker::MailAddress()});
        // The reference still holds the window after it closed, so this window does not free
        // itself on closing.
        QVERIFY(About);
    }

    void boyGirlTableIsShownAfreshEachTime() {
        QString first_text;
        WhenModal([&](QWidget* shown) {
            QCOMPARE(shown->windowTitle(), QStringLiteral("生男生女"));
            auto* memo = shown->findChild<QTextEdit*>(QStringLiteral("RzMemo1"));
            first_text = memo->toPlainText();
            // Text typed into the first showing must not reach the second. The second showing's
            // text equals the first's, so the table is built afresh each time.
            memo->append(QStringLiteral("typed by the user"));
        });
        ButtonByCaption(window_, QStringLiteral("生男生女"))->click();

        const QStringList lines = first_text.split(QLatin1Char('\n'));
        // 29 lines: the heading plus one per age from 18 to 45, the 28 rows of kBoyGirl.
        QCOMPARE(lines.size(), 29);
        QCOMPARE(
            lines[0],
            QStringLiteral(
                "年龄   1月    2月   3月   4月   5月   6月   7月   8月   9月  10月   11月   12月"));
        for (std::size_t i = 0; i < kBoyGirl.size(); ++i) {
            const QStringList fields =
                lines[static_cast<qsizetype>(i) + 1].split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QCOMPARE(fields.size(), 13);
            QCOMPARE(fields[0].toInt(), kBoyGirl[i].first);
            QCOMPARE(fields.mid(1).join(QString()), kBoyGirl[i].second);
            // Each entry stands under the "月" of its month heading.
            QCOMPARE(CellColumns(lines[static_cast<qsizetype>(i) + 1], QStringLiteral("男女")),
                     CellColumns(lines[0], QStringLiteral("月")));
        }

        QString second_text;
        WhenModal([&](QWidget* shown) {
            second_text = shown->findChild<QTextEdit*>(QStringLiteral("RzMemo1"))->toPlainText();
        });
        MenuItem(bar_, QStringLiteral("工具(&G)"), QStringLiteral("生男生女"))->trigger();
        QCOMPARE(second_text, first_text);
    }

    void selfFreeingWindowsClearTheirReference() {
        QPointer<QDialog> newest;
        // Each call shows a new dialog and points the reference at the newest, here the second.
        QDialog* first = kelvara::ui::ShowNewWindow(newest);
        QDialog* second = kelvara::ui::ShowNewWindow(newest);
        QCOMPARE(newest.data(), second);
        QVERIFY(first->isVisible() && second->isVisible());
        second->close();
        // Runs pending deleteLater requests now. Only then is the closed dialog destroyed and its
        // QPointer cleared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(newest.isNull());
        // Only the newest window is held by the reference; closing it leaves the earlier one
        // untouched.
        QVERIFY(first->isVisible());  // windows opened earlier stay open
        first->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // With KELVARA_SCREENSHOT_DIR set, saves pictures of the main window and the information
    // windows there, for a look at the glyphs and the artwork (run under Xvfb with LANG=C.UTF-8).
    void screenshots() {
        const QString dir = qEnvironmentVariable("KELVARA_SCREENSHOT_DIR");
        if (dir.isEmpty()) {
            QSKIP("KELVARA_SCREENSHOT_DIR is not set");
        }
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        QVERIFY(window_->grab().save(dir + QStringLiteral("/main.png")));
        window_->resize(window_->minimumSize());
        QTRY_COMPARE(window_->size(), window_->minimumSize());
        QVERIFY(window_->grab().save(dir + QStringLiteral("/main-minimum.png")));
        // Each registration is made before its command, so the picture is taken while the modal
        // window is up. The exposure wait's result is ignored, and the grab is taken either way.
        const auto grab_modal = [&](const QString& file) {
            WhenModal([file](QWidget* shown) {
                (void)QTest::qWaitForWindowExposed(shown);
                shown->grab().save(file);
            });
        };
        grab_modal(dir + QStringLiteral("/servers.png"));
        MenuItem(bar_, QStringLiteral("服务(&F)"), QStringLiteral("客户服务"))->trigger();
        grab_modal(dir + QStringLiteral("/about.png"));
        MenuItem(bar_, QStringLiteral("帮助(&H)"), QStringLiteral("关于系统"))->trigger();
        grab_modal(dir + QStringLiteral("/nannv.png"));
        MenuItem(bar_, QStringLiteral("工具(&G)"), QStringLiteral("生男生女"))->trigger();
    }

    // The keyboard goes back to the main window when the window that had it closes, also
    // without a window manager to hand it on.
    void closedWindowHandsTheKeyboardOn() {
        // A plain QMainWindow and a bare top-level widget, so only the application's hand-over of
        // activation is exercised, not the program's windows.
        QMainWindow main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &main);
        QWidget other(nullptr, Qt::Window);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        other.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &other);
        other.close();
        // Waits because activation changes arrive through events after the close returns.
        QTRY_COMPARE(QApplication::activeWindow(), &main);
    }

    void escapedExceptionIsReportedNotFatal() {
        ThrowingObject target;
        QEvent event(QEvent::User);
        // sendEvent delivers at once through the application object. The exception thrown in the
        // handler must come back as exactly one recorded error carrying its message.
        QCoreApplication::sendEvent(&target, &event);
        QCOMPARE(recorder_.errors, QStringList{QStringLiteral("整数转换失败")});
    }
};

int main(int argc, char** argv) {
    // The application object is built before any widget, as Qt requires, and fonts are installed
    // before qExec. Every test's windows are therefore built and measured with them.
    KelvaraApplication app(argc, argv);
    kelvara::ui::InstallFonts();
    AppShellTest test;
    // argc and argv are passed on, so test function names and QTest options on the command line
    // select and control the run.
    return QTest::qExec(&test, argc, argv);
}

#include "app_main_test.moc"
