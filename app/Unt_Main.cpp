#include "app/Unt_Main.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QShowEvent>
#include <QStatusBar>
#include <QStringList>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <string>
#include <vector>

#include "almanac/windows/BaziWin.h"
#include "almanac/windows/FrmShengxiao.h"
#include "almanac/windows/huangdao.h"
#include "app/BoyGirlTable.h"
#include "app/MakerInfo.h"
#include "app/ReminderSettingsWin.h"
#include "app/Reminders.h"
#include "app/TodayPanel.h"
#include "app/Uabout.h"
#include "app/Unt_servers.h"
#include "calendar/windows/AnniversaryWin.h"
#include "calendar/windows/DateWin.h"
#include "calendar/windows/ExportWin.h"
#include "divination/windows/FrmQQhm.h"
#include "divination/windows/FrmWangming.h"
#include "divination/windows/Frm_SJcs.h"
#include "divination/windows/Frm_onther.h"
#include "text/DateText.h"
#include "ui/Fonts.h"
#include "ui/Holidays.h"
#include "ui/Seams.h"
#include "ui/Text.h"
#include "ui/WindowPatterns.h"
#include "ui_Unt_Main.h"

QPointer<TFrmmain> Frmmain;

const QString kUnavailable = QStringLiteral("暂未提供");

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {}

QSize ElidedLabel::minimumSizeHint() const {
    return {fontMetrics().horizontalAdvance(QStringLiteral("近期纪念日：…")) + 2 * margin(),
            QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, static_cast<int>(alignment()), palette(), isEnabled(),
                          shown, foregroundRole());
}

QSize ReadableButtonSize(const QAbstractButton& button) {
    const QRect ink = button.fontMetrics().tightBoundingRect(button.text());
    // Across, a one-pixel border and a pixel of space on each side; up and down, the glyphs fill
    // the space inside the border (the layout gives the 54 buttons of the first page little
    // height: 14 pixels each at 800 x 600).
    return {button.fontMetrics().horizontalAdvance(button.text()) + 4, ink.height() + 2};
}

void InitKelvaraArt();

