#pragma once
// Pieces the day search's files share: the data file's lists of terms (joined by blanks, "无"
// for none) and texts made of several parts. Qt-free; texts are UTF-8.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelvara::almanac::parts {

inline constexpr std::string_view kNone = "无";

// The character that starts at pos, or an empty view at the end.
std::string_view CharAt(std::string_view s, std::size_t pos);
// The characters of a UTF-8 text.
std::vector<std::string_view> Chars(std::string_view s);

// Calls f for each term of a list joined by blanks.
template <typename F>
void ForEachTerm(std::string_view list, F&& f) {
    std::size_t pos = 0;
    while (pos < list.size()) {
        while (pos < list.size() && static_cast<unsigned char>(list[pos]) <= 32) {
            ++pos;
        }
        std::size_t end = pos;
        while (end < list.size() && static_cast<unsigned char>(list[end]) > 32) {
            ++end;
        }
        if (end > pos) {
            f(list.substr(pos, end - pos));
        }
        pos = end;
    }
}

// The list with `first` moved to its front ("" when the list is empty or "无").
std::string TermFirst(std::string_view list, std::string_view first);

// The parts joined by the separator.
std::string Joined(const std::vector<std::string>& parts, std::string_view separator);

// Whether any 煞 direction is ticked.
bool AnyExcluded(const std::array<bool, 4>& excluded);

}  // namespace kelvara::almanac::parts
