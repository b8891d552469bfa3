#pragma once
// The reminders' files outside the data folder:
// - the settings: $XDG_CONFIG_HOME/kelvara/kelvara.conf (~/.config/kelvara/), written by the
//   program through Qt's INI settings and read here as well, so that kelvara-cli sees the same
//   switches;
// - what was sent: $XDG_STATE_HOME/kelvara/reminded (~/.local/state/kelvara/), one line
//   "yyyy-mm-dd<TAB>key" per item sent that day. Only the current day's lines are kept.
// Folders from the environment at every call; a relative XDG_* path counts as unset.
#include <string>
#include <vector>

#include "calendar/Reminders.h"

namespace kelvara::data {

// The folder kelvara's files live in under an XDG base folder: $<variable>/kelvara when the
// variable is an absolute path, otherwise $HOME/<fallback>/kelvara. Throws DataError when
// neither is set.
std::string XdgFolder(const char* variable, const char* fallback);

std::string DefaultSettingsPath();       // .../kelvara/kelvara.conf
std::string DefaultReminderStatePath();  // .../kelvara/reminded

// The switches in the settings file; the defaults for a missing file. For a file that cannot
// be read or is damaged, `problem` says so ("<path> 第 n 行：…") and the defaults are returned.
calendar::ReminderSettings LoadReminderSettings(const std::string& path, std::string* problem);

// The record of the items sent today, held locked (flock) from construction until
// destruction, so that two programs reminding at once (the login entry and the running
// program) do not send an item twice. Throws DataError when the file cannot be made or read.
class ReminderLog {
  public:
    ReminderLog(std::string path, std::string today);  // today as yyyy-mm-dd
    ~ReminderLog();
    ReminderLog(const ReminderLog&) = delete;
    ReminderLog& operator=(const ReminderLog&) = delete;

    bool Sent(const std::string& key) const;
    // Records the key and writes the file at once (today's lines only). Throws DataError.
    void MarkSent(const std::string& key);

  private:
    std::string path_;
    std::string today_;
    std::vector<std::string> keys_;
    int fd_ = -1;
};

}  // namespace kelvara::data
