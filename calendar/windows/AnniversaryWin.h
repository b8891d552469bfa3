#pragma once
// The anniversaries window "纪念日": the user's birthdays, anniversaries and memorial days with
// their next occurrence, and an editor to add, change and delete them. The entries live in the
// user's own data file (data/AnniversaryStore.h); a file that cannot be used is reported and
// the window stays usable for reading nothing.
#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calendar/Anniversary.h"

class QTreeWidgetItem;
namespace Ui {
class FrmAnniversary;
}

class TFrmAnniversary : public QDialog {
    Q_OBJECT
  public:
    // With `new_on`, the editor starts a new entry on that day's lunar date.
    explicit TFrmAnniversary(QWidget* parent = nullptr,
                             std::optional<DateCn::Date> new_on = std::nullopt);
    ~TFrmAnniversary() override;

    const std::vector<DateCn::Anniversary>& Entries() const { return entries_; }

    // Button handlers. Enter in any box of the window saves, as 保存 does.
    void NewButtonClick();
    void SaveButtonClick();
    void DeleteButtonClick();

    // Whether the entry in the editor has changes not yet saved.
    bool Dirty() const { return dirty_; }

    // Esc and closing ask first when the entry has unsaved changes.
    void reject() override;

  protected:
    // Enter in a box of the entry (but the note's, where it starts a new line) saves.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Marks the entry changed whenever the user changes any editor of the edit box.
    void WatchEditors();
    // Before the editor shows another entry or the window closes: when the entry has unsaved
    // changes, asks 保存 / 不保存 / 取消. True when the window may go on (saved or dropped).
    bool KeepOrDropChanges();
    void SelectRow(std::int64_t id);
    void Reload(std::int64_t select_id);
    void ShowEntry(const DateCn::Anniversary& entry);
    void FillMonthsAndDays(bool lunar, int month, int day);
    void FillDays(bool lunar, int month, int day);
    DateCn::Anniversary EditedEntry() const;
    void UpdateNextText();
    void SelectionChanged();

    std::unique_ptr<Ui::FrmAnniversary> ui_;
    std::string path_;
    std::vector<DateCn::Anniversary> entries_;
    std::int64_t editing_id_ = 0;  // 0: a new entry
    std::optional<DateCn::Date> new_on_;
    bool usable_ = true;
    bool filling_ = false;
    bool dirty_ = false;
    DateCn::AnniversaryKind shown_kind_ = DateCn::AnniversaryKind::Anniversary;
};

// The live anniversaries window, or nothing.
extern QPointer<TFrmAnniversary> FrmAnniversary;

namespace kelvara::calendar {

// Opens the anniversaries window (one instance, modal); with a day, on a new entry for it.
void OpenAnniversaryWindow(std::optional<DateCn::Date> new_on = std::nullopt);

// Says when the user's anniversaries were added to, changed or removed while the program runs,
// for the windows that show them.
class AnniversaryNotifier : public QObject {
    Q_OBJECT
  signals:
    void Changed();
};
AnniversaryNotifier& Anniversaries();
void NotifyAnniversariesChanged();

// The anniversaries of the user's data file; empty when there is none or it cannot be read
// (the reason in `error` when given).
std::vector<DateCn::Anniversary> LoadAnniversaries(std::string* error = nullptr);

}  // namespace kelvara::calendar