TFrmmain::TFrmmain(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::TFrmmain>()) {
    InitKelvaraArt();
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/art/kelvara.png")));
    // 22 pixels high over a background picture; the CJK font's line height needs slim items.
    ui->dxBarManager1Bar1->setFixedHeight(22);
    ui->dxBarManager1Bar1->setStyleSheet(QStringLiteral(
        "QMenuBar { border-image: url(:/art/menubar.png) 0 0 0 0 stretch stretch; }"
        "QMenuBar::item { padding: 1px 7px; margin: 0; background: transparent; color: #fdf0c8; }"
        "QMenuBar::item:selected, QMenuBar::item:pressed { background: rgba(255, 220, 130, 90); "
        "}"));
    ui->RzStatusBar1->setFixedHeight(20);
    ui->RzStatusBar1->setSizeGripEnabled(false);

    const QFont bold_green = kelvara::ui::MakeFont(kelvara::ui::Face::Song, 12, true);
    // Green on a light face in any theme: text and background are set together.
    QPalette green = palette();
    green.setColor(QPalette::ButtonText, QColor(0x0a, 0x6b, 0x1a));
    green.setColor(QPalette::Button, QColor(0xfa, 0xf8, 0xee));
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(ui->RzButton57),
                                    static_cast<QAbstractButton*>(ui->RzButton55),
                                    static_cast<QAbstractButton*>(ui->RzButton56),
                                    static_cast<QAbstractButton*>(ui->RzButton77)}) {
        button->setFont(bold_green);
        button->setPalette(green);
    }

    // Light captions on the red banner; its combo boxes and buttons keep their own colours.
    QPalette banner = ui->ImageBanner->palette();
    banner.setColor(QPalette::WindowText, QColor(0xfd, 0xf0, 0xc8));
    ui->ImageBanner->setPalette(banner);

    auto* pane = new QLabel(this);
    pane->setObjectName(QStringLiteral("RzStatusPane1"));
    pane->setText(QStringLiteral("欢迎使用%1！出品：%2    服务电话：%3    QQ：%4")
                      .arg(kelvara::maker::ProductName(), kelvara::maker::MakerName(),
                           kelvara::maker::Telephone(), kelvara::maker::QqNumber()));
    ui->RzStatusBar1->addWidget(pane, 1);

    ShowComingAnniversaries();
    // A day chosen in the perpetual calendar opens in the daily almanac.
    kelvara::calendar::SetDayOpener([](DateCn::Date date) {
        OpenHuangdaoWindow(
            QString::number(static_cast<int>(date.year())),
            QStringLiteral("%1").arg(unsigned{date.month()}, 2, 10, QLatin1Char('0')),
            QStringLiteral("%1").arg(unsigned{date.day()}, 2, 10, QLatin1Char('0')));
    });
    connect(&kelvara::calendar::Anniversaries(), &kelvara::calendar::AnniversaryNotifier::Changed,
            this, [this] {
                kelvara::ui::Guarded([this] {
                    ShowComingAnniversaries();
                    ui->TodayArea->Refresh();
                });
            });
    // The today panel opens today's almanac and, at midnight, sends the new day's reminders.
    connect(ui->TodayArea, &TodayPanel::activated, this,
            [this] { kelvara::ui::Guarded([this] { RzButton57Click(ui->TodayArea); }); });
    connect(ui->TodayArea, &TodayPanel::dayChanged, this, [this] { SendReminders(); });

    ui->RzPageControl1->setCurrentIndex(0);
    kelvara::ui::KeepTypedText(this);
    for (QComboBox* box : {ui->SYear, ui->SMonth, ui->Sday}) {
        box->installEventFilter(this);
    }
    BindHandlers();
    SetReadableMinimumSize();
    resize(800, 600);
}

// Each command button is given a minimum size that holds its caption's glyphs inside its
// one-pixel border; the banner, the menu bar and the status bar are as wide as their controls,
// menus and text. The layouts add these up into the window's minimum size, so that it can be
// shrunk only as far as every caption stays readable.
void TFrmmain::SetReadableMinimumSize() {
    for (auto* page : {ui->TabSheet1, ui->TabSheet2}) {
        for (auto* button : page->findChildren<QAbstractButton*>()) {
            button->setMinimumSize(ReadableButtonSize(*button));
        }
    }
    int banner = 0;
    for (const auto* control :
         ui->ImageBanner->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        banner = std::max(banner, control->geometry().right() + 1);
    }
    // The same margin on the right as the query button's distance from the last caption.
    ui->ImageBanner->setMinimumWidth(banner + 8);
    ui->dxBarManager1Bar1->setMinimumWidth(ui->dxBarManager1Bar1->sizeHint().width());
}

TFrmmain::~TFrmmain() = default;

