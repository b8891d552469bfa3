#pragma once
// The one check of text that comes from outside the program (the user's files, the data files,
// command-line arguments, what is typed into the windows), and the decoding it rests on.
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

// One character at the start of a text: its code point and its length in bytes; length 0 when
// the text does not start with strict UTF-8 (overlong forms, surrogates, code points above
// U+10FFFF, a cut or broken sequence, or an empty text).
struct Utf8Char {
    char32_t code = 0;
    std::size_t length = 0;
};
Utf8Char DecodeUtf8(std::string_view s);

// C0 controls, DEL and the C1 controls U+0080..U+009F.
constexpr bool IsControlChar(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Characters that change how the text around them is shown without being seen themselves:
// zero-width characters and marks (U+200B..U+200F), bidirectional embeddings and overrides
// (U+202A..U+202E) and isolates (U+2066..U+2069), and U+FEFF. A name holding one can show as
// another name.
constexpr bool IsInvisibleFormatting(char32_t c) {
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

// Which control characters a text may hold.
enum class AllowedControls {
    None,
    LineBreaks,         // '\n'
    TabsAndLineBreaks,  // '\t', '\n', '\r'
};

// What is wrong with a text, the first fault found.
enum class Utf8Fault {
    None,
    NotUtf8,    // not strict UTF-8
    Control,    // a control character not allowed (C0, DEL, C1)
    Invisible,  // invisible formatting (IsInvisibleFormatting), where it is refused
};

// The first fault of a text; `refuse_invisible` for names and the like.
Utf8Fault FindUtf8Fault(std::string_view s, AllowedControls controls, bool refuse_invisible);

// Strict UTF-8 without NUL, DEL or other control characters (C1 included); with
// allow_line_controls, tab and line breaks are accepted.
bool IsCleanUtf8(std::string_view s, bool allow_line_controls);

// A name (of an anniversary, a holiday, a notice): clean UTF-8 on one line, without invisible
// formatting.
inline Utf8Fault NameFault(std::string_view s) {
    return FindUtf8Fault(s, AllowedControls::None, true);
}

// The number of characters of a text that is strict UTF-8 (a byte that is not counts as one).
std::size_t Utf8Length(std::string_view s);

}  // namespace kelvara::text
