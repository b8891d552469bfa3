/*
 * Shows a month calendar popup whose day and lunar cells are built at run time from the form's two
 * template labels, with anniversary dots, 休/班 marks and tooltips on each day. The constructor sets
 * fonts and palette, then FormCreate builds the cells and loads the anniversaries and holidays
 * once. Each non-spontaneous show runs FormShow, which copies selected_date_ into SelYear,
 * SelMonth and SelDay and calls ShowMonth to fill the grid. Mouse input reaches the labels through
 * the window's event filter, while keys go to DayGridWidget, an overlay that calls back into the
 * window's Select and Move methods. Opening a day or adding an anniversary closes the window and
 * does the work later from the event loop.
 */
#include "calendar/windows/DateWin.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <utility>

#include "calendar/windows/AnniversaryWin.h"
#include "calendar/windows/SpinButton.h"
#include "ui/Fonts.h"
#include "ui/Holidays.h"
#include "ui/Seams.h"
#include "ui/Text.h"
// The generated form names its root after the window's global reference.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#include "ui_DateWin.h"
#pragma GCC diagnostic pop

// Points to the live calendar window; QPointer becomes null by itself once that window is
// destroyed.
QPointer<TFRM_Date> FRM_Date;

namespace kelvara::calendar {

namespace {
// The function-local static exists from the first call, so it does not depend on the order of
// static initialisation. It stays empty until SetDayOpener runs, and while it is empty
// OpenSelectedDay opens nothing.
std::function<void(DateCn::Date)>& DayOpener() {
    static std::function<void(DateCn::Date)> opener;
    return opener;
}
}  // namespace

// Replaces any earlier opener, and an empty function turns off the opening of days.
void SetDayOpener(std::function<void(DateCn::Date)> opener) {
    DayOpener() = std::move(opener);
}

}  // namespace kelvara::calendar

// The grid of days as one control for the keyboard. It lies over the day cells, lets the mouse
// through to them, and draws the focus around the selected day.
class DayGridWidget : public QWidget {
  public:
    // Mouse events pass through this overlay to the labels beneath, which the window's event
    // filter handles. StrongFocus lets Tab reach it, and CnDayClick gives it focus after a click
    // so the keyboard carries on from the clicked day.
    explicit DayGridWidget(TFRM_Date* window) : QWidget(window), window_(window) {
        setObjectName(QStringLiteral("DayGrid"));
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessibleDescription(QStringLiteral(
            "方向键选日，PageUp/PageDown 换月，Ctrl+PageUp/PageDown 换年，Home 回到今天，"
            "Enter 打开当天的黄历，菜单键或 Shift+F10 添加纪念日"));
    }

    // Opens the selected day's menu at the centre of its number cell, as a right-click there
    // would. DayContextMenu reads the cell's "tag" property to find the day.
    void ShowMenu() {
        QLabel* cell = window_->day_cells_[window_->SelectedCell()];
        window_->DayContextMenu(cell, cell->mapToGlobal(cell->rect().center()));
    }

  protected:
    // handled starts true, and only the keys without a case reset it. Those keys go on to
    // QWidget's handler, so Tab and similar keys still work.
    void keyPressEvent(QKeyEvent* event) override {
        const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
        const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
        bool handled = true;
        kelvara::ui::Guarded([&] {
            switch (event->key()) {
                case Qt::Key_Left:
                    window_->MoveSelectedDays(-1);
                    break;
                case Qt::Key_Right:
                    window_->MoveSelectedDays(1);
                    break;
                case Qt::Key_Up:
                    window_->MoveSelectedDays(-7);
                    break;
                case Qt::Key_Down:
                    window_->MoveSelectedDays(7);
                    break;
                case Qt::Key_PageUp:
                    // With Ctrl the move is twelve months, which is one year in the same month.
                    window_->MoveSelectedMonths(ctrl ? -12 : -1);
                    break;
                case Qt::Key_PageDown:
                    window_->MoveSelectedMonths(ctrl ? 12 : 1);
                    break;
                case Qt::Key_Home:
                    window_->SelectDate(kelvara::ui::CalendarToday());
                    break;
                case Qt::Key_Return:
                case Qt::Key_Enter:
                    window_->OpenSelectedDay();
                    break;
                case Qt::Key_Menu:
                    ShowMenu();
                    break;
                // A plain F10 is left unhandled so that it reaches the base handler.
                case Qt::Key_F10:
                    if (shift) {
                        ShowMenu();
                    } else {
                        handled = false;
                    }
                    break;
                default:
                    handled = false;
            }
        });
        if (handled) {
            event->accept();
        } else {
            QWidget::keyPressEvent(event);
        }
    }

