#pragma once
// Text and date conversions between the windows' Qt values and the core's UTF-8 texts and
// calendar dates.
#include "text/Trim.h"

#include <QDate>
#include <QString>

#include <chrono>
#include <string>

namespace kelvara::ui {

// The text with every character of code 32 or below removed from both ends.
inline QString Trimmed(const QString& s) {
    return QString::fromStdString(text::Trim(s.toStdString()));
}

inline std::chrono::year_month_day ToYmd(const QDate& d) {
    return std::chrono::year_month_day{std::chrono::year(d.year()),
                                       std::chrono::month(static_cast<unsigned>(d.month())),
                                       std::chrono::day(static_cast<unsigned>(d.day()))};
}

inline QDate ToQDate(std::chrono::year_month_day d) {
    return QDate(static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
                 static_cast<int>(static_cast<unsigned>(d.day())));
}

}  // namespace kelvara::ui
