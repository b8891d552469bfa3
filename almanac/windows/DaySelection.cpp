#include "almanac/windows/DaySelection.h"

#include "almanac/DaySearch.h"
#include "almanac/windows/MemoPrinter.h"
#include "data/ConnectionStrings.h"
#include "data/DayStore.h"
#include "ui/Holidays.h"
#include "ui/Seams.h"
#include "ui/Text.h"
#include "ui/WindowPatterns.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

#include <memory>
#include <optional>
#include <string>

namespace kelvara::almanac {

DaySelectionWindow::DaySelectionWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {}

DaySelectionWindow::~DaySelectionWindow() = default;

void DaySelectionWindow::Wire(QPushButton* search, QPushButton* print, QPushButton* close) {
    connect(search, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(print, &QPushButton::clicked, this, [this] { RzBitBtn3Click(); });
    if (close != nullptr) {
        connect(close, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
    }
    ui::KeepTypedText(this);
    for (QComboBox* box : findChildren<QComboBox*>()) {
        box->installEventFilter(this);
    }
}

bool DaySelectionWindow::eventFilter(QObject* watched, QEvent* event) {
    if (ui::IsEnterInClosedComboBox(watched, event)) {
        RzBitBtn1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void DaySelectionWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
    }
}

void DaySelectionWindow::closeEvent(QCloseEvent* event) {
    FormClose();
    QDialog::closeEvent(event);
}

void DaySelectionWindow::FormShow() {
    ShowToday(controls_);
}

void DaySelectionWindow::RzBitBtn1Click() {
    SearchIntoMemo(controls_, Activity());
}

void DaySelectionWindow::RzBitBtn3Click() {
    PrintMemoOf(controls_.memo);
}

void DaySelectionWindow::RzBitBtn2Click() {
    close();
}

void ShowToday(const DaySelectionControls& c) {
    if (c.persons.empty()) {
        return;
    }
    const QDate today = ui::Today();
    const PersonRow& first = c.persons.front();
    first.year->setEditText(today.toString(QStringLiteral("yyyy")));
    first.month->setEditText(today.toString(QStringLiteral("MM")));
    first.day->setEditText(today.toString(QStringLiteral("dd")));
    for (std::size_t i = 1; i < c.persons.size(); ++i) {
        c.persons[i].year->setEditText(first.year->currentText());
        c.persons[i].month->setEditText(first.month->currentText());
        c.persons[i].day->setEditText(first.day->currentText());
    }
}

void SearchIntoMemo(const DaySelectionControls& c, const QString& activity) {
    kelvara::ui::Guarded([&] {
        DaySearchRequest request;
        request.activity = activity.toStdString();
        request.range = c.range->currentText().toStdString();
        request.choice = c.choice->currentText().toStdString();
        for (const PersonRow& p : c.persons) {
            if (p.cb->isChecked()) {
                request.persons.push_back(BirthInput{
                    p.name.toStdString(), p.year->currentText().toStdString(),
                    p.month->currentText().toStdString(), p.day->currentText().toStdString()});
            }
        }
        for (std::size_t i = 0; i < c.sha.size(); ++i) {
            request.excluded_sha[i] = c.sha[i] != nullptr && c.sha[i]->isChecked();
        }
        request.today = ui::ToYmd(ui::Today());
        // Read when the first day is found, after the almanac rows: a data file that cannot be
        // read is reported for the almanac first.
        auto holidays = std::make_shared<std::optional<calendar::HolidayCalendar>>();
        request.rest_or_work = [holidays](std::chrono::year_month_day date) {
            if (!*holidays) {
                *holidays = ui::LoadHolidays();
            }
            return std::string((*holidays)->RestOrWork(date));
        };

        const DaySearchOutcome outcome =
            SearchDays(request, data::DayStore(data::BirthConnectionString()));
        if (!outcome.notice.empty()) {
            ShowNotice(QString::fromStdString(outcome.notice));
            return;
        }
        c.memo->setPlainText(QString::fromStdString(outcome.text));
    });
}

void PrintMemoOf(const QPlainTextEdit* memo) {
    kelvara::ui::Guarded([&] { PrintMemo(memo->toPlainText(), memo->font()); });
}

}  // namespace kelvara::almanac
