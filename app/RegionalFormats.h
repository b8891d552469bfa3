#pragma once
// The five date and time formats the program formats and reads dates with. They belong to this
// program alone: start-up puts the wanted values in place here, and the user's desktop or
// locale settings are neither read nor changed. Date text typed by the user is read with
// kelvara::text::ParseDateText, which follows the same year-month-day rule under any LANG.
#include <QDate>
#include <QString>
#include <QTime>

#include <array>
#include <cstddef>
#include <string>

namespace kelvara::app {

enum class FormatSetting : std::size_t {
    LongDate,       // "yyyy'年'M'月'd'日'"
    ShortDate,      // "yyyy-MM-dd"
    TimeFormat,     // "H:mm:ss"
    DateSeparator,  // "-"
    TimeSeparator,  // ":"
};
inline constexpr std::size_t kFormatSettingCount = 5;

// The wanted value of each setting, in the order they are checked.
const std::array<std::string, kFormatSettingCount>& WantedFormats();

struct RegionalFormats {
    std::array<std::string, kFormatSettingCount> values;
    const std::string& Get(FormatSetting setting) const {
        return values[static_cast<std::size_t>(setting)];
    }
};

// The program's own settings, holding the wanted values from the start (one GUI thread uses
// them).
RegionalFormats& ProgramFormats();

// For each setting in order: trims the current value of blanks and control characters, compares
// it with the wanted value byte for byte and writes the wanted value only if they differ.
// Returns how many settings were written.
int EnsureRegionalFormats(RegionalFormats& formats);
// The same for the program's own settings; called once at start-up.
int EnsureRegionalFormats();

// Dates and times written with the program's settings, whatever the locale.
QString LongDateText(QDate date);
QString ShortDateText(QDate date);
QString TimeText(QTime time);

}  // namespace kelvara::app
