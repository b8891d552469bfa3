#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "text/DateText.h"
#include "text/Gbk.h"
#include "text/IntConv.h"
#include "text/Trim.h"
#include "text/Tsv.h"
#include "text/Utf8.h"

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace kelvara::text;

TEST(Trim, RemovesBlanksAndControlsAtBothEndsOnly) {
    EXPECT_EQ(Trim(" \t\r\n 2024 \x01\x1f"), "2024");
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(Trim(" \t "), "");
    EXPECT_EQ(Trim("　全角　"), "　全角　");  // U+3000 is not code 32 or below
}

TEST(Tsv, SplitsFieldsAsTheyAreAndWritesCellsOnOneLine) {
    using Fields = std::vector<std::string_view>;
    EXPECT_EQ(SplitFields("a\t\tb"), (Fields{"a", "", "b"}));
    EXPECT_EQ(SplitFields(""), (Fields{""}));
    EXPECT_EQ(SplitFields("\t"), (Fields{"", ""}));
    EXPECT_EQ(SplitFields(" 春节 \t休\r"), (Fields{" 春节 ", "休\r"}));
    EXPECT_EQ(SplitFields("x\ny\n", '\n'), (Fields{"x", "y", ""}));

    std::string row = "2024-02-10\t";
    AppendTsvCell("宜\t嫁娶\r\n忌 安葬", row);
    EXPECT_EQ(row, "2024-02-10\t宜 嫁娶  忌 安葬");
    EXPECT_EQ(SplitFields(row).size(), 2u);
}

TEST(DateText, AcceptsYearMonthDayWithOrWithoutLeadingZeros) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"2024-01-05", true},   {"2024-1-5", true},
        {"0001-1-1", true},     {"9999-12-31", true},
        {"2024-02-29", true},   {"2023-02-29", false},
        {"2024-04-31", false},  {"2024-02-30", false},
        {"1900-02-29", false},  {"2000-02-29", true},
        {"0-1-1", false},       {"10000-1-1", false},
        {"2024-13-01", false},  {"2024-00-10", false},
        {"2024-1-0", false},    {"2024-0a-05", false},
        {"2024-01-05-", false}, {"2024/01/05", false},
        {" 2024-01-05", false}, {"", false},
        {"2024--05", false},    {"-2024-1-5", false},
        {"2024-+1-5", false},   {"99999999999-1-1", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseDateText(c.text).has_value(), c.valid) << c.text;
    }
    const auto d = ParseDateText("2024-2-5");
    ASSERT_TRUE(d);
    EXPECT_EQ(FormatIsoDate(*d), "2024-02-05");
}

// An input method types full-width digits; the query reads them as digits, and nothing else.
TEST(DateText, QueryReadsFullWidthDigits) {
    const DateQuery q = CheckDateQuery("２０２４", " ０２", "２９ ");
    EXPECT_EQ(q.notice, "");
    EXPECT_EQ(q.text, "2024-02-29");
    EXPECT_EQ(FormatIsoDate(q.date), "2024-02-29");
    EXPECT_EQ(AsciiDigits("年１９a０"), "年19a0");
    EXPECT_EQ(AsciiDigits("\xEF\xBC"), "\xEF\xBC");  // a cut-off sequence stays as it is
    EXPECT_EQ(AsciiDigits("ＡＢ"), "ＡＢ");          // U+FF21.. are letters, not digits
    EXPECT_EQ(CheckDateQuery("２０２３", "２", "２９").notice, "请选择有效的日期!");
}

TEST(IntConv, ConvertsSigned64BitDecimal) {
    EXPECT_EQ(StrToInt64("42"), 42);
    EXPECT_EQ(StrToInt64("  42"), 42);
    EXPECT_EQ(StrToInt64("+7"), 7);
    EXPECT_EQ(StrToInt64("-162"), -162);
    EXPECT_EQ(StrToInt64("0081"), 81);
    EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
}

TEST(IntConv, FailureCarriesTheExactMessage) {
    for (const char* bad : {"", "4 2", "42 ", "abc", "9223372036854775808", "-9223372036854775809",
                            "+", "--1", "1e3", "\t5"}) {
        try {
            StrToInt64(bad);
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(bad) + "' is not a valid integer value");
        }
    }
}

