#pragma once
// The user's anniversaries in their own SQLite file, read and written by the program:
// $XDG_DATA_HOME/kelvara/anniversaries.db (~/.local/share/kelvara/ without XDG_DATA_HOME).
//
// - The file is made only when the first entry is added; listing with no file creates
//   nothing. A missing folder is created then.
// - Each change is one transaction, so a crash or a kill leaves the file as it was before the
//   change or after it. Several programs may use the file at once: a writer waits for another
//   (rollback journal, busy timeout) instead of failing at once.
// - The file is recognised by its application id and schema version. A file that is not ours,
//   was made by a newer version or is damaged is reported with a DataError and never written.
// - Each entry gets a random token when it is added (Anniversary::token). A file of schema
//   version 1 (earlier versions, no tokens) is read as it is, its entries without tokens; the
//   first change to it also gives every entry a token and makes it version 2, in the same
//   transaction. A file of version 2 (no reminders) is read with each entry's kind's default
//   reminder (DateCn::DefaultReminder); the first change stores those reminders and makes it
//   version 3. A change that finds nothing to change leaves the file as it was.
#include <cstdint>
#include <string>
#include <vector>

#include "calendar/Anniversary.h"
#include "data/DataError.h"

namespace kelvara::data {

inline constexpr std::int32_t kAnniversaryApplicationId = 0x4B4C5641;  // "KLVA"
inline constexpr int kAnniversarySchemaVersion = 3;

// The file's path from the environment; throws DataError when neither an absolute
// XDG_DATA_HOME nor HOME is set.
std::string DefaultAnniversaryPath();

class AnniversaryStore {
  public:
    explicit AnniversaryStore(std::string path);
    const std::string& Path() const { return path_; }

    // Every entry in the order they were added; empty when there is no file.
    std::vector<DateCn::Anniversary> List() const;
    // Stores a new entry with a new token (entry.id and entry.token are not used) and returns
    // its id (ids are never reused). Throws DataError, or std::invalid_argument with the
    // validation message for an entry that cannot be stored.
    std::int64_t Add(const DateCn::Anniversary& entry);
    // Replaces the entry with entry.id, keeping its token; false when there is no such entry.
    bool Update(const DateCn::Anniversary& entry);
    // False when there is no such entry (or no file).
    bool Remove(std::int64_t id);

  private:
    std::string path_;
};

}  // namespace kelvara::data
