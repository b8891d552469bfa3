#include "calendar/windows/AnniversaryWin.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidgetItem>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <stdexcept>

#include "calendar/LunarMonths.h"
#include "data/AnniversaryStore.h"
#include "text/Trim.h"
#include "ui/Seams.h"
#include "ui/WindowPatterns.h"
// The generated form names its root after the window's global reference.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#include "ui_AnniversaryWin.h"
#pragma GCC diagnostic pop

QPointer<TFrmAnniversary> FrmAnniversary;

namespace kelvara::calendar {

void OpenAnniversaryWindow(std::optional<DateCn::Date> new_on) {
    kelvara::ui::ShowOneInstanceModal(FrmAnniversary, nullptr, new_on);
}

AnniversaryNotifier& Anniversaries() {
    static AnniversaryNotifier notifier;
    return notifier;
}

void NotifyAnniversariesChanged() {
    emit Anniversaries().Changed();
}

std::vector<DateCn::Anniversary> LoadAnniversaries(std::string* error) {
    try {
        return data::AnniversaryStore(data::DefaultAnniversaryPath()).List();
    } catch (const std::exception& e) {
        if (error != nullptr) {
            *error = e.what();
        }
        return {};
    }
}

}  // namespace kelvara::calendar

namespace {

// The reminder box's row of a reminder (DateCn::kReminderChoices order).
int RemindIndex(int remind) {
    const auto* found =
        std::find(std::begin(DateCn::kReminderChoices), std::end(DateCn::kReminderChoices), remind);
    return found == std::end(DateCn::kReminderChoices)
               ? 0
               : static_cast<int>(found - std::begin(DateCn::kReminderChoices));
}

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TFrmAnniversary::TFrmAnniversary(QWidget* parent, std::optional<DateCn::Date> new_on)
    : QDialog(parent), ui_(std::make_unique<Ui::FrmAnniversary>()), new_on_(new_on) {
    ui_->setupUi(this);
    ui_->EntryList->setMinimumWidth(480);
    ui_->EntryList->setColumnWidth(0, 100);
    ui_->EntryList->setColumnWidth(1, 50);
    ui_->EntryList->setColumnWidth(2, 110);
    ui_->EditBox->setMinimumWidth(260);

    connect(ui_->NewButton, &QPushButton::clicked, this,
            [this] { kelvara::ui::Guarded([this] { NewButtonClick(); }); });
    connect(ui_->SaveButton, &QPushButton::clicked, this,
            [this] { kelvara::ui::Guarded([this] { SaveButtonClick(); }); });
    connect(ui_->DeleteButton, &QPushButton::clicked, this,
            [this] { kelvara::ui::Guarded([this] { DeleteButtonClick(); }); });
    connect(ui_->CloseButton, &QPushButton::clicked, this, &QDialog::close);
    connect(ui_->EntryList, &QTreeWidget::itemSelectionChanged, this,
            [this] { kelvara::ui::Guarded([this] { SelectionChanged(); }); });
    const auto calendar_changed = [this] {
        if (filling_) {
            return;
        }
        const bool lunar = ui_->LunarRadio->isChecked();
        int month = ui_->MonthBox->currentIndex() + 1;
        int day = ui_->DayBox->currentIndex() + 1;
        // A new entry of a calendar day switches to that day's date in the other calendar.
        if (new_on_ && editing_id_ == 0) {
            const DateCn::LunarCode code = DateCn::LunarDate(*new_on_);
            month = lunar ? std::abs(code / 100) : static_cast<int>(unsigned{new_on_->month()});
            day = lunar ? std::abs(code % 100) : static_cast<int>(unsigned{new_on_->day()});
            ui_->LeapBox->setChecked(lunar && code < 0);
        }
        FillMonthsAndDays(lunar, month, day);
        UpdateNextText();
    };
    connect(ui_->LunarRadio, &QRadioButton::toggled, this, calendar_changed);
    connect(ui_->MonthBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) {
            FillDays(ui_->LunarRadio->isChecked(), ui_->MonthBox->currentIndex() + 1,
                     ui_->DayBox->currentIndex() + 1);
            UpdateNextText();
        }
    });
    connect(ui_->DayBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) {
            UpdateNextText();
        }
    });
    connect(ui_->LeapBox, &QCheckBox::toggled, this, [this] { UpdateNextText(); });
    // A reminder left at the kind's default follows the kind to the new kind's default.
    connect(ui_->KindBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (filling_ || index < 0) {
            return;
        }
        const auto kind = static_cast<DateCn::AnniversaryKind>(index);
        if (RemindIndex(DateCn::DefaultReminder(shown_kind_)) == ui_->RemindBox->currentIndex()) {
            ui_->RemindBox->setCurrentIndex(RemindIndex(DateCn::DefaultReminder(kind)));
        }
        shown_kind_ = kind;
    });
    connect(ui_->FirstYearBox, &QSpinBox::valueChanged, this, [this] { UpdateNextText(); });
    WatchEditors();

    try {
        path_ = kelvara::data::DefaultAnniversaryPath();
    } catch (const std::exception& e) {
        usable_ = false;
        ui_->StatusLabel->setText(Q(e.what()));
    }
    Reload(0);
    NewButtonClick();
}

