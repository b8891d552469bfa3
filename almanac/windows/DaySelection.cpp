#include "almanac/windows/DaySelection.h"

#include "almanac/DaySearch.h"
#include "almanac/windows/MemoPrinter.h"
#include "almanac/windows/WindowText.h"
#include "data/ConnectionStrings.h"
#include "data/DayStore.h"
#include "ui/Seams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QPlainTextEdit>

namespace kelvara::almanac {

void ShowToday(const DaySelectionControls& c) {
    if (c.persons.empty()) {
        return;
    }
    const QDate today = QDate::currentDate();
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
        request.today = ToYmd(QDate::currentDate());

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
