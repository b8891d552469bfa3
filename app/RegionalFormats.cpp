#include "app/RegionalFormats.h"

#include "text/Trim.h"

namespace kelvara::app {

const std::array<std::string, kFormatSettingCount>& WantedFormats() {
    static const std::array<std::string, kFormatSettingCount> wanted = {
        "yyyy'年'M'月'd'日'", "yyyy-MM-dd", "H:mm:ss", "-", ":"};
    return wanted;
}

RegionalFormats& ProgramFormats() {
    // Right from the start, so that windows used without the start-up step (tests) format
    // dates correctly too.
    static RegionalFormats formats{WantedFormats()};
    return formats;
}

int EnsureRegionalFormats(RegionalFormats& formats) {
    int written = 0;
    const auto& wanted = WantedFormats();
    for (std::size_t i = 0; i < kFormatSettingCount; ++i) {
        if (text::TrimView(formats.values[i]) != wanted[i]) {
            formats.values[i] = wanted[i];
            ++written;
        }
    }
    return written;
}

int EnsureRegionalFormats() {
    return EnsureRegionalFormats(ProgramFormats());
}

namespace {
QString Format(FormatSetting setting) {
    return QString::fromStdString(ProgramFormats().Get(setting));
}
}  // namespace

QString LongDateText(QDate date) {
    return date.toString(Format(FormatSetting::LongDate));
}
QString ShortDateText(QDate date) {
    return date.toString(Format(FormatSetting::ShortDate));
}
QString TimeText(QTime time) {
    return time.toString(Format(FormatSetting::TimeFormat));
}

}  // namespace kelvara::app