// Which handler each control of the form runs; a menu item and a button of the same caption
// share one. Controls and handlers are named as members, so a misspelt name does not compile.
// Each control also carries its handler's name in the property "onClick", for readers of the
// command table.
void TFrmmain::BindHandlers() {
    const auto bind = [this](const char* name, Handler handler,
                             std::initializer_list<QObject*> controls) {
        for (QObject* control : controls) {
            control->setProperty("onClick", QString::fromLatin1(name));
            const auto run = [this, control, handler] {
                kelvara::ui::Guarded([&] { (this->*handler)(control); });
            };
            if (auto* action = qobject_cast<QAction*>(control)) {
                connect(action, &QAction::triggered, this, run);
            } else {
                connect(qobject_cast<QAbstractButton*>(control), &QAbstractButton::clicked, this,
                        run);
            }
        }
    };
#define KELVARA_BIND(handler, ...) bind(#handler, &TFrmmain::handler, {__VA_ARGS__})
    KELVARA_BIND(RzButton58Click, ui->RzButton58);
    KELVARA_BIND(RzButton57Click, ui->RzButton57);
    KELVARA_BIND(dxBarButton53Click, ui->RzButton55, ui->dxBarButton53);
    KELVARA_BIND(dxBarButton44Click, ui->RzButton56, ui->dxBarButton44);
    KELVARA_BIND(dxBarButton64Click, ui->RzButton77, ui->dxBarButton64);
    KELVARA_BIND(RzButton3Click, ui->RzButton3);
    KELVARA_BIND(RzButton1Click, ui->RzButton1, ui->RzButton2, ui->RzButton4, ui->RzButton5,
                 ui->RzButton6, ui->RzButton7, ui->RzButton8, ui->RzButton9, ui->RzButton10,
                 ui->RzButton11, ui->RzButton12, ui->RzButton13, ui->RzButton14, ui->RzButton15,
                 ui->RzButton16, ui->RzButton17, ui->RzButton18, ui->RzButton19, ui->RzButton20,
                 ui->RzButton21, ui->RzButton22, ui->RzButton23, ui->RzButton24, ui->RzButton25,
                 ui->RzButton26, ui->RzButton27, ui->RzButton28, ui->RzButton29, ui->RzButton30,
                 ui->RzButton31, ui->RzButton32, ui->RzButton33, ui->RzButton34, ui->RzButton35,
                 ui->RzButton36, ui->RzButton37, ui->RzButton38, ui->RzButton39, ui->RzButton40,
                 ui->RzButton41, ui->RzButton42, ui->RzButton43, ui->RzButton44, ui->RzButton45,
                 ui->RzButton46, ui->RzButton47, ui->RzButton48, ui->RzButton49, ui->RzButton50,
                 ui->RzButton51, ui->RzButton52, ui->RzButton53, ui->RzButton54);
    KELVARA_BIND(dxBarButton27Click, ui->RzButton60, ui->dxBarButton161);
    KELVARA_BIND(dxBarButton192Click, ui->RzButton64, ui->dxBarButton192);
    KELVARA_BIND(dxBarButton193Click, ui->RzButton65, ui->dxBarButton193);
    KELVARA_BIND(dxBarButton196Click, ui->RzButton66, ui->dxBarButton196);
    KELVARA_BIND(dxBarButton198Click, ui->RzButton67, ui->dxBarButton198);
    KELVARA_BIND(dxBarButton200Click, ui->RzButton68, ui->dxBarButton200);
    KELVARA_BIND(dxBarButton199Click, ui->RzButton69, ui->dxBarButton199);
    KELVARA_BIND(dxBarButton197Click, ui->RzButton70, ui->dxBarButton197);
    KELVARA_BIND(dxBarButton19Click, ui->RzButton71, ui->dxBarButton19);
    KELVARA_BIND(dxBarButton22Click, ui->RzButton72, ui->dxBarButton22);
    KELVARA_BIND(dxBarButton23Click, ui->RzButton73, ui->dxBarButton23);
    KELVARA_BIND(dxBarButton82Click, ui->RzButton74, ui->dxBarButton82);
    KELVARA_BIND(dxBarButton39Click, ui->RzButton75, ui->dxBarButton39);
    KELVARA_BIND(dxBarButton43Click, ui->RzButton76, ui->dxBarButton43);
    KELVARA_BIND(ActAnniversariesClick, ui->ActAnniversaries);
    KELVARA_BIND(ActExportCalendarClick, ui->ActExportCalendar);
    KELVARA_BIND(ActBaziClick, ui->ActBazi);
    KELVARA_BIND(ActReminderSettingsClick, ui->ActReminderSettings);
    KELVARA_BIND(dxBarButton5Click, ui->dxBarButton5);
    KELVARA_BIND(dxBarButton171Click, ui->dxBarButton171);
    KELVARA_BIND(dxBarButton55Click, ui->dxBarButton100);
    // The activity items of the menu open the activity-day window as the tab's buttons do.
    KELVARA_BIND(RzButton1Click, ui->dxBarButton101, ui->dxBarButton102, ui->dxBarButton103,
                 ui->dxBarButton104, ui->dxBarButton105, ui->dxBarButton106, ui->dxBarButton107,
                 ui->dxBarButton108, ui->dxBarButton109, ui->dxBarButton110, ui->dxBarButton111,
                 ui->dxBarButton112, ui->dxBarButton113, ui->dxBarButton114, ui->dxBarButton115);
    KELVARA_BIND(dxBarButton63Click, ui->dxBarButton63);
    KELVARA_BIND(dxBarButton45Click, ui->dxBarButton45);
    KELVARA_BIND(dxBarButton47Click, ui->dxBarButton47);
#undef KELVARA_BIND

    // Commands whose content the program does not have: shown greyed with a tooltip, never
    // enabled and silent. The menus show their items' tooltips.
    std::vector<QObject*> unavailable = {ui->RzButton59,     ui->dxBarButton160, ui->RzButton61,
                                         ui->dxBarButton162, ui->RzButton62,     ui->RzButton63,
                                         ui->dxBarButton163, ui->dxBarButton164};
    for (QMenu* menu : {ui->dxBarSubItem3, ui->dxBarSubItem4, ui->dxBarSubItem5}) {
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && action->menu() == nullptr) {
                unavailable.push_back(action);
            }
        }
    }
    for (QObject* control : unavailable) {
        if (auto* action = qobject_cast<QAction*>(control)) {
            action->setEnabled(false);
            action->setToolTip(kUnavailable);
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            button->setEnabled(false);
            button->setToolTip(kUnavailable);
        }
    }
    for (QMenu* menu : ui->dxBarManager1Bar1->findChildren<QMenu*>()) {
        menu->setToolTipsVisible(true);
    }
}

