#include <QShowEvent>

#include <algorithm>
#include <utility>

#include "app/BoyGirlTable.h"
#include "app/MakerInfo.h"
#include "app/Uabout.h"
#include "app/Unt_servers.h"
#include "ui/Art.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/Seams.h"
#include "ui/WindowPatterns.h"
#include "ui_BoyGirlTable.h"
#include "ui_Uabout.h"
#include "ui_Unt_servers.h"

void InitKelvaraArt();

QPointer<TFrm_servers> Frm_servers;
QPointer<TAbout> About;
QPointer<TFrm_NanNv> Frm_NanNv;

namespace {

// Centred, fixed size, only a close button in the title bar.
void SetUpInformationWindow(QDialog* window) {
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    window->setFixedSize(window->size());
}

}  // namespace

TFrm_servers::TFrm_servers(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFrm_servers>()) {
    InitKelvaraArt();
    ui->setupUi(this);
    using namespace kelvara::maker;
    ui->Heading2->setText(ui->Heading2->text() + Telephone());
    ui->Heading3->setText(ui->Heading3->text() + QqNumber());
    ui->Heading4->setText(ui->Heading4->text() + MailAddress());
    // The icons drawn for the screen's device pixel ratio.
    for (const auto& [label, name] :
         {std::pair{ui->Image1, "icon_market"}, std::pair{ui->Image2, "icon_phone"},
          std::pair{ui->Image3, "icon_chat"}, std::pair{ui->Image4, "icon_mail"}}) {
        label->setScaledContents(false);
        label->setPixmap(
            kelvara::ui::RenderSvg(QStringLiteral(":/art/%1.svg").arg(QLatin1String(name)),
                                   label->size(), label->devicePixelRatioF()));
    }
    SetUpInformationWindow(this);
}

TFrm_servers::~TFrm_servers() = default;

void TFrm_servers::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        kelvara::ui::CentreOnScreen(this);
    }
}

TAbout::TAbout(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TAbout>()) {
    InitKelvaraArt();
    ui->setupUi(this);
    using namespace kelvara::maker;
    using kelvara::ui::Face;
    using kelvara::ui::MakeFont;
    ui->LabelProduct->setText(ProductName());
    ui->LabelProduct->setFont(MakeFont(Face::Kai, 16, true));
    // Navy, red and the link as dark or light as the theme's background needs to read them.
    const QColor window = palette().color(QPalette::Window);
    const auto colour = [&window](const QColor& wanted) {
        return QStringLiteral("color: %1;").arg(kelvara::ui::ReadableOn(wanted, window).name());
    };
    ui->LabelProduct->setStyleSheet(colour(QColor(0, 0, 128)));
    ui->LabelMaker->setText(MakerName());
    ui->LabelMaker->setFont(MakeFont(Face::Kai, 12, true));
    ui->LabelMaker->setStyleSheet(colour(Qt::red));
    ui->LabelContact->setText(ui->LabelContact->text() + ContactPerson());
    ui->LabelQq->setText(ui->LabelQq->text() + QqNumber());
    ui->LabelTel->setText(ui->LabelTel->text() + Telephone());
    // The address is a link underlined in the link colour; it opens a new mail message.
    ui->LabelMail->setTextFormat(Qt::RichText);
    ui->LabelMail->setText(
        ui->LabelMail->text().toHtmlEscaped() +
        QStringLiteral("<a href=\"%1\" style=\"color: %2; text-decoration: underline;\">%3</a>")
            .arg(MailLink().toString(QUrl::FullyEncoded).toHtmlEscaped(),
                 kelvara::ui::ReadableOn(palette().color(QPalette::Link), window).name(),
                 MailAddress().toHtmlEscaped()));
    ui->LabelMail->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    ui->LabelMail->setOpenExternalLinks(false);
    connect(ui->LabelMail, &QLabel::linkActivated, this,
            [] { kelvara::ui::Guarded([] { kelvara::ui::OpenAddress(MailLink()); }); });
    // A longer name or address than the layout was drawn for widens the window instead of
    // being cut off.
    int needed = width();
    for (QLabel* label : {ui->LabelProduct, ui->LabelMaker, ui->LabelContact, ui->LabelQq,
                          ui->LabelTel, ui->LabelMail}) {
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
        needed = std::max(needed, label->x() + label->width() + 4);
    }
    resize(needed, height());
    SetUpInformationWindow(this);
}

TAbout::~TAbout() = default;

void TAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        kelvara::ui::CentreOnScreen(this);
    }
}

TFrm_NanNv::TFrm_NanNv(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TFrm_NanNv>()) {
    InitKelvaraArt();
    ui->setupUi(this);
    // The table's columns line up only with half-width Latin glyphs, as in 宋体.
    QFont table_font = kelvara::ui::MakeFont(kelvara::ui::Face::Song, 12);
    table_font.setFamilies({QStringLiteral("Noto Sans Mono CJK SC"), table_font.family()});
    ui->RzMemo1->setFont(table_font);
    SetUpInformationWindow(this);
}

TFrm_NanNv::~TFrm_NanNv() = default;

void TFrm_NanNv::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        kelvara::ui::CentreOnScreen(this);
    }
}