    // Mouse right-clicks land on the cells beneath, so a context-menu request that reaches the
    // grid itself always opens the selected day's menu.
    void contextMenuEvent(QContextMenuEvent* event) override {
        kelvara::ui::Guarded([this] { ShowMenu(); });
        event->accept();
    }

    // Repaints so the dotted focus frame appears when focus arrives and goes when it leaves.
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        update();
    }

    // Draws only while focused. The frame joins the selected day's number and lunar labels, maps
    // them from window to grid coordinates with -pos(), and widens them by 2 px on the left and 1
    // px on the other sides.
    void paintEvent(QPaintEvent* /*event*/) override {
        if (!hasFocus()) {
            return;
        }
        const std::size_t cell = window_->SelectedCell();
        const QRect day = window_->day_cells_[cell]->geometry();
        const QRect lunar = window_->lunar_cells_[cell]->geometry();
        const QRect around = day.united(lunar).translated(-pos()).adjusted(-2, -1, 1, 1);
        QPainter painter(this);
        QPen pen(palette().color(QPalette::Highlight), 1, Qt::DotLine);
        painter.setPen(pen);
        painter.drawRect(around);
    }

  private:
    // The grid is a child of this window, so the window outlives this pointer.
    TFRM_Date* window_;
};

namespace {

using kelvara::ui::Face;
using kelvara::ui::MakeFont;

// Cell geometry: the first cell sits at its template's place, the next one in a row 42 pixels
// to the right, the first of a new row 32 pixels below.
constexpr int kColumnStep = 42;
// Example: cell 8 sits at the template's x plus 42 and the template's y plus 32, since cell 7
// starts the second row.
constexpr int kRowStep = 32;
// The worked number is 11 × 96 / 72 ≈ 14.7, rounded up to 15.
constexpr int kDayNumberPixels = 15;  // 11 points at 96 dpi
constexpr int kMarkSize = 5;
// This is the font size of the 休/班 mark; its label is one pixel larger in each direction.
constexpr int kHolidayMarkPixels = 10;

// The window is a white card whatever the desktop's theme; every text on it has its own colour,
// each at least 4.5:1 against the white and against the selected day's green.
const QColor kRestMarkColour(200, 0, 0);
// Work days (班) are marked in grey and rest days (休) in red.
const QColor kWorkMarkColour(100, 100, 100);
const QColor kDayNumberColour(0, 0, 0);
const QColor kDayNameColour(0, 64, 0);
const QColor kMonthNameColour(200, 0, 0);
const QColor kFestivalColour(170, 75, 0);
const QColor kSolarTermColour(60, 60, 230);

// The final return covers any value that is not one of the listed enumerators.
QColor ColourOf(DateCn::CellKind kind) {
    switch (kind) {
        case DateCn::CellKind::DayName:
            return kDayNameColour;
        case DateCn::CellKind::MonthName:
            return kMonthNameColour;
        case DateCn::CellKind::SolarFestival:
        case DateCn::CellKind::LunarFestival:
            return kFestivalColour;
        case DateCn::CellKind::SolarTerm:
            return kSolarTermColour;
    }
    return kDayNameColour;
}

// Compares before setting, so a label that already has the colour gets no new palette on each
// month shown.
void SetTextColour(QLabel* label, const QColor& colour) {
    if (label->palette().color(QPalette::WindowText) == colour) {
        return;
    }
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// Copies only the model's size, alignment and font. The caller places the label, which stays
// hidden until ShowMonth fills it; the parent owns it.
QLabel* CellLike(const QLabel* model, QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->resize(model->size());
    label->setAlignment(model->alignment());
    label->setFont(model->font());
    label->setAutoFillBackground(false);  // transparent
    label->hide();
    return label;
}

}  // namespace

// setupUi must run first because the lines after it restyle the generated labels. FormCreate runs
// last because it copies the template labels and reads their positions.
TFRM_Date::TFRM_Date(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::FRM_Date>()) {
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The holiday note that CreateDayCells places at y 267 lies inside this fixed height.
    setFixedSize(331, 285);
    // A white card with black text in any theme: text and background are set together.
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    background.setColor(QPalette::WindowText, Qt::black);
    setPalette(background);
    setFont(MakeFont(Face::Song, 12));

    ui_->Label20->setFont(MakeFont(Face::ArialBlack, 64));
    ui_->Label16->setFont(MakeFont(Face::ArialBlack, 120));
    ui_->Label1->setFont(MakeFont(Face::ArialBlack, 29));
    ui_->Label19->setFont(MakeFont(Face::Song, 14, true));
    ui_->Label17->setFont(MakeFont(Face::Arial, 32, true));
    ui_->Label18->setFont(MakeFont(Face::Song, 14, true));
    ui_->day1->setFont(MakeFont(Face::ArialBlack, 14));
    ui_->Cnday->setFont(MakeFont(Face::Song, 12));
    ui_->Label21->setFont(MakeFont(Face::Li, 35, true));
    ui_->Label22->setFont(MakeFont(Face::Hei, 19, true));

    // The large year and month behind the grid only repeat the header's: decoration.
    ui_->Label20->setProperty("kelvaraDecoration", true);
    ui_->Label16->setProperty("kelvaraDecoration", true);

    // The year spin allows only the supported years, so UpDown1Click always reads back a year in
    // that range.
    ui_->UpDown1->setRange(DateCn::kFirstYear, DateCn::kLastYear);
    ui_->UpDown2->setRange(1, 12);
    connect(ui_->UpDown1, &kelvara::ui::SpinButton::clicked, this, &TFRM_Date::UpDown1Click);
    connect(ui_->UpDown2, &kelvara::ui::SpinButton::clicked, this, &TFRM_Date::UpDown2Click);
    // The arrows have no caption; screen readers name them by what they do.
    ui_->UpDown1->upButton()->setAccessibleName(QStringLiteral("下一年"));
    ui_->UpDown1->downButton()->setAccessibleName(QStringLiteral("上一年"));
    ui_->UpDown2->upButton()->setAccessibleName(QStringLiteral("下一月"));
    ui_->UpDown2->downButton()->setAccessibleName(QStringLiteral("上一月"));
    // These three header labels get the filter so that a click on them reaches Label1Click,
    // Label17Click or StaticText1Click.
    for (QLabel* label : {ui_->Label1, ui_->Label17, ui_->StaticText1}) {
        label->installEventFilter(this);
    }
    FormCreate();
}

TFRM_Date::~TFRM_Date() = default;

// Builds kCellCount pairs of day and lunar labels, one row of seven at a time, with a dot label
// and a holiday label for each pair. Each dot sits 5 px left of its day number, level with the
// lunar text's foot. Each holiday mark sits 5 px left of the day label's right edge and 3 px above
// it.
void TFRM_Date::CreateDayCells() {
    const QLabel* day_model = ui_->day1;
    const QLabel* lunar_model = ui_->Cnday;
    const QFont holiday_font = MakeFont(Face::Song, kHolidayMarkPixels);
    for (std::size_t i = 0; i < kCellCount; ++i) {
        QLabel* day = CellLike(day_model, this, QStringLiteral("DayCell%1").arg(i + 1));
        QLabel* lunar = CellLike(lunar_model, this, QStringLiteral("LunarCell%1").arg(i + 1));
        SetTextColour(day, kDayNumberColour);
        SetTextColour(lunar, kDayNameColour);
        if (i == 0) {
            day->move(day_model->pos());
            lunar->move(lunar_model->pos());
        } else if (i % 7 == 0) {
            day->move(day_model->x(), day_cells_[i - 1]->y() + kRowStep);
            lunar->move(lunar_model->x(), lunar_cells_[i - 1]->y() + kRowStep);
        } else {
            day->move(day_cells_[i - 1]->x() + kColumnStep, day_cells_[i - 1]->y());
            lunar->move(lunar_cells_[i - 1]->x() + kColumnStep, lunar_cells_[i - 1]->y());
        }
        day->installEventFilter(this);
        lunar->installEventFilter(this);
        day_cells_[i] = day;
        lunar_cells_[i] = lunar;

        // The anniversary dot: in the gap left of the cell, level with the lunar text's foot.
        auto* mark = new QLabel(this);
        mark->setObjectName(QStringLiteral("AnniversaryMark%1").arg(i + 1));
        mark->setFixedSize(kMarkSize, kMarkSize);
        mark->setStyleSheet(QStringLiteral("background: #d0006f; border-radius: 2px;"));
        mark->move(day->x() - kMarkSize, lunar->y() + lunar->height() - kMarkSize);
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        mark->hide();
        marks_[i] = mark;

        // 休 or 班: in the top-right corner, over the gap right of the day number.
        auto* holiday = new QLabel(this);
        holiday->setObjectName(QStringLiteral("HolidayMark%1").arg(i + 1));
        holiday->setFont(holiday_font);
        holiday->setFixedSize(kHolidayMarkPixels + 1, kHolidayMarkPixels + 1);
        holiday->setAlignment(Qt::AlignCenter);
        holiday->move(day->x() + day->width() - kHolidayMarkPixels + 5, day->y() - 3);
        holiday->setAttribute(Qt::WA_TransparentForMouseEvents);
        holiday->hide();
        holiday_marks_[i] = holiday;
    }
    QRect area;
    for (std::size_t i = 0; i < kCellCount; ++i) {
        // The union of every cell's geometry gives the area the overlay must cover to draw the
        // focus frame around any cell.
        area = area.united(day_cells_[i]->geometry()).united(lunar_cells_[i]->geometry());
    }
    grid_ = new DayGridWidget(this);
    // The margin is 3 px on the left and 2 px on the other sides, wider than the frame's own
    // widening, so its dotted line is not clipped.
    grid_->setGeometry(area.adjusted(-3, -2, 2, 2));
    grid_->raise();
    // Focus given to the window goes to the grid, so keyboard handling starts at once.
    setFocusProxy(grid_);

    // Under the weekday row at the foot of the window.
    holiday_note_ = new QLabel(this);
    holiday_note_->setObjectName(QStringLiteral("HolidayNote"));
    holiday_note_->setGeometry(9, 267, 297, 16);
    holiday_note_->setFont(MakeFont(Face::Song, 12));
    holiday_note_->setAlignment(Qt::AlignCenter);
}

// Computes the cell from shown_month_, not from SelDay. Cell = weekday of the 1st (Sunday 0) + day
// − 1, so a month starting on Wednesday puts its 15th in cell 17. The result is clamped to the
// last cell.
std::size_t TFRM_Date::SelectedCell() const {
    using namespace std::chrono;
    const year_month_day first{shown_month_.year() / shown_month_.month() / day{1}};
    const unsigned offset = weekday{sys_days{first}}.c_encoding();
    const unsigned selected = static_cast<unsigned>(shown_month_.day());
    return std::min<std::size_t>(offset + selected - 1, kCellCount - 1);
}

// Sets the three Sel fields and both spins, then shows that month with the day selected.
void TFRM_Date::SelectDate(DateCn::Date date) {
    SelYear = static_cast<std::uint16_t>(static_cast<int>(date.year()));
    SelMonth = static_cast<std::uint16_t>(static_cast<unsigned>(date.month()));
    SelDay = static_cast<std::uint16_t>(static_cast<unsigned>(date.day()));
    ui_->UpDown1->setPosition(SelYear);
    ui_->UpDown2->setPosition(SelMonth);
    StoreSelectedDate();
    ShowMonth(selected_date_);
}

// SelDay can exceed the month's length after a month move, so the start is clamped first. Example:
// after Jan 31 and PageDown, Feb 28 is shown while SelDay is 31, and Right then moves from Feb 28
// to Mar 1. The result is kept between the first and last supported days.
void TFRM_Date::MoveSelectedDays(int days) {
    using namespace std::chrono;
    const sys_days first{year{DateCn::kFirstYear} / January / 1};
    const sys_days last{year{DateCn::kLastYear} / December / 31};
    const sys_days from{DateCn::ClampedDate(SelYear, SelMonth, SelDay)};
    SelectDate(year_month_day{std::clamp(from + std::chrono::days{days}, first, last)});
}

// Counts months from year 0. Example: December 2024 plus one gives 2024×12 + 11 + 1 = 24300, which
// is year 2025, month 1. The result is clamped from January of the first year to December of the
// last.
void TFRM_Date::MoveSelectedMonths(int months) {
    const int index = std::clamp(SelYear * 12 + (SelMonth - 1) + months, DateCn::kFirstYear * 12,
                                 DateCn::kLastYear * 12 + 11);
    SelYear = static_cast<std::uint16_t>(index / 12);
    SelMonth = static_cast<std::uint16_t>(index % 12 + 1);
    ui_->UpDown1->setPosition(SelYear);
    ui_->UpDown2->setPosition(SelMonth);
    // The day is kept for the months that have it.
    const std::uint16_t day = SelDay;
    StoreSelectedDate();
    ShowMonth(selected_date_);
    SelDay = day;
}

// The timer's lambda holds the date by value and uses the application object as its context, so it
// does not depend on this window after close.
void TFRM_Date::OpenSelectedDay() {
    StoreSelectedDate();
    // The calendar goes first, as for 添加纪念日; the day opens from the event loop.
    const DateCn::Date date = selected_date_;
    close();
    QTimer::singleShot(0, QCoreApplication::instance(), [date] {
        kelvara::ui::Guarded([date] {
            if (const auto& opener = kelvara::calendar::DayOpener(); opener) {
                opener(date);
            }
        });
    });
}

// Builds the grid's accessible name from shown_month_. Its parts are the Gregorian date with
// weekday, the lunar month and day, and any festivals or solar term. It then adds the holiday with
// " 休" or " 调休上班", and that day's anniversaries joined by 、. All parts are joined by "，".
QString TFRM_Date::SelectedDayDescription() const {
    using namespace std::chrono;
    const DateCn::Date date = shown_month_;
    static const char* const kWeekdays[] = {"日", "一", "二", "三", "四", "五", "六"};
    QStringList parts;
    parts << QStringLiteral("%1年%2月%3日 星期%4")
                 .arg(static_cast<int>(date.year()))
                 .arg(static_cast<unsigned>(date.month()))
                 .arg(static_cast<unsigned>(date.day()))
                 .arg(QString::fromUtf8(kWeekdays[weekday{sys_days{date}}.c_encoding()]));
    // "正月", "闰四": a leap month's name says 月 after the number.
    QString month = QString::fromStdString(DateCn::LunarMonthName(date));
    if (!month.isEmpty()) {
        // Example: "闰四" becomes "闰四月", while "正月" is left as it is.
        if (!month.endsWith(QStringLiteral("月"))) {
            month += QStringLiteral("月");
        }
        parts << QStringLiteral("农历") + month +
                     QString::fromStdString(DateCn::LunarDayName(date));
    }
    for (const std::string& name :
         {DateCn::LunarFestival(date), DateCn::SolarTermName(date),
          DateCn::SolarFestival(static_cast<int>(unsigned{date.day()}), date)}) {
        if (!name.empty()) {
            parts << QString::fromStdString(name);
        }
    }
    if (const kelvara::calendar::HolidayDay* holiday = holidays_.Find(date)) {
        parts << QString::fromStdString(holiday->name) +
                     (holiday->kind == kelvara::calendar::HolidayKind::Rest
                          ? QStringLiteral(" 休")
                          : QStringLiteral(" 调休上班"));
    }
    QStringList names;
    for (const DateCn::DatedEntry& d :
         DateCn::OccurrencesInYear(anniversaries_, static_cast<int>(date.year()))) {
        if (d.date == date) {
            names << QString::fromStdString(d.entry->name);
        }
    }
    if (!names.isEmpty()) {
        parts << QStringLiteral("纪念日：") + names.join(QStringLiteral("、"));
    }
    return parts.join(QStringLiteral("，"));
}

// Sets shown_month_ early because the whole fill uses it, then sets it again at the end to the
// clamped selected day.
void TFRM_Date::ShowMonth(DateCn::Date date) {
    using namespace std::chrono;
    const int y = static_cast<int>(date.year());
    const unsigned m = static_cast<unsigned>(date.month());
    const unsigned selected = static_cast<unsigned>(date.day());

    const QString year_text = QString::number(y);
    const QString month_text = QString::number(m);
    ui_->Label20->setText(year_text);
    ui_->Label1->setText(year_text);
    ui_->Label17->setText(month_text);
    ui_->Label16->setText(month_text);
    ui_->Label21->setText(QString::fromStdString(DateCn::ZodiacName(date)));

    shown_month_ = date;
    // The anniversaries of the shown month, by day of month.
    std::array<QStringList, 32> names_on_day;
    for (const DateCn::DatedEntry& d : DateCn::OccurrencesInYear(anniversaries_, y)) {
        if (static_cast<unsigned>(d.date.month()) == m) {
            names_on_day[static_cast<unsigned>(d.date.day())]
                << QString::fromStdString(d.entry->name);
        }
    }

    const QFont day_font = MakeFont(Face::ArialBlack, kDayNumberPixels);
    // Every cell starts hidden and is shown once filled. Visibility is applied at the end, so
    // cells that stay on screen from month to month are not hidden and shown again.
    std::array<bool, kCellCount> filled{};
    // Every cell first gets its plain colour and font back, so a colour left from an earlier month
    // never carries over.
    for (std::size_t i = 0; i < kCellCount; ++i) {
        SetTextColour(lunar_cells_[i], kDayNumberColour);
        SetTextColour(day_cells_[i], kDayNumberColour);
        day_cells_[i]->setFont(day_font);
    }

    // An error while filling ends the filling silently; the cells not reached stay hidden.
    try {
        const year_month_day first{year{y} / month{m} / day{1}};
        const unsigned offset = weekday{sys_days{first}}.c_encoding();  // 0 = Sunday
        const int length = DateCn::DaysInMonthOf(first);
        for (int d = 1; d <= length; ++d) {
            // Example: with the 1st on a Saturday (offset 6), day 31 needs cell 36, and any day
            // past the last cell ends the filling.
            const std::size_t cell = offset + static_cast<unsigned>(d) - 1;
            if (cell >= kCellCount) {
                break;
            }
            QLabel* day_label = day_cells_[cell];
            QLabel* lunar_label = lunar_cells_[cell];
            day_label->setText(QString::number(d));
            // The "tag" property holds the day number, which CnDayClick and DayContextMenu read.
            day_label->setProperty("tag", d);
            lunar_label->setProperty("tag", d);

            const year_month_day this_day{year{y} / month{m} / day{static_cast<unsigned>(d)}};
            const DateCn::CellText cell_text = DateCn::CalendarCellText(this_day);
            lunar_label->setText(QString::fromStdString(cell_text.text));
            SetTextColour(lunar_label, ColourOf(cell_text.kind));
            const QStringList& names = names_on_day[static_cast<std::size_t>(d)];
            // Example: a rest day with one anniversary gets the holiday's name, a line break, then
            // "纪念日：" and the anniversary's name. A make-up work day adds " 调休上班" after the name.
            QString tip;
            const kelvara::calendar::HolidayDay* holiday = holidays_.Find(this_day);
            QLabel* holiday_mark = holiday_marks_[cell];
            if (holiday != nullptr) {
                const bool rest = holiday->kind == kelvara::calendar::HolidayKind::Rest;
                tip = QString::fromStdString(holiday->name);
                if (!rest) {
                    tip += QStringLiteral(" 调休上班");
                }
                const QString mark = rest ? QStringLiteral("休") : QStringLiteral("班");
                // The text and its colour change together, so the colour is set only when the text
                // differs.
                if (holiday_mark->text() != mark) {
                    holiday_mark->setText(mark);
                    SetTextColour(holiday_mark, rest ? kRestMarkColour : kWorkMarkColour);
                }
            }
            holiday_mark->setVisible(holiday != nullptr);
            if (!names.isEmpty()) {
                if (!tip.isEmpty()) {
                    tip += QLatin1Char('\n');
                }
                tip += QStringLiteral("纪念日：") + names.join(QStringLiteral("、"));
            }
            day_label->setToolTip(tip);
            lunar_label->setToolTip(tip);
            marks_[cell]->setVisible(!names.isEmpty());

            // Only the selected day moves the frame and sets the constellation label. Callers pass
            // clamped dates, so the selected day exists in the month.
            if (static_cast<unsigned>(d) == selected) {
                MoveSelection(day_label);
                ui_->Label22->setText(
                    QString::fromStdString(DateCn::ConstellationOfDay(d, this_day)));
            }
            filled[cell] = true;
        }
    } catch (...) {
    }
    // Unfilled cells hide their dots and holiday marks as well as both labels.
    for (std::size_t i = 0; i < kCellCount; ++i) {
        day_cells_[i]->setVisible(filled[i]);
        lunar_cells_[i]->setVisible(filled[i]);
        if (!filled[i]) {
            marks_[i]->hide();
            holiday_marks_[i]->hide();
        }
    }
    // From this year on, a year without a notice is told, not left blank.
    const bool unpublished =
        !holidays_.KnowsYear(y) && y >= kelvara::ui::Today().year() && !holidays_.Empty();
    holiday_note_->setText(unpublished ? QStringLiteral("%1年放假安排尚未公布").arg(y) : QString());
    shown_month_ = DateCn::ClampedDate(y, static_cast<int>(m), static_cast<int>(selected));
    grid_->setAccessibleName(SelectedDayDescription());
    grid_->update();
}

// A label without a positive tag gets no menu. The date keeps the shown year and month with the
// tagged day, clamped to the month, and the menu deletes itself when closed.
void TFRM_Date::DayContextMenu(QLabel* label, const QPoint& global_pos) {
    const int day = label->property("tag").toInt();
    if (day < 1) {
        return;
    }
    const DateCn::Date date =
        DateCn::ClampedDate(static_cast<int>(shown_month_.year()),
                            static_cast<int>(unsigned{shown_month_.month()}), day);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("DayMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* add = menu->addAction(QStringLiteral("添加纪念日"));
    connect(add, &QAction::triggered, this, [this, date] {
        // The calendar goes first; the anniversaries window opens from the event loop.
        close();
        // The anniversaries window opens after the calendar has closed and the menu's handler has
        // returned.
        QTimer::singleShot(0, QCoreApplication::instance(), [date] {
            kelvara::ui::Guarded([date] { kelvara::calendar::OpenAnniversaryWindow(date); });
        });
    });
    menu->popup(global_pos);
}

// Clamps SelDay into the month, so SelDay 31 in April stores April 30.
void TFRM_Date::StoreSelectedDate() {
    selected_date_ = DateCn::ClampedDate(SelYear, SelMonth, SelDay);
}

// Moves the selection frame Shape2 to 1 px left of and 1 px below the day number.
void TFRM_Date::MoveSelection(const QLabel* day_label) {
    ui_->Shape2->move(day_label->x() - 1, day_label->y() + 1);
}

// Anniversaries and holidays are read only here, once. An unreadable anniversary file yields an
// empty list, so no dots show.
void TFRM_Date::FormCreate() {
    CreateDayCells();
    selected_date_ = kelvara::ui::CalendarToday();
    // A file that cannot be read shows no marks here; the anniversaries window reports it.
    anniversaries_ = kelvara::calendar::LoadAnniversaries();
    holidays_ = kelvara::ui::LoadHolidays();
}

// Runs on each non-spontaneous show and from StaticText1Click, and resets the selection to
// selected_date_.
void TFRM_Date::FormShow() {
    SelYear = static_cast<std::uint16_t>(static_cast<int>(selected_date_.year()));
    SelMonth = static_cast<std::uint16_t>(static_cast<unsigned>(selected_date_.month()));
    SelDay = static_cast<std::uint16_t>(static_cast<unsigned>(selected_date_.day()));
    ui_->UpDown1->setPosition(SelYear);
    ui_->UpDown2->setPosition(SelMonth);
    ShowMonth(selected_date_);
}

// Keeps SelMonth and SelDay. Example: from Feb 29 2024, the next year shows Feb 28 2025 with
// SelDay still 29. selected_date_ is not changed here; OpenSelectedDay stores it again before use.
void TFRM_Date::UpDown1Click() {
    SelYear = static_cast<std::uint16_t>(ui_->UpDown1->position());
    ShowMonth(DateCn::ClampedDate(SelYear, SelMonth, SelDay));
}

void TFRM_Date::UpDown2Click() {
    SelMonth = static_cast<std::uint16_t>(ui_->UpDown2->position());
    ShowMonth(DateCn::ClampedDate(SelYear, SelMonth, SelDay));
}

// The year and month spins are shown one at a time: a click on the year label swaps in the year
// spin.
void TFRM_Date::Label1Click() {
    ui_->UpDown1->show();
    ui_->UpDown2->hide();
}

void TFRM_Date::Label17Click() {
    ui_->UpDown2->show();
    ui_->UpDown1->hide();
}

void TFRM_Date::CnDayMouseDown(QLabel* label) {
    MoveSelection(label);
}

// Places the frame 16 px above the lunar label.
void TFRM_Date::ChnDateMouseDown(QLabel* label) {
    ui_->Shape2->move(label->x(), label->y() - 16);
}

// Updates the selection without refilling the month; the mouse press has already moved the frame.
// Focus goes to the grid so the arrow keys carry on from this day.
void TFRM_Date::CnDayClick(QLabel* label) {
    SelDay = static_cast<std::uint16_t>(label->property("tag").toInt());
    StoreSelectedDate();
    shown_month_ = selected_date_;
    grid_->setAccessibleName(SelectedDayDescription());
    grid_->setFocus();
    grid_->update();
}

void TFRM_Date::CHnDayClick(QLabel* label) {
    CnDayClick(label);
}

// Selects today again and refills the window.
void TFRM_Date::StaticText1Click() {
    selected_date_ = kelvara::ui::CalendarToday();
    FormShow();
}

void TFRM_Date::FormDeactivate() {
    close();
}

// Losing activation closes the window, but only while it is visible.
bool TFRM_Date::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate && isVisible()) {
        FormDeactivate();
    }
    return QDialog::event(event);
}

