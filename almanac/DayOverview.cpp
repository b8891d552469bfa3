#include "almanac/DayOverview.h"

#include "almanac/DaySearchParts.h"
#include "text/Trim.h"

namespace kelvara::almanac::overview {

namespace {

using parts::CharAt;
using parts::ForEachTerm;

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

}  // namespace

std::string LunarOf(std::string_view nn) {
    const std::string_view trimmed = text::TrimView(nn);
    const std::string_view first = trimmed.substr(0, trimmed.find(' '));
    if (first.rfind("农历", 0) != 0) {
        return {};
    }
    return std::string(first);
}

std::string TianshenOf(std::string_view nn) {
    std::string found;
    ForEachTerm(nn, [&](std::string_view word) {
        if (found.empty() && (EndsWith(word, "黄道日") || EndsWith(word, "黑道日"))) {
            found = word;
        }
    });
    return found;
}

std::string JianchuOf(std::string_view wuhang) {
    std::string found;
    ForEachTerm(wuhang, [&](std::string_view word) {
        constexpr std::string_view kZhiwei = "执位";
        if (found.empty() && EndsWith(word, kZhiwei) && word.size() > kZhiwei.size()) {
            found = std::string(CharAt(word, 0)) + "日";
        }
    });
    return found;
}

}  // namespace kelvara::almanac::overview
