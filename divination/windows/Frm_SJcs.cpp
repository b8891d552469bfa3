#include "divination/windows/Frm_SJcs.h"

#include <QColor>
#include <QLabel>
#include <QShowEvent>

#include <string>

#include "ui/Seams.h"
#include "data/ConnectionStrings.h"
#include "data/Query.h"
#include "divination/windows/NumberBox.h"
#include "divination/Shouji.h"
#include "text/Trim.h"

namespace {

// A text literal for the statement: in single quotes, a quote inside doubled.
std::string QuotedText(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c;
        if (c == '\'') {
            quoted += c;
        }
    }
    return quoted + "'";
}

// A column of the current row by its place in the select list, without surrounding blanks.
QString Column(const kelvara::data::Query& query, std::size_t position) {
    return QString::fromStdString(kelvara::text::Trim(query.Field(position)));
}

}  // namespace

// The generated form names its root after the window's global reference.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#include "ui_Frm_SJcs.h"
#pragma GCC diagnostic pop

QPointer<TFrm_SJcs> Frm_SJcs;

TFrm_SJcs::TFrm_SJcs(QWidget* parent)
    : ReadingWindow(parent), ui_(std::make_unique<Ui::Frm_SJcs>()) {
    ui_->setupUi(this);
    kelvara::ui::SetTextColour(ui_->RzLabel9, QColor(255, 0, 0));
    SetUpInput(ui_->edtmun, ui_->RzBitBtn1, ui_->RzBitBtn2, {Keys::DigitsOnly, 11, false});
}

TFrm_SJcs::~TFrm_SJcs() = default;

void TFrm_SJcs::RzBitBtn1Click() {
    const QString number = kelvara::ui::TrimmedText(ui_->edtmun);
    if (number.isEmpty()) {
        ShowNotice(QStringLiteral("请输入11位手机号码！"));
        return;
    }
    const std::string key = kelvara::divination::shoujiinfostr(number.toStdString());

    // A query of its own for this compute, released with it.
    kelvara::data::Query query;
    query.SetConnectionString(kelvara::data::DreamConnectionString());
    query.Close();
    query.ClearSql();
    query.SetSql("select title,jx,content from shouji where num = " + QuotedText(key));
    // A data file that cannot be opened is reported (naming the file) by the caller's error
    // report; the labels keep what they showed.
    query.Open();

    for (QLabel* label : {ui_->RzLabel11, ui_->RzLabel10, ui_->RzLabel9, ui_->RzLabel8}) {
        label->clear();
    }
    ui_->RzLabel11->setText(number);
    ui_->RzLabel10->setText(Column(query, 0));
    ui_->RzLabel9->setText(Column(query, 1));
    ui_->RzLabel8->setText(Column(query, 2));
}

void TFrm_SJcs::FormShow() {
    if (!kelvara::ui::TrimmedText(ui_->edtmun).isEmpty()) {
        RzBitBtn1Click();
    }
}

void TFrm_SJcs::showEvent(QShowEvent* event) {
    ReadingWindow::showEvent(event);
    if (!event->spontaneous()) {
        kelvara::ui::Guarded([this] { FormShow(); });
    }
}
