#include "text/DateText.h"

#include "text/Trim.h"

#include <cstdio>
#include <string>

namespace kelvara::text {

namespace {

// Parses one unsigned decimal number from the front of s up to '-' or the end; leading zeros
// are allowed, values past 99999 are refused early so nothing overflows.
std::optional<unsigned> TakeNumber(std::string_view& s) {
    std::size_t i = 0;
    unsigned value = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        value = value * 10 + static_cast<unsigned>(s[i] - '0');
        if (value > 99999) {
            return std::nullopt;
        }
        ++i;
    }
    if (i == 0) {
        return std::nullopt;
    }
    s.remove_prefix(i);
    return value;
}

bool TakeDash(std::string_view& s) {
    if (s.empty() || s.front() != '-') {
        return false;
    }
    s.remove_prefix(1);
    return true;
}

}  // namespace

std::optional<std::chrono::year_month_day> ParseDateText(std::string_view text) {
    const auto year = TakeNumber(text);
    if (!year || !TakeDash(text)) {
        return std::nullopt;
    }
    const auto month = TakeNumber(text);
    if (!month || !TakeDash(text)) {
        return std::nullopt;
    }
    const auto day = TakeNumber(text);
    if (!day || !text.empty()) {
        return std::nullopt;
    }
    if (*year < 1 || *year > 9999 || *month < 1 || *month > 12 || *day < 1 || *day > 31) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{static_cast<int>(*year)},
                                           std::chrono::month{*month}, std::chrono::day{*day}};
    if (!date.ok()) {
        return std::nullopt;
    }
    return date;
}

std::string FormatIsoDate(std::chrono::year_month_day date) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return buffer;
}

std::string AsciiDigits(std::string_view text) {
    // ０..９ are U+FF10..U+FF19: EF BC 90..99 in UTF-8.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
        if (i + 2 < text.size() && byte(i) == 0xEF && byte(i + 1) == 0xBC && byte(i + 2) >= 0x90 &&
            byte(i + 2) <= 0x99) {
            out += static_cast<char>('0' + (byte(i + 2) - 0x90));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

DateQuery CheckDateQuery(std::string_view year, std::string_view month, std::string_view day) {
    DateQuery q;
    q.year = Trim(AsciiDigits(year));
    q.month = Trim(AsciiDigits(month));
    q.day = Trim(AsciiDigits(day));
    if (q.year.empty()) {
        q.notice = "请选择年!";
    } else if (q.month.empty()) {
        q.notice = "请选择月!";
    } else if (q.day.empty()) {
        q.notice = "请选择日!";
    } else {
        q.text = q.year + "-" + q.month + "-" + q.day;
        if (const auto date = ParseDateText(q.text)) {
            q.date = *date;
        } else {
            q.text.clear();
            q.notice = "请选择有效的日期!";
        }
    }
    return q;
}

}  // namespace kelvara::text
