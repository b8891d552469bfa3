#include "almanac/windows/FormHuangdao.h"

#include "almanac/DaySigns.h"
#include "almanac/Glossary.h"
#include "almanac/windows/huangdao.h"
#include "calendar/CalendarNames.h"
#include "calendar/DateCn.h"
#include "data/ConnectionStrings.h"
#include "text/DateText.h"
#include "text/Trim.h"
#include "ui/Colours.h"
#include "ui/Holidays.h"
#include "ui/Seams.h"
#include "ui/Text.h"
#include "ui/WindowPatterns.h"
#include "ui_FormHuangdao.h"

#include <QCloseEvent>
#include <QDate>
#include <QHeaderView>
#include <QShowEvent>
#include <QTableWidget>
#include <QTextCursor>
#include <QTime>
#include <QToolTip>

#include <array>
#include <optional>
#include <string>
#include <utility>

QPointer<TFormHuangdao> FormHuangdao;

namespace {

using kelvara::data::DayRow;

// The nine items of the result memo: label and column, in order.
constexpr std::array<std::pair<const char*, std::string DayRow::*>, 9> kItems{{
    {"岁次:", &DayRow::suici},
    {"每日胎神占方:", &DayRow::tszf},
    {"五行:", &DayRow::wuhang},
    {"冲:", &DayRow::cong},
    {"彭祖百忌:", &DayRow::pzbj},
    {"吉神宜趋:", &DayRow::jsyq},
    {"宜:", &DayRow::yi},
    {"凶神宜忌:", &DayRow::xsyq},
    {"忌:", &DayRow::ji},
}};

// What the day is, for the overview: its lunar festival, solar term and Gregorian festival, and
// an arranged day's holiday with its kind ("春节 休", "春节 调休上班"), each after two spaces; a
// festival the holiday already names is not said twice.
std::string DayNames(DateCn::Date date) {
    std::string holiday_text;
    std::string holiday_name;
    const kelvara::calendar::HolidayCalendar holidays = kelvara::ui::LoadHolidays();
    if (const kelvara::calendar::HolidayDay* holiday = holidays.Find(date)) {
        holiday_name = holiday->name;
        holiday_text =
            holiday->name +
            (holiday->kind == kelvara::calendar::HolidayKind::Rest ? " 休" : " 调休上班");
    }
    std::string names;
    for (const std::string& name :
         {DateCn::LunarFestival(date), DateCn::SolarTermName(date),
          DateCn::SolarFestival(static_cast<int>(unsigned{date.day()}), date)}) {
        if (!name.empty() && name != holiday_name) {
            names += "  " + name;
        }
    }
    if (!holiday_text.empty()) {
        names += "  " + holiday_text;
    }
    return names;
}

// The rows of the double-hour table, one column per hour 子..亥.
constexpr std::array<const char*, 4> kHourRows{"干支", "天神", "冲", "煞"};

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

TFormHuangdao::TFormHuangdao(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TFormHuangdao>()) {
    ui_->setupUi(this);
    // The overview in red, as dark or light as the theme's background needs to read it.
    ui_->Label1->setStyleSheet(
        QStringLiteral("color: %1;")
            .arg(kelvara::ui::ReadableOn(Qt::red, palette().color(QPalette::Window)).name()));
    setFixedSize(600, 616);
    QTableWidget* hours = ui_->HoursTable;
    hours->setRowCount(static_cast<int>(kHourRows.size()));
    hours->setColumnCount(12);
    for (int r = 0; r < hours->rowCount(); ++r) {
        hours->setVerticalHeaderItem(
            r, new QTableWidgetItem(QString::fromUtf8(kHourRows[static_cast<std::size_t>(r)])));
    }
    hours->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    hours->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    hours->horizontalHeader()->setMinimumSectionSize(20);
    // An hour's 宜 and 忌 are in its cells' tooltips; moving through the cells by keyboard shows
    // them as the mouse does, and a screen reader reads them as the cell's description.
    connect(hours, &QTableWidget::currentCellChanged, this, [hours](int row, int column) {
        const QTableWidgetItem* item = hours->item(row, column);
        if (item == nullptr || !hours->hasFocus()) {
            return;
        }
        const QRect cell = hours->visualItemRect(item);
        QToolTip::showText(hours->viewport()->mapToGlobal(cell.bottomLeft()), item->toolTip(),
                           hours->viewport(), cell);
    });
    for (QComboBox* c : {ui_->SYear, ui_->SMonth, ui_->Sday}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    ui_->Memo2->setPlainText(QString::fromStdString(kelvara::almanac::GlossaryText()));
    connect(ui_->RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(ui_->RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
    kelvara::ui::KeepTypedText(this);
    FormCreate();
}

TFormHuangdao::~TFormHuangdao() = default;

void TFormHuangdao::SetDateTexts(const QString& year, const QString& month, const QString& day) {
    ui_->SYear->setEditText(year);
    ui_->SMonth->setEditText(month);
    ui_->Sday->setEditText(day);
}

void TFormHuangdao::FormCreate() {
    kelvara::ui::Guarded(
        [this] { ADOQuery1 = kelvara::data::DayStore(kelvara::data::BirthConnectionString()); });
}

void TFormHuangdao::keyPressEvent(QKeyEvent* event) {
    if (!kelvara::ui::CloseOnEscape(this, event)) {
        QWidget::keyPressEvent(event);
    }
}

void TFormHuangdao::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TFormHuangdao::FormShow() {
    const QDate today = kelvara::ui::Today();
    const std::array<std::pair<QComboBox*, QString>, 3> fill{{
        {ui_->SYear, today.toString(QStringLiteral("yyyy"))},
        {ui_->SMonth, today.toString(QStringLiteral("MM"))},
        {ui_->Sday, today.toString(QStringLiteral("dd"))},
    }};
    for (const auto& [combo, text] : fill) {
        if (kelvara::ui::Trimmed(combo->currentText()).isEmpty()) {
            combo->setEditText(text);
        }
    }
    RzBitBtn1Click();
}

void TFormHuangdao::RzBitBtn1Click() {
    kelvara::ui::Guarded([this] { Lookup(); });
}

void TFormHuangdao::Lookup() {
    using kelvara::text::Trim;
    const kelvara::text::DateQuery query = kelvara::text::CheckDateQuery(
        ui_->SYear->currentText().toStdString(), ui_->SMonth->currentText().toStdString(),
        ui_->Sday->currentText().toStdString());
    if (!query.notice.empty()) {
        ShowNotice(QString::fromStdString(query.notice));
        return;
    }
    const std::string& s = query.text;

    const int year = static_cast<int>(query.date.year());
    if (year < DateCn::kFirstYear || year > DateCn::kLastYear) {
        ShowNotice(QStringLiteral("请选择%1年至%2年之间的日期!")
                       .arg(DateCn::kFirstYear)
                       .arg(DateCn::kLastYear));
        return;
    }
    // The whole row is read before anything is shown: an error leaves the window as it was.
    const std::optional<DayRow> row = ADOQuery1.Day(query.date);
    if (!row) {
        return;
    }
    std::string overview = s + "  " + Trim(row->overview) + DayNames(query.date);
    ui_->Label1->setText(QString::fromStdString(overview));
    ui_->Memo1->clear();
    for (std::size_t i = 0; i < kItems.size(); ++i) {
        const std::string value = Trim((*row).*kItems[i].second);
        ui_->Memo1->appendPlainText(QString::fromUtf8(kItems[i].first) +
                                    QString::fromStdString(value));
        if (i + 1 < kItems.size()) {
            ui_->Memo1->appendPlainText(QString());
        }
    }
    ui_->Memo1->moveCursor(QTextCursor::Start);
    ShowSigns(query.date);
}

// The gods' directions, the season's counts and the twelve double-hours under the entry; the
// current double-hour marked when the day is today.
void TFormHuangdao::ShowSigns(std::chrono::year_month_day date) {
    namespace almanac = kelvara::almanac;
    const almanac::DaySigns s = almanac::SignsOf(date);
    QString signs = QStringLiteral("喜神%1 福神%2 财神%3 阳贵%4 阴贵%5　%6 %7")
                        .arg(Q(s.xishen), Q(s.fushen), Q(s.caishen), Q(s.yanggui), Q(s.yingui),
                             Q(s.hou), Q(s.wuhou));
    for (const std::string* count : {&s.shujiu, &s.sanfu}) {
        if (!count->empty()) {
            signs += QStringLiteral("　") + Q(*count);
        }
    }
    ui_->LabelSigns->setText(signs);

    const auto rows = almanac::HoursOf(date);
    const QDate shown(static_cast<int>(date.year()), static_cast<int>(unsigned{date.month()}),
                      static_cast<int>(unsigned{date.day()}));
    const int now =
        shown == kelvara::ui::Today() ? almanac::HourBranchOf(QTime::currentTime().hour()) : -1;
    QTableWidget* table = ui_->HoursTable;
    const QColor now_paper(255, 236, 179);
    for (int c = 0; c < 12; ++c) {
        const almanac::HourRow& h = rows[static_cast<std::size_t>(c)];
        auto* header = new QTableWidgetItem(c == now ? Q(h.hour) + QStringLiteral("•") : Q(h.hour));
        header->setToolTip(Q(h.range) + (c == now ? QStringLiteral("（现在）") : QString()));
        table->setHorizontalHeaderItem(c, header);
        const QString tip = Q(h.hour) + QStringLiteral("时 ") + Q(h.range) + QStringLiteral("\n") +
                            Q(h.chong) + QStringLiteral(" ") + Q(h.sha) + QStringLiteral("\n宜：") +
                            Q(h.yi) + QStringLiteral("\n忌：") + Q(h.ji);
        const std::array<QString, 4> cells{Q(h.ganzhi), Q(h.tianshen) + QString::fromUtf8(h.Luck()),
                                           Q(h.chong).left(2), Q(h.sha)};
        for (int r = 0; r < 4; ++r) {
            auto* item = new QTableWidgetItem(cells[static_cast<std::size_t>(r)]);
            item->setTextAlignment(Qt::AlignCenter);
            item->setToolTip(tip);
            item->setData(Qt::AccessibleDescriptionRole, tip);
            // The current hour lies on its own light yellow; every colour is kept readable on
            // what is behind it, in a light or a dark theme.
            const QColor behind = c == now ? now_paper : table->palette().color(QPalette::Base);
            if (r == 1) {
                item->setForeground(kelvara::ui::ReadableOn(
                    h.lucky ? QColor(Qt::red) : QColor(Qt::darkGray), behind));
            } else if (c == now) {
                item->setForeground(
                    kelvara::ui::ReadableOn(table->palette().color(QPalette::Text), behind));
            }
            if (c == now) {
                item->setBackground(now_paper);
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
            }
            table->setItem(r, c, item);
        }
    }
}

void TFormHuangdao::RzBitBtn2Click() {
    close();
}

void TFormHuangdao::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

void TFormHuangdao::FormClose() {
    // Frees itself (WA_DeleteOnClose) and clears the reference, whichever instance closes.
    setAttribute(Qt::WA_DeleteOnClose);
    FormHuangdao = nullptr;
}

void OpenHuangdaoWindow(const QString& year, const QString& month, const QString& day) {
    TFormHuangdao* window = kelvara::ui::CreateNewWindow(FormHuangdao);
    window->SetDateTexts(year, month, day);
    kelvara::ui::CentreOnScreen(window);
    window->show();
    // A window manager gives a new window the keyboard; without one it stays with the window it
    // was opened from, and Esc or typing would never reach this one.
    window->activateWindow();
}
