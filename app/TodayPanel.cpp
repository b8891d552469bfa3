#include "app/TodayPanel.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>

#include <chrono>
#include <exception>

#include "almanac/DaySigns.h"
#include "calendar/Anniversary.h"
#include "calendar/CalendarNames.h"
#include "calendar/DateCn.h"
#include "calendar/LunarMonths.h"
#include "calendar/windows/AnniversaryWin.h"
#include "data/ConnectionStrings.h"
#include "data/DayStore.h"
#include "ui/Fonts.h"
#include "ui/Seams.h"
#include "ui/Text.h"
#include "ui_TodayPanel.h"

namespace {

constexpr int kShownItems = 6;  // items of 宜 and 忌 shown; all in the tooltip

// The almanac's list of items ("祭祀 祈福 求嗣 …"): the first kShownItems, "…" when there
// are more.
QString FirstItems(const QString& items) {
    const QStringList all = items.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString text = all.mid(0, kShownItems).join(QLatin1Char(' '));
    if (all.size() > kShownItems) {
        text += QStringLiteral(" …");
    }
    return text.isEmpty() ? QStringLiteral("—") : text;
}

// The lunar year a day belongs to: the Gregorian year, or the one before for the days of
// 冬月 and 腊月 in January and February.
int LunarYearOf(DateCn::Date date) {
    const int year = static_cast<int>(date.year());
    const int month = std::abs(DateCn::LunarDate(date)) / 100;
    return static_cast<unsigned>(date.month()) <= 2 && month >= 11 ? year - 1 : year;
}

QString Sv(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TodayPanel::TodayPanel(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TodayPanelForm>()) {
    ui_->setupUi(this);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_StyledBackground, false);
    // The panel paints its own light paper (paintEvent), so its text is dark in any theme.
    QPalette paper = palette();
    paper.setColor(QPalette::WindowText, QColor(0x20, 0x18, 0x10));
    setPalette(paper);
    ui_->TodayDate->setFont(kelvara::ui::MakeFont(kelvara::ui::Face::Song, 22, true));
    ui_->TodayLunar->setFont(kelvara::ui::MakeFont(kelvara::ui::Face::Song, 16, true));
    QPalette red = palette();
    red.setColor(QPalette::WindowText, QColor(0xa0, 0x10, 0x10));
    for (QLabel* label : {ui_->TodayDate, ui_->TodayLunar, ui_->TodayFestival, ui_->TodayHoliday}) {
        label->setPalette(red);
    }
    ui_->TodayFestival->setFont(kelvara::ui::MakeFont(kelvara::ui::Face::Song, 14, true));
    QPalette grey = palette();
    grey.setColor(QPalette::WindowText, QColor(0x70, 0x60, 0x50));
    ui_->TodayHint->setPalette(grey);
    midnight_.setObjectName(QStringLiteral("MidnightTimer"));
    midnight_.setSingleShot(true);
    connect(&midnight_, &QTimer::timeout, this, [this] { CheckDate(); });
    Show(kelvara::ui::Today());
}

TodayPanel::~TodayPanel() = default;

void TodayPanel::CheckDate() {
    const QDate today = kelvara::ui::Today();
    if (today == shown_) {
        ScheduleMidnight();
        return;
    }
    Show(today);
    emit dayChanged(today);
}

void TodayPanel::SetHolidays(const kelvara::calendar::HolidayCalendar& holidays) {
    holidays_ = holidays;
    holidays_known_ = true;
    ShowHoliday();
}

// Just after the next midnight by the system clock; a timer that fires early finds the same
// day and waits again.
void TodayPanel::ScheduleMidnight() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime midnight(now.date().addDays(1), QTime(0, 0));
    midnight_.start(static_cast<int>(std::min<qint64>(now.msecsTo(midnight) + 500, 86'400'000)));
}

