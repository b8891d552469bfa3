#pragma once
// What the activity-day and wedding-day windows share: their person rows, today's date on
// show, the day search behind "测算" and printing the result memo.
#include <QString>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;

namespace kelvara::almanac {

struct PersonRow {
    QString name;  // how notices name the person
    QCheckBox* cb;
    QComboBox* year;
    QComboBox* month;
    QComboBox* day;
};

struct DaySelectionControls {
    QComboBox* range;   // SYear
    QComboBox* choice;  // SMonth
    std::vector<PersonRow> persons;
    std::array<QCheckBox*, 4> sha{};  // 煞东 煞南 煞西 煞北, or null
    QPlainTextEdit* memo;
};

// Today's date into person 1 (yyyy, MM, dd) and person 1's texts into every other person.
void ShowToday(const DaySelectionControls& c);

// Searches the days of the activity and writes the result into the memo; a refused input
// gives a notice, a data error goes to the error report, and the memo keeps its text.
void SearchIntoMemo(const DaySelectionControls& c, const QString& activity);

// Prints the memo's text at once (nothing when it is blank).
void PrintMemoOf(const QPlainTextEdit* memo);

}  // namespace kelvara::almanac
