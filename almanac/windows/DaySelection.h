#pragma once
// What the activity-day and wedding-day windows share: their person rows, today's date on
// show, the day search behind "测算", printing the result memo and closing.
#include <QDialog>
#include <QString>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace kelvara::almanac {

struct PersonRow {
    QString name;  // how notices name the person
    QCheckBox* cb;
    QComboBox* year;
    QComboBox* month;
    QComboBox* day;
};

struct DaySelectionControls {
    QComboBox* range = nullptr;   // the form's SYear: the search range ("3天以内" ...)
    QComboBox* choice = nullptr;  // the form's SMonth: "宜" or "忌"
    std::vector<PersonRow> persons;
    std::array<QCheckBox*, 4> sha{};  // 煞东 煞南 煞西 煞北, or null
    QPlainTextEdit* memo = nullptr;   // the result memo (Memo1)
};

// The base of the two day-selection windows. A window fills controls_ from its form and calls
// Wire(); its own part is the activity it searches for and its global reference.
class DaySelectionWindow : public QDialog {
  public:
    ~DaySelectionWindow() override;

    // The person rows, the 煞 boxes and the memo, as the search reads them.
    const DaySelectionControls& Controls() const { return controls_; }
    // The activity searched for.
    virtual QString Activity() const = 0;

    void FormShow();        // today's date into the person rows
    void RzBitBtn1Click();  // "测算": the search into the memo
    void RzBitBtn3Click();  // "打印": the memo on the printer
    void RzBitBtn2Click();  // "关闭"

  protected:
    explicit DaySelectionWindow(QWidget* parent);
    // Connects the search, print and close buttons (close may be null); Enter in any combo box
    // of the window, its list closed, runs the search too.
    void Wire(QPushButton* search, QPushButton* print, QPushButton* close);
    // Frees the window when it has closed and clears its global reference.
    virtual void FormClose() = 0;

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    DaySelectionControls controls_;
};

// Today's date into person 1 (yyyy, MM, dd) and person 1's texts into every other person.
void ShowToday(const DaySelectionControls& c);

// Searches the days of the activity and writes the result into the memo; a refused input
// gives a notice, a data error goes to the error report, and the memo keeps its text.
void SearchIntoMemo(const DaySelectionControls& c, const QString& activity);

// Prints the memo's text at once (nothing when it is blank).
void PrintMemoOf(const QPlainTextEdit* memo);

}  // namespace kelvara::almanac
