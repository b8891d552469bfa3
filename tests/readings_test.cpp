// The eighty-one number table, the mobile-number key, the pinyin initials and the net-name
// reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "divination/NumberTable.h"
#include "divination/Pinyin.h"
#include "divination/Shouji.h"
#include "text/Gbk.h"
#include "text/IntConv.h"

namespace kelvara::divination {
namespace {

using text::ConversionError;

// Builds the text numberinfostr is expected to give for a row: the row's verse, verdict and
// personality joined by '|', so each case can name a row number instead of spelling out the full
// text.
std::string RowText(int row) {
    const NumberReading r = NumberRow(row);
    return std::string(r.verse) + "|" + std::string(r.verdict) + "|" + std::string(r.personality);
}

// The message the conversion error carries, or "" when nothing was thrown.
template <typename F>
std::string ConversionMessage(F&& f) {
    // Only ConversionError is caught here. Any other exception escapes and fails the test, so a
    // wrong exception type is never mistaken for a missing one.
    try {
        f();
    } catch (const ConversionError& e) {
        return e.what();
    }
    return {};
}

// Splits a two-byte GBK code into its lead byte (high) and trail byte (low). For example, 0xB0A1
// becomes the two chars 0xB0, 0xA1.
std::string Bytes(unsigned code) {
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// pinyinstr reads GBK bytes, so UTF-8 literals from this source file are converted first.
std::string Initials(std::string_view utf8) {
    return pinyinstr(text::Utf8ToGbk(utf8));
}

// ---------------------------------------------------------------- eighty-one number table

TEST(NumberTable, RowIsTheTruncatingRemainder) {
    // The row is the input's truncating remainder modulo 81. For example, 10000 = 81·123 + 37
    // gives row 37. The eighteen nines are 10^18−1, a multiple of 81, so they give row 0. A
    // negative multiple such as −162 leaves a remainder of 0 and still maps to row 0. A leading
    // space and a plus sign are accepted.
    const struct {
        const char* input;
        int row;
    } cases[] = {
        {"0", 0},
        {"81", 0},
        {"80", 80},
        {"82", 1},
        {"1", 1},
        {"10000", 37},
        {"12345", 33},
        {"123456789", 72},
        {" 42", 42},
        {"+5", 5},
        {"-81", 0},
        {"-162", 0},
        {"999999999999999999", 0},
        {"9223372036854775807", 25},
    };
    // The input is streamed into the failure message so a failing case can be identified.
    for (const auto& c : cases) {
        EXPECT_EQ(numberinfostr(c.input), RowText(c.row)) << c.input;
    }
}

// With truncating remainder a negative input keeps its sign, for example −1 % 81 = −1 and −82 % 81
// = −1. That is no row, so the fixed out-of-range text comes back instead. The int64 minimum
// parses but falls into this case.
TEST(NumberTable, NegativeWithRemainderIsOutOfRange) {
    for (const char* input : {"-1", "-5", "-80", "-82", "-9223372036854775808"}) {
        EXPECT_EQ(numberinfostr(input), kOutOfRangeText) << input;
    }
    // The out-of-range text has no '|', so it can never be read as a three-field row.
    EXPECT_EQ(std::string(kOutOfRangeText).find('|'), std::string::npos);
}

// Trailing or inner spaces, a lone or doubled sign, exponents and values just past the int64 range
// all throw. A leading space ("␠42" above) does not. The message quotes the input exactly as
// given.
TEST(NumberTable, NonIntegersFailWithTheInputInTheMessage) {
    for (const char* input : {"", " ", "4 2", "42 ", "abc", "1e5", "--1", "+",
                              "9223372036854775808", "-9223372036854775809"}) {
        EXPECT_EQ(ConversionMessage([&] { numberinfostr(input); }),
                  "'" + std::string(input) + "' is not a valid integer value")
            << input;
    }
}

TEST(NumberTable, RowsHoldTheirOwnTexts) {
    EXPECT_EQ(numberinfostr("0"),
              "大展鸿图，信用得固，名利双收，可获成功|吉|主人性格类型：[做事喜好凭直觉型]，"
              "其具体表现为：有特强的第六灵感，性格率直无机心，深得朋辈爱戴。感情路上多采多姿。"
              "做事喜好凭个人直觉及预感做决定。");
    // Rows where the personality sequence breaks, and the two five-character phrases.
    EXPECT_TRUE(NumberRow(25).personality.starts_with("主人性格类型：[好奇心旺求知欲强型]"));
    // These rows repeat another row's personality text rather than following the usual sequence.
    EXPECT_EQ(NumberRow(44).personality, NumberRow(2).personality);
    EXPECT_EQ(NumberRow(73).personality, NumberRow(72).personality);
    EXPECT_EQ(NumberRow(67).verse, "思虎虑周祥，计书力行，不失先机，可望成功");
    EXPECT_EQ(NumberRow(51).verse, "草木逢春，雨过天晴，渡过难关，即获得成功");
    EXPECT_EQ(NumberRow(80).verdict, "吉");
    EXPECT_EQ(NumberRow(26).verdict, "凶带吉");
    // NumberRow takes the row index directly with no remainder, so anything outside 0..80 throws,
    // unlike numberinfostr.
    EXPECT_THROW(NumberRow(81), std::out_of_range);
    EXPECT_THROW(NumberRow(-1), std::out_of_range);
}

TEST(NumberTable, EveryRowHasThreeFieldsInShape) {
    const std::vector<std::string_view> verdicts = {"吉", "凶", "吉带凶", "凶带吉"};
    // Covers every row, 0 through 80, through both numberinfostr and NumberRow.
    for (int row = 0; row <= 80; ++row) {
        const std::string t = numberinfostr(std::to_string(row));
        // Exactly two separators means no field text itself contains '|'.
        EXPECT_EQ(std::count(t.begin(), t.end(), '|'), 2) << row;
        const NumberReading r = NumberRow(row);
        EXPECT_NE(std::find(verdicts.begin(), verdicts.end(), r.verdict), verdicts.end()) << row;
        EXPECT_TRUE(r.personality.starts_with("主人性格类型：[")) << row;
        std::size_t commas = 0;
        // The full-width comma is several bytes in UTF-8. Restarting the search one byte after
        // each match still finds only whole commas. Three commas means four phrases per verse.
        for (std::size_t p = r.verse.find("，"); p != std::string_view::npos;
             p = r.verse.find("，", p + 1)) {
            ++commas;
        }
        EXPECT_EQ(commas, 3u) << row;
    }
}

// ---------------------------------------------------------------- mobile-number key

TEST(ShoujiKey, TailEightToElevenModuloEighty) {
    // The key is bytes 8 to 11 (counted from 1, up to four bytes) read as an integer, modulo 80.
    // For example, "12345678901" has the tail "8901", and 8901 − 111·80 = 21. "1234567890" has
    // only three tail bytes, "890", giving 890 mod 80 = 10.
    const struct {
        const char* number;
        const char* key;
    } cases[] = {
        {"12345678901", "21"},
        {"13800000080", "0"},
        {"13800000160", "0"},
        {"13800000000", "0"},
        {"13800000081", "1"},
        {"13800009999", "79"},
        {"1234567890", "10"},
        {"12345678", "8"},
        // Positions count GBK bytes: 一 takes two, so the tail is "789".
        {"一23456789", "69"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shoujiinfostr(c.number), c.key) << c.number;
    }
}

// With seven or fewer bytes the tail is empty and rejected. The message quotes only the tail, not
// the whole number. Unlike numberinfostr, a sign or space at the start of the tail is rejected
// too.
TEST(ShoujiKey, ShortOrNonDigitTailFailsWithTheTail) {
    const struct {
        const char* number;
        const char* tail;
    } cases[] = {
        {"1234567", ""},         {"", ""},
        {"1234567+123", "+123"}, {"1234567 123", " 123"},
        {"1234567-1", "-1"},     {"12345678a01", "8a01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConversionMessage([&] { shoujiinfostr(c.number); }),
                  "'" + std::string(c.tail) + "' is not a valid integer value")
            << c.number;
    }
    // A Chinese character in the tail can never make a key.
    EXPECT_THROW(shoujiinfostr("123456一"), ConversionError);
    // Non-digit bytes of Chinese characters in the tail cannot parse as an integer.
    EXPECT_THROW(shoujiinfostr("1234567一二"), ConversionError);
}

// ---------------------------------------------------------------- pinyin initials

TEST(Pinyin, FirstLevelRangesFollowCodeOrder) {
    // (first code of the range, its letter, the letter of the code just before it)
    const struct {
        unsigned first;
        char letter;
        char before;
    } ranges[] = {
        {0xB0A1, 'A', '?'}, {0xB0C5, 'B', 'A'},
        {0xB2C1, 'C', 'B'}, {0xB4EE, 'D', 'C'},
        {0xB6EA, 'E', 'D'}, {0xB7A2, 'F', 'E'},
        {0xB8C1, 'G', 'F'}, {0xB9FE, 'H', 'G'},
        {0xBBF7, 'J', 'H'}, {0xBFA6, 'K', 'J'},
        {0xC0AC, 'L', 'K'}, {0xC2E8, 'M', 'L'},
        {0xC4C3, 'N', 'M'}, {0xC5B6, 'O', 'N'},
        {0xC5BE, 'P', 'O'}, {0xC6DA, 'Q', 'B'} /* C6D9 is 瀑, read bao */,
        {0xC8BB, 'R', 'Q'}, {0xC8F6, 'S', 'R'},
        {0xCBFA, 'T', 'S'}, {0xCDDA, 'W', 'T'},
        {0xCEF4, 'X', 'W'}, {0xD1B9, 'Y', 'X'},
        {0xD4D1, 'Z', 'Y'},
    };
    // Each boundary is pinned from both sides: the range's first code must give its letter, and
    // the code just before must give the previous range's letter.
    for (const auto& r : ranges) {
        EXPECT_EQ(pinyinstr(Bytes(r.first)), std::string(1, r.letter)) << std::hex << r.first;
        // The first range has no predecessor in the table, so '?' marks that there is no "before"
        // check.
        if (r.before != '?') {
            // The code before a row's first column A1 is the previous row's FE.
            const unsigned prev = (r.first & 0xFF) == 0xA1 ? r.first - 0x100 + 0x5D : r.first - 1;
            EXPECT_EQ(pinyinstr(Bytes(prev)), std::string(1, r.before)) << std::hex << prev;
        }
    }
    // A code well past the start of the Z range still reads Z.
    EXPECT_EQ(pinyinstr(Bytes(0xD7F9)), "Z");
    // One letter per character, concatenated in input order.
    EXPECT_EQ(Initials("啊芭擦匝"), "ABCZ");
}

TEST(Pinyin, FixedReadingsOverrideRangesAndUnihan) {
    const struct {
        const char* ch;
        const char* initial;
    } cases[] = {
        // Exceptions inside the first-level block.
        {"耙", "P"},
        {"辟", "P"},
        {"长", "Z"},
        {"匙", "S"},
        {"幢", "Z"},
        {"翟", "Z"},
        {"调", "T"},
        {"囤", "T"},
        {"脯", "P"},
        {"蛤", "H"},
        {"夯", "B"},
        {"貉", "M"},
        {"槛", "K"},
        {"侥", "Y"},
        {"咯", "G"},
        {"瀑", "B"},
        {"刹", "C"},
        {"宿", "X"},
        {"厦", "S"},
        {"挟", "J"},
        {"行", "H"},
        {"畜", "C"},
        {"吁", "X"},
        {"曾", "C"},
        {"栅", "S"},
        {"佛", "?"},
        {"给", "?"},
        // Second level of GB2312 and the GBK extension.
        {"亍", "C"},
        {"丌", "J"},
        {"佟", "T"},
        {"唷", "Y"},
        {"齄", "Z"},
        {"丂", "Y"},
        {"丄", "S"},
        {"丳", "C"},
        {"燖", "X"},
        {"狜", "K"},
        {"癅", "L"},
        {"鳡", "G"},
        {"鳣", "Z"},
        {"龥", "Y"},
        {"髟", "?"},
        // Taken from Unihan (first kMandarin reading).
        {"亓", "Q"},
        {"丟", "D"},
        {"佘", "S"},
    };
    // These fixed entries win over the range lookup. Those expecting "?" show that some characters
    // give a question mark even though their code lies inside a lettered range.
    for (const auto& c : cases) {
        EXPECT_EQ(Initials(c.ch), c.initial) << c.ch;
    }
}

TEST(Pinyin, SymbolRowsAndCodesOutsideTheTable) {
    const struct {
        std::string gbk;
        const char* initials;
    } cases[] = {
        {Bytes(0xA1A1), "?"},  // ideographic space
        {Bytes(0xA1A3), "?"},  // 。
        {Bytes(0xA4A2), "?"},  // ぁ
        {Bytes(0xA8A1), "?"},  // ā
        {Bytes(0xA996), "?"},  // 〇
        {Bytes(0xFE50), "?"}, {Bytes(0xFEA1), "?"},
        {Bytes(0x817F), "?"},  // trail 7F is no GBK code
        {Bytes(0xB0FF), "?"},  // trail FF lies past the row, not on the next one
        {Bytes(0xFF41), "?"},  // lead FF lies past the table
        {Bytes(0xFEFF), "?"},
    };
    // Every case here is one two-byte code that yields no letter, including trail bytes 7F and FF
    // and lead bytes past the table.
    for (const auto& c : cases) {
        EXPECT_EQ(pinyinstr(c.gbk), c.initials) << std::hex << static_cast<unsigned char>(c.gbk[0])
                                                << ' ' << static_cast<unsigned char>(c.gbk[1]);
    }
}

TEST(Pinyin, NumeralsGreekAndFullWidth) {
    const struct {
        std::string gbk;
        const char* initials;
    } cases[] = {
        {text::Utf8ToGbk("ⅰⅹ"), "110"},
        {text::Utf8ToGbk("⒈⒛"), "120"},
        {text::Utf8ToGbk("⑴⒇"), "120"},
        {text::Utf8ToGbk("①⑩"), "110"},
        {text::Utf8ToGbk("㈠㈩"), "110"},
        {text::Utf8ToGbk("ⅠⅫ"), "112"},
        {Bytes(0xA2AB) + Bytes(0xA2E3) + Bytes(0xA2FE) + Bytes(0xA2FF), ""},  // no numeral
        {Bytes(0xA2A0) + Bytes(0xA240), "??"},
        {text::Utf8ToGbk("ΑΘΞΦΧΨΩ"), "ATHXPHKHPSO"},
        {text::Utf8ToGbk("αηθω"), "AETHO"},
        {Bytes(0xA6B9) + Bytes(0xA6C0) + Bytes(0xA6D9) + Bytes(0xA6A0), "????"},
        {text::Utf8ToGbk("Ａｚ０９"), "Az09"},  // full-width small letters stay small
        {text::Utf8ToGbk("！＠"), ""},
        {Bytes(0xA340) + Bytes(0xA3FF), ""},
    };
    // Numerals give their digits, so "⒛" gives "20" and "Ⅻ" gives "12". Greek letters give one or
    // two Latin letters, such as Θ → TH and Ψ → PS. Full-width letters and digits become ASCII
    // with their case kept, and full-width punctuation gives nothing. Some codes in these rows
    // give nothing, while others give '?'.
    for (const auto& c : cases) {
        EXPECT_EQ(pinyinstr(c.gbk), c.initials) << text::GbkToUtf8(c.gbk);
    }
}

TEST(Pinyin, SingleBytes) {
    // ASCII letters are upper-cased and digits kept. Space, punctuation and DEL are dropped.
    EXPECT_EQ(pinyinstr("aZ9 !-_~\x7F"), "AZ9");
    // An embedded NUL is dropped rather than ending the input, since the string's length is 3.
    EXPECT_EQ(pinyinstr(std::string("a\0b", 3)), "AB");
    EXPECT_EQ(pinyinstr("A\xD5"), "A");  // lone lead byte at the end
    // A lead byte with no valid trail is dropped, and the following byte ('1') is then read on its
    // own.
    EXPECT_EQ(pinyinstr("\xD5"
                        "1x"),
              "1X");  // lead byte before a byte below 40
    EXPECT_EQ(pinyinstr("\x80"
                        "a"),
              "A");  // 80 is never a lead byte
    EXPECT_EQ(pinyinstr(""), "");
}

TEST(Pinyin, ResultIsCutAt255Characters) {
    EXPECT_EQ(pinyinstr(std::string(300, 'a')), std::string(255, 'A'));
    EXPECT_EQ(pinyinstr(std::string(255, 'a')), std::string(255, 'A'));
    // The cut can fall inside a two-letter entry.
    std::string thetas;
    // 128 thetas give 256 letters. The cut leaves 127 "TH" pairs plus a lone "T", 255 characters
    // in all.
    for (int i = 0; i < 128; ++i) {
        thetas += Bytes(0xA6C8);  // θ
    }
    std::string expected;
    for (int i = 0; i < 127; ++i) {
        expected += "TH";
    }
    EXPECT_EQ(pinyinstr(thetas), expected + "T");
    // After 254 letters only one place is left, so only the numeral's first output character, "2",
    // fits.
    EXPECT_EQ(pinyinstr(std::string(254, 'a') + Bytes(0xA2C4)), std::string(254, 'A') + "2");
}

// ---------------------------------------------------------------- net-name reading

TEST(NetName, DigitsLettersAndTheLetterTable) {
    // Digits 1..9 map to A..I and 0 maps to J. Letters and other characters pass through
    // unchanged.
    EXPECT_EQ(digitletterstr("a1234567890?"), "aABCDEFGHIJ?");
    EXPECT_EQ(letterinfostr("a"), "好奇心强，专一");
    EXPECT_EQ(letterinfostr("z"), "老实，想问题容易兜圈子");
    // Only a single lowercase a..z has a text. Uppercase, two letters, empty input, and '`' and
    // '{' (just outside a..z) all give "".
    for (const char* other : {"", "A", "?", "ab", "{", "`"}) {
        EXPECT_EQ(letterinfostr(other), "") << other;
    }
}

TEST(NetName, LastInitialChoosesTheText) {
    const struct {
        const char* name;
        const char* letter;  // "" for an empty reading
    } cases[] = {
        {"小明", "m"},   {"ABC", "c"},  {"ABC123", "c"}, {"MARY5", "e"}, {"mary5", "e"},
        {"ZHANG0", "j"}, {"x10", "j"},  {"张三!", "s"},  {"你好", "h"},  {"行", "h"},
        {"①", "a"},      {"Ⅻ", "b"},    {"Ω", "o"},      {"⒛", "j"},     {"小Ｍ", "m"},
        {"小ｍ", "m"},   {"Ａ９", "i"}, {"小明。", ""},  {"佛", ""},     {"!!!", ""},
        {"", ""},        {"小明😀", ""}, {"😀明", "m"},
    };
    // The reading is chosen from the last character of the pinyin initials: digits are mapped to
    // letters, then lower-cased. For example, "MARY5" ends in 5, which maps to E and then e. "Ⅻ"
    // gives "12", and its last digit 2 becomes b. "张三!" drops the '!' and ends in s. A trailing
    // "。" gives '?', so the reading is empty.
    for (const auto& c : cases) {
        EXPECT_EQ(wangminginfostr(c.name), letterinfostr(c.letter)) << c.name;
    }
    EXPECT_EQ(wangminginfostr("小明"),
              "反复无常，喜欢模仿神秘人物举动的小孩子性格，但是常常被宠爱");
}

}  // namespace
}  // namespace kelvara::divination
