#include "app/Unt_Main.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QShowEvent>
#include <QStatusBar>

#include <string>

#include "almanac/windows/huangdao.h"
#include "ui/Fonts.h"
#include "app/MakerInfo.h"
#include "ui/Seams.h"
#include "app/Uabout.h"
#include "app/Unt_servers.h"
#include "app/Untabt.h"
#include "ui/WindowPatterns.h"
#include "calendar/windows/DateWin.h"
#include "divination/windows/FrmQQhm.h"
#include "divination/windows/FrmWangming.h"
#include "divination/windows/Frm_SJcs.h"
#include "divination/windows/Frm_onther.h"
#include "text/DateText.h"
#include "text/Trim.h"
#include "ui_Unt_Main.h"

QPointer<TFrmmain> Frmmain;

void InitKelvaraArt();

namespace {

// The text of a box with blanks and control characters removed from both ends.
QString Trimmed(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return QString::fromStdString(kelvara::text::Trim(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

}  // namespace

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
    QPalette green = palette();
    green.setColor(QPalette::ButtonText, QColor(0x0a, 0x7a, 0x1e));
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

    ui->RzPageControl1->setCurrentIndex(0);
    BindHandlers();
    resize(800, 600);
}

TFrmmain::~TFrmmain() = default;

TFrmmain::Handler TFrmmain::FindHandler(const QString& name) {
    struct Entry {
        const char* name;
        Handler handler;
    };
    static const Entry kHandlers[] = {
        {"dxBarButton5Click", &TFrmmain::dxBarButton5Click},
        {"RzButton57Click", &TFrmmain::RzButton57Click},
        {"dxBarButton171Click", &TFrmmain::dxBarButton171Click},
        {"RzButton58Click", &TFrmmain::RzButton58Click},
        {"RzButton1Click", &TFrmmain::RzButton1Click},
        {"RzButton3Click", &TFrmmain::RzButton3Click},
        {"dxBarButton192Click", &TFrmmain::dxBarButton192Click},
        {"dxBarButton193Click", &TFrmmain::dxBarButton193Click},
        {"dxBarButton196Click", &TFrmmain::dxBarButton196Click},
        {"dxBarButton198Click", &TFrmmain::dxBarButton198Click},
        {"dxBarButton200Click", &TFrmmain::dxBarButton200Click},
        {"dxBarButton199Click", &TFrmmain::dxBarButton199Click},
        {"dxBarButton197Click", &TFrmmain::dxBarButton197Click},
        {"dxBarButton19Click", &TFrmmain::dxBarButton19Click},
        {"dxBarButton22Click", &TFrmmain::dxBarButton22Click},
        {"dxBarButton23Click", &TFrmmain::dxBarButton23Click},
        {"dxBarButton82Click", &TFrmmain::dxBarButton82Click},
        {"dxBarButton43Click", &TFrmmain::dxBarButton43Click},
        {"dxBarButton39Click", &TFrmmain::dxBarButton39Click},
        {"dxBarButton53Click", &TFrmmain::dxBarButton53Click},
        {"dxBarButton45Click", &TFrmmain::dxBarButton45Click},
        {"dxBarButton44Click", &TFrmmain::dxBarButton44Click},
        {"dxBarButton63Click", &TFrmmain::dxBarButton63Click},
        {"dxBarButton64Click", &TFrmmain::dxBarButton64Click},
        {"dxBarButton47Click", &TFrmmain::dxBarButton47Click},
        {"dxBarButton55Click", &TFrmmain::dxBarButton55Click},
        {"dxBarButton190Click", &TFrmmain::dxBarButton190Click},
        {"dxBarButton202Click", &TFrmmain::dxBarButton202Click},
        {"dxBarButton27Click", &TFrmmain::dxBarButton27Click},
        {"dxBarButton26Click", &TFrmmain::dxBarButton26Click},
        {"dxBarButton28Click", &TFrmmain::dxBarButton28Click},
        {"dxBarButton38Click", &TFrmmain::dxBarButton38Click},
        {"dxBarButton191Click", &TFrmmain::dxBarButton191Click},
    };
    for (const Entry& entry : kHandlers) {
        if (name == QLatin1String(entry.name)) {
            return entry.handler;
        }
    }
    return nullptr;
}

// Each control names its handler in the form ("onClick"); a missing one is a form error.
void TFrmmain::BindHandlers() {
    const auto run = [this](QObject* control) {
        const QString name = control->property("onClick").toString();
        const Handler handler = FindHandler(name);
        if (handler == nullptr) {
            qWarning("%s: unknown handler \"%s\"", qPrintable(control->objectName()),
                     qPrintable(name));
        }
        return [this, control, handler] {
            if (handler != nullptr) {
                kelvara::ui::Guarded([&] { (this->*handler)(control); });
            }
        };
    };
    for (QAction* action : findChildren<QAction*>()) {
        if (action->property("onClick").isValid()) {
            connect(action, &QAction::triggered, this, run(action));
        }
    }
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (button->property("onClick").isValid()) {
            connect(button, &QAbstractButton::clicked, this, run(button));
        }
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

void TFrmmain::closeEvent(QCloseEvent* event) {
    bool can_close = true;
    kelvara::ui::Guarded([&] { FormCloseQuery(this, can_close); });
    if (can_close) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TFrmmain::FormShow(QObject* /*Sender*/) {
    const QDate today = QDate::currentDate();
    SetDefaultDate(ui->SYear, today.toString(QStringLiteral("yyyy")));
    SetDefaultDate(ui->SMonth, today.toString(QStringLiteral("MM")));
    SetDefaultDate(ui->Sday, today.toString(QStringLiteral("dd")));
}

void TFrmmain::SetDefaultDate(QComboBox* box, const QString& text) {
    if (Trimmed(box->currentText()).isEmpty()) {
        box->setEditText(text);
    }
}

void TFrmmain::FormCloseQuery(QObject* /*Sender*/, bool& /*CanClose*/) {
    kelvara::ui::RequestQuit();
}

void TFrmmain::RzButton58Click(QObject* /*Sender*/) {
    const QString year = Trimmed(ui->SYear->currentText());
    if (year.isEmpty()) {
        ShowNotice(QStringLiteral("请选择年!"));
        return;
    }
    const QString month = Trimmed(ui->SMonth->currentText());
    if (month.isEmpty()) {
        ShowNotice(QStringLiteral("请选择月!"));
        return;
    }
    const QString day = Trimmed(ui->Sday->currentText());
    if (day.isEmpty()) {
        ShowNotice(QStringLiteral("请选择日!"));
        return;
    }
    const QByteArray joined = (year + QLatin1Char('-') + month + QLatin1Char('-') + day).toUtf8();
    if (!kelvara::text::ParseDateText(
            std::string_view(joined.constData(), static_cast<size_t>(joined.size())))) {
        ShowNotice(QStringLiteral("请选择有效的日期!"));
        return;
    }
    OpenDayAlmanac(year, month, day);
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

void TFrmmain::dxBarButton47Click(QObject* /*Sender*/) {
    ShowNotice(QStringLiteral("感谢你的使用,软件是最新版无需升级!"));
}

void TFrmmain::dxBarButton55Click(QObject* /*Sender*/) {}
void TFrmmain::dxBarButton190Click(QObject* /*Sender*/) {}
void TFrmmain::dxBarButton202Click(QObject* /*Sender*/) {}
void TFrmmain::dxBarButton27Click(QObject* /*Sender*/) {}
void TFrmmain::dxBarButton26Click(QObject* /*Sender*/) {}
void TFrmmain::dxBarButton28Click(QObject* /*Sender*/) {}
void TFrmmain::dxBarButton38Click(QObject* /*Sender*/) {}
void TFrmmain::dxBarButton191Click(QObject* /*Sender*/) {}