TFrmAnniversary::~TFrmAnniversary() = default;

// Every editor of the edit box counts, so an editor added to the form joins without a word here.
void TFrmAnniversary::WatchEditors() {
    const auto changed = [this] {
        if (!filling_) {
            dirty_ = true;
        }
    };
    for (QLineEdit* edit : ui_->EditBox->findChildren<QLineEdit*>()) {
        connect(edit, &QLineEdit::textChanged, this, changed);
    }
    for (QComboBox* box : ui_->EditBox->findChildren<QComboBox*>()) {
        connect(box, &QComboBox::currentIndexChanged, this, changed);
    }
    for (QAbstractButton* button : ui_->EditBox->findChildren<QAbstractButton*>()) {
        connect(button, &QAbstractButton::toggled, this, changed);
    }
    for (QSpinBox* box : ui_->EditBox->findChildren<QSpinBox*>()) {
        connect(box, &QSpinBox::valueChanged, this, changed);
    }
    for (QPlainTextEdit* edit : ui_->EditBox->findChildren<QPlainTextEdit*>()) {
        connect(edit, &QPlainTextEdit::textChanged, this, changed);
    }
    for (QWidget* editor : ui_->EditBox->findChildren<QWidget*>()) {
        if (qobject_cast<QPlainTextEdit*>(editor) == nullptr &&
            editor->parentWidget() == ui_->EditBox && editor->focusPolicy() != Qt::NoFocus) {
            editor->installEventFilter(this);
        }
    }
}

bool TFrmAnniversary::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        // With a box's list open, Enter picks the entry; the list has the keyboard then.
        const auto* box = qobject_cast<QComboBox*>(watched);
        if (enter && (box == nullptr || !box->view()->isVisible())) {
            ui_->SaveButton->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TFrmAnniversary::KeepOrDropChanges() {
    if (!dirty_ || !usable_) {
        return true;
    }
    const QString name = ui_->NameEdit->text().trimmed();
    const QString text = name.isEmpty()
                             ? QStringLiteral("新纪念日尚未保存，是否保存？")
                             : QStringLiteral("“%1”的修改尚未保存，是否保存？").arg(name);
    switch (kelvara::ui::AskSaveChanges(text)) {
        case kelvara::ui::SaveChoice::Save:
            SaveButtonClick();
            return !dirty_;  // a refused entry stays in the editor
        case kelvara::ui::SaveChoice::Discard:
            dirty_ = false;
            return true;
        case kelvara::ui::SaveChoice::Cancel:
            break;
    }
    return false;
}

void TFrmAnniversary::reject() {
    bool go = false;
    kelvara::ui::Guarded([&] { go = KeepOrDropChanges(); });
    if (go) {
        QDialog::reject();
    }
}

void TFrmAnniversary::SelectRow(std::int64_t id) {
    const QSignalBlocker blocker(ui_->EntryList);
    ui_->EntryList->clearSelection();
    for (int i = 0; i < ui_->EntryList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ui_->EntryList->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toLongLong() == id) {
            ui_->EntryList->setCurrentItem(item);
            item->setSelected(true);
        }
    }
}

