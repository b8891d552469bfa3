#include "text/Utf8.h"

namespace kelvara::text {

Utf8Char DecodeUtf8(std::string_view s) {
    if (s.empty()) {
        return {};
    }
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const unsigned char b = p[0];
    if (b < 0x80) {
        return {b, 1};
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t code = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        code = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        low = b == 0xE0 ? 0xA0 : 0x80;
        high = b == 0xED ? 0x9F : 0xBF;
        code = b & 0x0Fu;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        low = b == 0xF0 ? 0x90 : 0x80;
        high = b == 0xF4 ? 0x8F : 0xBF;
        code = b & 0x07u;
    } else {
        return {};
    }
    if (s.size() < length || p[1] < low || p[1] > high) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF) {
            return {};
        }
        code = (code << 6) | (p[i] & 0x3Fu);
    }
    return {code, length};
}

Utf8Fault FindUtf8Fault(std::string_view s, AllowedControls controls, bool refuse_invisible) {
    while (!s.empty()) {
        const Utf8Char c = DecodeUtf8(s);
        if (c.length == 0) {
            return Utf8Fault::NotUtf8;
        }
        if (IsControlChar(c.code)) {
            const bool allowed = (c.code == '\n' && controls != AllowedControls::None) ||
                                 ((c.code == '\t' || c.code == '\r') &&
                                  controls == AllowedControls::TabsAndLineBreaks);
            if (!allowed) {
                return Utf8Fault::Control;
            }
        } else if (refuse_invisible && IsInvisibleFormatting(c.code)) {
            return Utf8Fault::Invisible;
        }
        s.remove_prefix(c.length);
    }
    return Utf8Fault::None;
}

bool IsCleanUtf8(std::string_view s, bool allow_line_controls) {
    return FindUtf8Fault(
               s, allow_line_controls ? AllowedControls::TabsAndLineBreaks : AllowedControls::None,
               false) == Utf8Fault::None;
}

std::size_t Utf8Length(std::string_view s) {
    std::size_t count = 0;
    while (!s.empty()) {
        const std::size_t n = DecodeUtf8(s).length;
        s.remove_prefix(n == 0 ? 1 : n);
        ++count;
    }
    return count;
}

}  // namespace kelvara::text
