#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace kelvara::text {

// Two GBK bytes that stand for a character GBK cannot encode (an emoji, say). The code lies
// in the symbol row A1, which has no pinyin reading, so such a character reads as "no reading".
inline constexpr std::string_view kGbkUnencodable = "\xA1\xA1";

// UTF-8 to GBK (code page 936) through iconv. Characters GBK cannot encode, and invalid UTF-8
// bytes, become kGbkUnencodable; nothing is normalised.
std::string Utf8ToGbk(std::string_view utf8);

// GBK to UTF-8 through iconv; an invalid byte becomes U+FFFD.
std::string GbkToUtf8(std::string_view gbk);

// Length of the text in GBK bytes: one per ASCII character, two per Chinese character
// (and two for a character GBK cannot encode).
std::size_t GbkByteLength(std::string_view utf8);

// The longest prefix of a UTF-8 text whose GBK length is at most max_bytes; never cuts a
// character in half.
std::string_view Utf8PrefixWithinGbkBytes(std::string_view utf8, std::size_t max_bytes);

}  // namespace kelvara::text
