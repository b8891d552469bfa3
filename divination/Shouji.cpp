#include "divination/Shouji.h"

#include <algorithm>
#include <cstdint>

#include "text/Gbk.h"
#include "text/IntConv.h"

namespace kelvara::divination {

namespace {

bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool AllDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string shoujiinfostr(std::string_view number) {
    // Positions 8 to 11 counted in GBK bytes, as the number box counts them. A plain
    // number is ASCII and needs no conversion.
    std::string tail;
    if (IsAscii(number)) {
        tail = number.size() > 7 ? number.substr(7, 4) : std::string_view();
    } else {
        const std::string gbk = text::Utf8ToGbk(number);
        // A tail that cuts a character in half shows U+FFFD in the error text; it is never
        // all digits, so it always fails below.
        tail = text::GbkToUtf8(gbk.size() > 7 ? std::string_view(gbk).substr(7, 4) : "");
    }
    // Only plain digits make a key: blanks and signs that StrToInt64 would allow fail here.
    if (tail.empty() || !AllDigits(tail)) {
        throw text::ConversionError(tail);
    }
    const std::int64_t v = text::StrToInt64(tail);
    return std::to_string(v % 80);
}

}  // namespace kelvara::divination
