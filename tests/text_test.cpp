#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "text/DateText.h"
#include "text/Gbk.h"
#include "text/IntConv.h"
#include "text/Trim.h"
#include "text/Tsv.h"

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