void TFrmmain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    if (!sized_) {
        // The outer size, frame included, is 800 x 600.
        sized_ = true;
        const QSize frame = frameGeometry().size() - geometry().size();
        resize(QSize(800, 600) - frame);
        kelvara::ui::CentreOnScreen(this);
    }
    kelvara::ui::Guarded([this] { FormShow(this); });
}

// What is wrong with the holiday data is told once the window is on the screen, and today's
// holiday status and reminders follow it: none of them holds up the first paint.
bool TFrmmain::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        QTimer::singleShot(0, this, [this] {
            kelvara::ui::Guarded(
                [this] { ui->TodayArea->SetHolidays(kelvara::ui::LoadHolidays()); });
            SendReminders();
        });
    }
    return handled;
}

void TFrmmain::closeEvent(QCloseEvent* event) {
    bool can_close = true;
    kelvara::ui::Guarded([&] { FormCloseQuery(this, can_close); });
    if (can_close) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool TFrmmain::eventFilter(QObject* watched, QEvent* event) {
    if (kelvara::ui::IsEnterInClosedComboBox(watched, event)) {
        ui->RzButton58->click();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFrmmain::FormShow(QObject* /*Sender*/) {
    const QDate today = kelvara::ui::Today();
    SetDefaultDate(ui->SYear, today.toString(QStringLiteral("yyyy")));
    SetDefaultDate(ui->SMonth, today.toString(QStringLiteral("MM")));
    SetDefaultDate(ui->Sday, today.toString(QStringLiteral("dd")));
}

void TFrmmain::SetDefaultDate(QComboBox* box, const QString& text) {
    if (kelvara::ui::Trimmed(box->currentText()).isEmpty()) {
        box->setEditText(text);
    }
}

void TFrmmain::FormCloseQuery(QObject* /*Sender*/, bool& /*CanClose*/) {
    kelvara::ui::RequestQuit();
}

void TFrmmain::RzButton58Click(QObject* /*Sender*/) {
    const kelvara::text::DateQuery query = kelvara::text::CheckDateQuery(
        ui->SYear->currentText().toStdString(), ui->SMonth->currentText().toStdString(),
        ui->Sday->currentText().toStdString());
    if (!query.notice.empty()) {
        ShowNotice(QString::fromStdString(query.notice));
        return;
    }
    OpenDayAlmanac(QString::fromStdString(query.year), QString::fromStdString(query.month),
                   QString::fromStdString(query.day));
}

void TFrmmain::OpenDayAlmanac(const QString& year, const QString& month, const QString& day) {
    OpenHuangdaoWindow(year, month, day);
}

void TFrmmain::dxBarButton5Click(QObject* /*Sender*/) {
    kelvara::ui::RequestQuit();
    kelvara::ui::OpenAddress(kelvara::maker::HomePage());
}

void TFrmmain::RzButton57Click(QObject* /*Sender*/) {
    OpenHuangdaoWindow();
}

void TFrmmain::dxBarButton171Click(QObject* Sender) {
    RzButton57Click(Sender);
}

void TFrmmain::RzButton1Click(QObject* Sender) {
    // The window is titled with the caption of the pressed button.
    if (const auto* button = qobject_cast<QAbstractButton*>(Sender)) {
        OpenJiDayWindow(button->text());
    } else if (const auto* action = qobject_cast<QAction*>(Sender)) {
        OpenJiDayWindow(action->text());
    }
}

void TFrmmain::RzButton3Click(QObject* /*Sender*/) {
    OpenJihunDayWindow();
}

void TFrmmain::dxBarButton192Click(QObject* /*Sender*/) {
    OpenOntherWindow(QStringLiteral("打喷嚏占卜吉凶"), 0);
}
void TFrmmain::dxBarButton193Click(QObject* /*Sender*/) {
    OpenOntherWindow(QStringLiteral("面热测吉凶"), 1);
}
void TFrmmain::dxBarButton196Click(QObject* /*Sender*/) {
    OpenOntherWindow(QStringLiteral("心惊测吉凶"), 2);
}
void TFrmmain::dxBarButton198Click(QObject* /*Sender*/) {
    OpenOntherWindow(QStringLiteral("犬吠测吉凶"), 3);
}
void TFrmmain::dxBarButton200Click(QObject* /*Sender*/) {
    OpenOntherWindow(QStringLiteral("眼跳测吉凶"), 4);
}
void TFrmmain::dxBarButton199Click(QObject* /*Sender*/) {
    OpenOntherWindow(QStringLiteral("耳热测吉凶"), 5);
}
void TFrmmain::dxBarButton197Click(QObject* /*Sender*/) {
    OpenOntherWindow(QStringLiteral("耳鸣测吉凶"), 6);
}

void TFrmmain::dxBarButton19Click(QObject* /*Sender*/) {
    kelvara::ui::ShowOneInstanceModal(Frm_SJcs);
}
void TFrmmain::dxBarButton22Click(QObject* /*Sender*/) {
    kelvara::ui::ShowOneInstanceModal(FrmQQhm);
}
void TFrmmain::dxBarButton23Click(QObject* /*Sender*/) {
    kelvara::ui::ShowOneInstanceModal(Frm_onther);
}
void TFrmmain::dxBarButton82Click(QObject* /*Sender*/) {
    kelvara::ui::ShowOneInstanceModal(FrmWangming);
}
void TFrmmain::dxBarButton43Click(QObject* /*Sender*/) {
    kelvara::ui::ShowOneInstanceModal(FRM_Date);
}

void TFrmmain::ActAnniversariesClick(QObject* /*Sender*/) {
    kelvara::calendar::OpenAnniversaryWindow();
    ui->TodayArea->Refresh();  // the coming anniversaries as changed there
}

void TFrmmain::ActExportCalendarClick(QObject* /*Sender*/) {
    kelvara::ui::ShowOneInstanceModal(FrmExport);
}

void TFrmmain::ActBaziClick(QObject* /*Sender*/) {
    kelvara::ui::ShowOneInstanceModal(FrmBazi);
}

void TFrmmain::ActReminderSettingsClick(QObject* /*Sender*/) {
    kelvara::ui::ShowOneInstanceModal(FrmReminderSettings);
}

void TFrmmain::SendReminders() {
    try {
        const kelvara::app::RemindResult result =
            kelvara::app::SendDueReminders(kelvara::ui::Today());
        for (const QString& error : result.errors) {
            qWarning("kelvara: %s", qPrintable(error));
        }
    } catch (const std::exception& e) {
        qWarning("kelvara: %s", e.what());
    }
}

void TFrmmain::ShowComingAnniversaries() {
    const DateCn::Date today = kelvara::ui::CalendarToday();
    const std::vector<DateCn::Anniversary> entries = kelvara::calendar::LoadAnniversaries();
    const std::vector<DateCn::DatedEntry> coming = DateCn::ComingAnniversaries(entries, today, 7);
    QStringList items;
    for (const DateCn::DatedEntry& d : coming) {
        const auto days = (std::chrono::sys_days{d.date} - std::chrono::sys_days{today}).count();
        const QString when = days == 0   ? QStringLiteral("今天")
                             : days == 1 ? QStringLiteral("明天")
                                         : QStringLiteral("%1月%2日")
                                               .arg(static_cast<unsigned>(d.date.month()))
                                               .arg(static_cast<unsigned>(d.date.day()));
        items << when + QLatin1Char(' ') + QString::fromStdString(d.entry->name);
    }
    if (anniversary_pane_ == nullptr) {
        if (items.isEmpty()) {
            return;
        }
        anniversary_pane_ = new ElidedLabel(this);
        anniversary_pane_->setObjectName(QStringLiteral("AnniversaryPane"));
        ui->RzStatusBar1->addPermanentWidget(anniversary_pane_);
    }
    const QString text = QStringLiteral("近期纪念日：") + items.join(QStringLiteral("，"));
    anniversary_pane_->setText(items.isEmpty() ? QString() : text);
    anniversary_pane_->setToolTip(items.isEmpty() ? QString() : text);
    anniversary_pane_->setVisible(!items.isEmpty());
}

void TFrmmain::dxBarButton39Click(QObject* /*Sender*/) {
    kelvara::ui::ShowOneInstanceModal(Frm_NanNv);
}

void TFrmmain::dxBarButton53Click(QObject* /*Sender*/) {
    kelvara::ui::ShowOneInstanceModal(Frm_servers);
}

void TFrmmain::dxBarButton45Click(QObject* /*Sender*/) {
    kelvara::ui::ShowOneInstanceModal(About);
}

void TFrmmain::dxBarButton44Click(QObject* /*Sender*/) {
    kelvara::ui::OpenAddress(kelvara::maker::HomePage());
}

void TFrmmain::dxBarButton63Click(QObject* /*Sender*/) {
    kelvara::ui::OpenAddress(kelvara::maker::MailLink());
}

void TFrmmain::dxBarButton64Click(QObject* /*Sender*/) {
    kelvara::ui::OpenAddress(kelvara::maker::ChatLink());
}

// The program does not look for new versions itself: it says which one this is and where new
// ones are published.
void TFrmmain::dxBarButton47Click(QObject* /*Sender*/) {
    ShowNotice(UpdateNotice());
}

void TFrmmain::dxBarButton55Click(QObject* /*Sender*/) {
    RzButton1Click(ui->dxBarButton101);
}

void TFrmmain::dxBarButton27Click(QObject* /*Sender*/) {
    OpenShengxiaoWindow();
}

QString UpdateNotice() {
    return QStringLiteral("当前版本：%1\n本软件不会自动检查更新，新版本发布在软件主页：\n%2")
        .arg(kelvara::maker::Version(), kelvara::maker::HomePage().toString());
}