void TFrmAnniversary::Reload(std::int64_t select_id) {
    entries_.clear();
    if (usable_) {
        try {
            entries_ = kelvara::data::AnniversaryStore(path_).List();
        } catch (const std::exception& e) {
            // The file stays as it is; the window shows nothing and changes nothing.
            usable_ = false;
            ui_->StatusLabel->setText(QStringLiteral("纪念日无法使用：") + Q(e.what()));
            kelvara::ui::ReportError(Q(e.what()));
        }
    }
    for (QWidget* w :
         {static_cast<QWidget*>(ui_->SaveButton), static_cast<QWidget*>(ui_->DeleteButton),
          static_cast<QWidget*>(ui_->NewButton), static_cast<QWidget*>(ui_->EditBox)}) {
        w->setEnabled(usable_);
    }
    const QSignalBlocker blocker(ui_->EntryList);
    ui_->EntryList->clear();
    const DateCn::Date today = kelvara::ui::CalendarToday();
    QTreeWidgetItem* selected = nullptr;
    for (const DateCn::Anniversary& e : entries_) {
        auto* item = new QTreeWidgetItem(ui_->EntryList);
        item->setText(0, Q(e.name));
        item->setText(1, Q(DateCn::KindName(e.kind)));
        item->setText(2, Q(DateCn::AnniversaryDateText(e)));
        item->setText(3, Q(DateCn::NextOccurrenceText(e, today)));
        item->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(e.id));
        if (e.id == select_id) {
            selected = item;
        }
    }
    if (selected != nullptr) {
        ui_->EntryList->setCurrentItem(selected);
        selected->setSelected(true);
    }
}

void TFrmAnniversary::FillMonthsAndDays(bool lunar, int month, int day) {
    filling_ = true;
    ui_->MonthBox->clear();
    for (int m = 1; m <= 12; ++m) {
        ui_->MonthBox->addItem(lunar ? Q(DateCn::kLunarMonthNames[m]) + QStringLiteral("月")
                                     : QStringLiteral("%1月").arg(m));
    }
    ui_->MonthBox->setCurrentIndex(month - 1);
    ui_->LeapBox->setEnabled(lunar);
    if (!lunar) {
        ui_->LeapBox->setChecked(false);
    }
    filling_ = false;
    FillDays(lunar, month, day);
}

void TFrmAnniversary::FillDays(bool lunar, int month, int day) {
    filling_ = true;
    ui_->DayBox->clear();
    const int days = lunar ? 30 : DateCn::DaysInMonth(2000, month);  // 29 February is a date
    for (int d = 1; d <= days; ++d) {
        ui_->DayBox->addItem(lunar ? Q(DateCn::kLunarDayNames[d]) : QStringLiteral("%1日").arg(d));
    }
    ui_->DayBox->setCurrentIndex(std::min(day, days) - 1);
    filling_ = false;
}

void TFrmAnniversary::ShowEntry(const DateCn::Anniversary& e) {
    filling_ = true;
    ui_->NameEdit->setText(Q(e.name));
    ui_->KindBox->setCurrentIndex(static_cast<int>(e.kind));
    ui_->LunarRadio->setChecked(e.lunar);
    ui_->SolarRadio->setChecked(!e.lunar);
    ui_->LeapBox->setChecked(e.leap);
    ui_->FirstYearBox->setValue(e.first_year);
    ui_->NoteEdit->setPlainText(Q(e.note));
    ui_->RemindBox->setCurrentIndex(RemindIndex(e.remind));
    shown_kind_ = e.kind;
    filling_ = false;
    FillMonthsAndDays(e.lunar, e.month, e.day);
    ui_->LeapBox->setChecked(e.leap);
    UpdateNextText();
}