// Spontaneous show events come from the window system and keep the current selection. Only a show
// from the program resets it and focuses the grid.
void TFRM_Date::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        kelvara::ui::Guarded([this] { FormShow(); });
        grid_->setFocus();
    }
}

// A context menu on a cell is consumed and opens that day's menu. A left double-click is consumed
// too: it selects the day and opens it. A click counts only when the left press and release fall
// on the same label and the release is inside it, so dragging off cancels. Other events return the
// base result, so the labels still receive them.
bool TFRM_Date::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    if (label == nullptr) {
        return QDialog::eventFilter(watched, event);
    }
    const bool is_day = std::find(day_cells_.begin(), day_cells_.end(), label) != day_cells_.end();
    // A label is either a day cell or a lunar cell, so the lunar array is searched only when the
    // day array has no match.
    const bool is_lunar =
        !is_day && std::find(lunar_cells_.begin(), lunar_cells_.end(), label) != lunar_cells_.end();
    if (event->type() == QEvent::ContextMenu && (is_day || is_lunar)) {
        const auto* menu_event = static_cast<QContextMenuEvent*>(event);
        kelvara::ui::Guarded([&] { DayContextMenu(label, menu_event->globalPos()); });
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick && (is_day || is_lunar) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        kelvara::ui::Guarded([&] {
            CnDayClick(label);
            OpenSelectedDay();
        });
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A press with any button moves the frame, but only a left press is remembered for the
        // click test.
        if (is_day) {
            CnDayMouseDown(label);
        } else if (is_lunar) {
            ChnDateMouseDown(label);
        }
        if (mouse->button() == Qt::LeftButton) {
            pressed_ = label;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool clicked = mouse->button() == Qt::LeftButton && pressed_ == label &&
                             label->rect().contains(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton) {
            pressed_ = nullptr;
        }
        if (clicked) {
            kelvara::ui::Guarded([&] {
                if (is_day) {
                    CnDayClick(label);
                } else if (is_lunar) {
                    CHnDayClick(label);
                } else if (label == ui_->Label1) {
                    Label1Click();
                } else if (label == ui_->Label17) {
                    Label17Click();
                } else if (label == ui_->StaticText1) {
                    StaticText1Click();
                }
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}