TEST(Gbk, ConvertsAndCountsBytes) {
    EXPECT_EQ(Utf8ToGbk("啊A"),
              "\xB0\xA1"
              "A");
    EXPECT_EQ(GbkToUtf8("\xB0\xA1"
                        "A"),
              "啊A");
    EXPECT_EQ(Utf8ToGbk("a😀b"), std::string("a") + std::string(kGbkUnencodable) + "b");
    EXPECT_EQ(GbkByteLength("abc"), 3u);
    EXPECT_EQ(GbkByteLength("小明ab"), 6u);
    EXPECT_EQ(Utf8PrefixWithinGbkBytes("一二三四五六七八九十", 18), "一二三四五六七八九");
    EXPECT_EQ(Utf8PrefixWithinGbkBytes("abcdefghijklmnopq一", 18), "abcdefghijklmnopq");
}

// The one check of outside text: strict UTF-8, controls (C0, DEL and C1) refused unless line
// controls are allowed, invisible formatting refused only in names.
TEST(Utf8, OneCheckForEveryInput) {
    const struct {
        std::string text;
        Utf8Fault line;       // AllowedControls::None, invisible formatting allowed
        Utf8Fault multiline;  // tabs and line breaks allowed
        Utf8Fault name;
    } cases[] = {
        {"春节 Spring", Utf8Fault::None, Utf8Fault::None, Utf8Fault::None},
        {"", Utf8Fault::None, Utf8Fault::None, Utf8Fault::None},
        {"a\tb\r\n", Utf8Fault::Control, Utf8Fault::None, Utf8Fault::Control},
        {std::string("a\0b", 3), Utf8Fault::Control, Utf8Fault::Control, Utf8Fault::Control},
        {"\x7f", Utf8Fault::Control, Utf8Fault::Control, Utf8Fault::Control},
        {"元\u0085旦", Utf8Fault::Control, Utf8Fault::Control, Utf8Fault::Control},  // NEL
        {"\u009f", Utf8Fault::Control, Utf8Fault::Control, Utf8Fault::Control},
        {"\u00a0", Utf8Fault::None, Utf8Fault::None, Utf8Fault::None},  // first after C1
        {"妈\u202e日生", Utf8Fault::None, Utf8Fault::None, Utf8Fault::Invisible},
        {"\u202a\u2066\u2069", Utf8Fault::None, Utf8Fault::None, Utf8Fault::Invisible},
        {"a\u200bb", Utf8Fault::None, Utf8Fault::None, Utf8Fault::Invisible},
        {"a\u200fb", Utf8Fault::None, Utf8Fault::None, Utf8Fault::Invisible},
        {"\ufeffa", Utf8Fault::None, Utf8Fault::None, Utf8Fault::Invisible},
        {"\u2010\u2065", Utf8Fault::None, Utf8Fault::None, Utf8Fault::None},       // neighbours
        {"\xE5\xA6", Utf8Fault::NotUtf8, Utf8Fault::NotUtf8, Utf8Fault::NotUtf8},  // cut
        {"\xC0\xAF", Utf8Fault::NotUtf8, Utf8Fault::NotUtf8, Utf8Fault::NotUtf8},  // overlong
        {"\xED\xA0\x80", Utf8Fault::NotUtf8, Utf8Fault::NotUtf8, Utf8Fault::NotUtf8},
        {"\xF4\x90\x80\x80", Utf8Fault::NotUtf8, Utf8Fault::NotUtf8, Utf8Fault::NotUtf8},
        {"\xF0\x9F\x98\x80", Utf8Fault::None, Utf8Fault::None, Utf8Fault::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FindUtf8Fault(c.text, AllowedControls::None, false), c.line);
        EXPECT_EQ(FindUtf8Fault(c.text, AllowedControls::TabsAndLineBreaks, false), c.multiline);
        EXPECT_EQ(NameFault(c.text), c.name);
        EXPECT_EQ(IsCleanUtf8(c.text, false), c.line == Utf8Fault::None);
        EXPECT_EQ(IsCleanUtf8(c.text, true), c.multiline == Utf8Fault::None);
    }
    EXPECT_EQ(Utf8Length("春节a\xF0\x9F\x98\x80"), 4u);
    EXPECT_EQ(DecodeUtf8("\u202e").code, 0x202Eu);
}

// Test programs never see the user's real folders: HOME and the XDG folders are the program's
// own, under the build tree.
TEST(TestSupport, TestsRunWithPrivateFolders) {
    const std::string homes =
        (std::filesystem::path(KELVARA_OUTPUT_DIR).parent_path() / "tests/homes/").string();
    for (const char* name :
         {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
        const char* value = std::getenv(name);
        ASSERT_NE(value, nullptr) << name;
        EXPECT_EQ(std::string(value).rfind(homes, 0), 0u) << name << "=" << value;
    }
}
