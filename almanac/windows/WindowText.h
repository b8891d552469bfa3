#pragma once
// Small text helpers the almanac windows share.
#include "text/Trim.h"

#include <QDate>
#include <QString>

#include <chrono>
#include <string>

namespace kelvara::almanac {

// The text with every character of code 32 or below removed from both ends.
inline QString Trimmed(const QString& s) {
    return QString::fromStdString(text::Trim(s.toStdString()));
}

inline std::chrono::year_month_day ToYmd(const QDate& d) {
    return std::chrono::year_month_day{std::chrono::year(d.year()),
                                       std::chrono::month(static_cast<unsigned>(d.month())),
                                       std::chrono::day(static_cast<unsigned>(d.day()))};
}

}  // namespace kelvara::almanac