void TodayPanel::Show(QDate date) {
    shown_ = date;
    ScheduleMidnight();
    const DateCn::Date day = kelvara::ui::ToYmd(date);
    ui_->TodayDate->setText(date.toString(QStringLiteral("yyyy年M月d日 ")) +
                            Sv(kelvara::calendar::WeekdayName(day)));
    if (!kelvara::calendar::InRange(day)) {
        for (QLabel* label :
             {ui_->TodayLunar, ui_->TodayFestival, ui_->TodayHoliday, ui_->TodayYi, ui_->TodayJi,
              ui_->TodayChong, ui_->TodayGods, ui_->TodaySeason, ui_->TodayAnniversaries}) {
            label->clear();
        }
        return;
    }
    const int lunar_year = LunarYearOf(day);
    const auto cycle = static_cast<std::size_t>(((lunar_year - 4) % 60 + 60) % 60);
    ui_->TodayLunar->setText(QString::fromStdString(DateCn::LunarDateText(day)) +
                             QStringLiteral("  ") + Sv(kelvara::calendar::kStems[cycle % 10]) +
                             Sv(kelvara::calendar::kBranches[cycle % 12]) + QStringLiteral("年 ") +
                             Sv(kelvara::calendar::kAnimals[cycle % 12]) + QStringLiteral("年"));

    QStringList marks;
    for (const std::string& mark :
         {DateCn::SolarTermName(day), DateCn::LunarFestival(day),
          DateCn::SolarFestival(static_cast<int>(static_cast<unsigned>(day.day())), day)}) {
        if (!mark.empty()) {
            marks << QString::fromStdString(mark).trimmed();
        }
    }
    ui_->TodayFestival->setText(marks.join(QStringLiteral("  ")));
    ui_->TodayFestival->setVisible(!marks.isEmpty());
    ShowHoliday();

    try {
        const auto row = kelvara::data::DayStore(kelvara::data::BirthConnectionString()).Day(day);
        const QString yi = row ? QString::fromStdString(row->yi).simplified() : QString();
        const QString ji = row ? QString::fromStdString(row->ji).simplified() : QString();
        ui_->TodayYi->setText(QStringLiteral("宜：") + FirstItems(yi));
        ui_->TodayYi->setToolTip(QStringLiteral("宜：") + yi);
        ui_->TodayJi->setText(QStringLiteral("忌：") + FirstItems(ji));
        ui_->TodayJi->setToolTip(QStringLiteral("忌：") + ji);
        ui_->TodayChong->setText(
            QStringLiteral("冲煞：") +
            (row ? QString::fromStdString(row->cong).simplified() : QStringLiteral("—")));
    } catch (const std::exception& e) {
        // The daily almanac window reports the damage when it is opened.
        ui_->TodayYi->setText(QStringLiteral("黄历数据无法读取"));
        ui_->TodayYi->setToolTip(QString::fromUtf8(e.what()));
        ui_->TodayJi->clear();
        ui_->TodayChong->clear();
    }

    ShowSigns(day);

    const std::vector<DateCn::Anniversary> entries = kelvara::calendar::LoadAnniversaries();
    QStringList coming;
    for (const DateCn::DatedEntry& d : DateCn::ComingAnniversaries(entries, day, 7)) {
        const auto days = (std::chrono::sys_days{d.date} - std::chrono::sys_days{day}).count();
        const QString when = days == 0   ? QStringLiteral("今天")
                             : days == 1 ? QStringLiteral("明天")
                                         : QStringLiteral("%1天后").arg(days);
        coming << when + QLatin1Char(' ') + QString::fromStdString(d.entry->name);
    }
    ui_->TodayAnniversaries->setText(coming.isEmpty() ? QStringLiteral("近7天没有纪念日")
                                                      : QStringLiteral("近7天纪念日：") +
                                                            coming.join(QStringLiteral("，")));
}

// The gods' directions on one line, the pentad with the 数九 or 三伏 count on the next; all
// computed in memory.
void TodayPanel::ShowSigns(std::chrono::year_month_day day) {
    const kelvara::almanac::DaySigns s = kelvara::almanac::SignsOf(day);
    ui_->TodayGods->setText(
        QStringLiteral("喜神%1 福神%2 财神%3").arg(Sv(s.xishen), Sv(s.fushen), Sv(s.caishen)));
    ui_->TodayGods->setToolTip(
        QStringLiteral("喜神%1 福神%2 财神%3 阳贵神%4 阴贵神%5")
            .arg(Sv(s.xishen), Sv(s.fushen), Sv(s.caishen), Sv(s.yanggui), Sv(s.yingui)));
    QString season = Sv(s.hou) + QLatin1Char(' ') + Sv(s.wuhou);
    for (const std::string* count : {&s.shujiu, &s.sanfu}) {
        if (!count->empty()) {
            season += QStringLiteral("　") + Sv(*count);
        }
    }
    ui_->TodaySeason->setText(season);
}

void TodayPanel::ShowHoliday() {
    const kelvara::calendar::HolidayDay* day =
        holidays_known_ ? holidays_.Find(kelvara::ui::ToYmd(shown_)) : nullptr;
    if (day == nullptr) {
        ui_->TodayHoliday->clear();
        ui_->TodayHoliday->hide();
        return;
    }
    const bool rest = day->kind == kelvara::calendar::HolidayKind::Rest;
    ui_->TodayHoliday->setText(QString::fromStdString(day->name) +
                               (rest ? QStringLiteral(" 休") : QStringLiteral(" 调休上班")));
    ui_->TodayHoliday->setToolTip(QString::fromStdString(day->notice));
    ui_->TodayHoliday->show();
}

void TodayPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit activated();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TodayPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        emit activated();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A calendar page: warm paper, a red rule at the top, a thin frame that shows the focus.
void TodayPanel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xfb, 0xf3, 0xdf));
    painter.fillRect(QRect(0, 0, width(), 6), QColor(0xb0, 0x18, 0x18));
    painter.setPen(hasFocus() ? QPen(QColor(0xb0, 0x18, 0x18), 2) : QPen(QColor(0xd8, 0xc8, 0xa0)));
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}