DateCn::Anniversary TFrmAnniversary::EditedEntry() const {
    DateCn::Anniversary e;
    e.id = editing_id_;
    const QByteArray name = ui_->NameEdit->text().toUtf8();
    e.name = kelvara::text::Trim(
        std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
    e.kind = static_cast<DateCn::AnniversaryKind>(std::max(0, ui_->KindBox->currentIndex()));
    e.lunar = ui_->LunarRadio->isChecked();
    e.leap = e.lunar && ui_->LeapBox->isChecked();
    e.month = ui_->MonthBox->currentIndex() + 1;
    e.day = ui_->DayBox->currentIndex() + 1;
    e.first_year = ui_->FirstYearBox->value();
    e.note = ui_->NoteEdit->toPlainText().toStdString();
    const int remind = std::clamp(ui_->RemindBox->currentIndex(), 0,
                                  static_cast<int>(std::size(DateCn::kReminderChoices)) - 1);
    e.remind = DateCn::kReminderChoices[static_cast<std::size_t>(remind)];
    return e;
}

void TFrmAnniversary::UpdateNextText() {
    if (filling_) {
        return;
    }
    DateCn::Anniversary e = EditedEntry();
    if (e.name.empty()) {
        e.name.assign(1, '-');  // the date alone decides the next occurrence
    }
    const std::string next = DateCn::NextOccurrenceText(e, kelvara::ui::CalendarToday());
    ui_->NextLabel->setText(next.empty() ? QString() : QStringLiteral("下次：") + Q(next));
}

void TFrmAnniversary::SelectionChanged() {
    const QList<QTreeWidgetItem*> items = ui_->EntryList->selectedItems();
    if (items.isEmpty()) {
        return;
    }
    const auto id = items.front()->data(0, Qt::UserRole).toLongLong();
    if (id == editing_id_) {
        return;
    }
    if (!KeepOrDropChanges()) {
        SelectRow(editing_id_);  // back to the entry being edited
        return;
    }
    SelectRow(id);  // saving reloads the list
    for (const DateCn::Anniversary& e : entries_) {
        if (e.id == id) {
            editing_id_ = id;
            ShowEntry(e);
            dirty_ = false;
            return;
        }
    }
}

void TFrmAnniversary::NewButtonClick() {
    if (!KeepOrDropChanges()) {
        return;
    }
    editing_id_ = 0;
    {
        const QSignalBlocker blocker(ui_->EntryList);
        ui_->EntryList->clearSelection();
    }
    DateCn::Anniversary e;
    e.kind = DateCn::AnniversaryKind::Anniversary;
    e.remind = DateCn::DefaultReminder(e.kind);
    if (new_on_) {
        const DateCn::LunarCode code = DateCn::LunarDate(*new_on_);
        if (code != 0) {
            e.month = std::abs(code / 100);
            e.day = std::abs(code % 100);
            e.leap = code < 0;
        } else {
            e.lunar = false;
            e.month = static_cast<int>(unsigned{new_on_->month()});
            e.day = static_cast<int>(unsigned{new_on_->day()});
        }
    }
    ShowEntry(e);
    dirty_ = false;
    ui_->NameEdit->setFocus();
}

void TFrmAnniversary::SaveButtonClick() {
    if (!usable_) {
        return;
    }
    const DateCn::Anniversary e = EditedEntry();
    if (const std::string problem = DateCn::ValidateAnniversary(e); !problem.empty()) {
        ShowNotice(Q(problem));
        return;
    }
    kelvara::data::AnniversaryStore store(path_);
    std::int64_t id = e.id;
    if (id == 0) {
        id = store.Add(e);
    } else if (!store.Update(e)) {
        ShowNotice(QStringLiteral("这条纪念日已被删除。"));
        id = 0;
    }
    editing_id_ = id;
    dirty_ = false;
    new_on_.reset();
    Reload(id);
    kelvara::calendar::NotifyAnniversariesChanged();
}

void TFrmAnniversary::DeleteButtonClick() {
    if (!usable_ || editing_id_ == 0) {
        return;
    }
    const DateCn::Anniversary e = EditedEntry();
    if (!kelvara::ui::AskQuestion(QStringLiteral("确定删除“%1”吗？").arg(Q(e.name)))) {
        return;
    }
    kelvara::data::AnniversaryStore(path_).Remove(editing_id_);
    dirty_ = false;
    kelvara::calendar::NotifyAnniversariesChanged();
    Reload(0);
    NewButtonClick();
}
