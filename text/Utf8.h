#pragma once
#include <cstddef>
#include <string_view>

namespace kelvara::text {

// Length of the UTF-8 sequence that starts with byte b; 1 for ASCII and for a byte that cannot
// start a sequence (so a walk over bad input still moves on).
constexpr std::size_t Utf8SequenceLength(unsigned char b) {
    if (b >= 0xF0 && b <= 0xF4) {
        return 4;
    }
    if (b >= 0xE0 && b <= 0xEF) {
        return 3;
    }
    if (b >= 0xC2 && b <= 0xDF) {
        return 2;
    }
    return 1;
}

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF) without NUL, DEL or
// other control characters; with allow_line_controls, tab and line breaks are accepted.
bool IsCleanUtf8(std::string_view s, bool allow_line_controls);

}  // namespace kelvara::text
