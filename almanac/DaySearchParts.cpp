/*
 * Splits UTF-8 text into characters, reorders a blank-separated term list so that one chosen term
 * leads, joins strings with a separator, and tests whether any of four flags is set. CharAt
 * measures each character from its lead byte with text::Utf8SequenceLength, and Chars walks the
 * text by those lengths.
 */
#include "almanac/DaySearchParts.h"

#include <algorithm>

#include "text/Utf8.h"

namespace kelvara::almanac::parts {

std::string_view CharAt(std::string_view s, std::size_t pos) {
    if (pos >= s.size()) {
        return {};
    }
    // substr clamps the count, so a sequence cut short at the end of the text yields only the
    // bytes that remain.
    return s.substr(pos, text::Utf8SequenceLength(static_cast<unsigned char>(s[pos])));
}

std::vector<std::string_view> Chars(std::string_view s) {
    std::vector<std::string_view> chars;
    for (std::size_t pos = 0; pos < s.size();) {
        chars.push_back(CharAt(s, pos));
        pos += chars.back().size();
    }
    return chars;
}

std::string TermFirst(std::string_view list, std::string_view first) {
    std::string front;
    std::string rest;
    ForEachTerm(list, [&](std::string_view term) {
        if (term == kNone) {
            return;
        }
        // Only the first occurrence of `first` goes to the front, and later copies stay in rest in
        // their order. For example, "乙 甲 丙" with first "丙" gives "丙 乙 甲".
        std::string& into = (front.empty() && term == first) ? front : rest;
        if (!into.empty()) {
            into += ' ';
        }
        into += term;
    });
    if (front.empty()) {
        return rest;
    }
    return rest.empty() ? front : front + ' ' + rest;
}

std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const std::string& p : parts) {
        if (!text.empty()) {
            text += separator;
        }
        text += p;
    }
    return text;
}

bool AnyExcluded(const std::array<bool, 4>& excluded) {
    return std::find(excluded.begin(), excluded.end(), true) != excluded.end();
}

}  // namespace kelvara::almanac::parts
