#include "data/JetStatement.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "text/DateText.h"

namespace kelvara::data {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

namespace {

constexpr std::array<std::string_view, 8> kKeywords = {"select",  "top", "from",  "where",
                                                       "between", "and", "order", "by"};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}
bool IsIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentPart(char c) {
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsKeyword(std::string_view word) {
    for (const auto keyword : kKeywords) {
        if (EqualsNoCase(word, keyword)) {
            return true;
        }
    }
    return false;
}
std::string Quoted(std::string_view identifier) {
    return "\"" + std::string(identifier) + "\"";
}

class Parser {
  public:
    explicit Parser(std::string_view text) : text_(text) {}

    JetStatement Parse() {
        JetStatement out;
        Keyword("select");
        std::optional<std::uint32_t> top;
        if (PeekKeyword("top")) {
            Keyword("top");
            top = Count();
        }
        std::string columns;
        if (TakeChar('*')) {
            columns = "*";
        } else {
            columns = Quoted(Identifier("字段名"));
            while (TakeChar(',')) {
                columns += ", " + Quoted(Identifier("字段名"));
            }
        }
        Keyword("from");
        out.table = std::string(Identifier("表名"));
        Keyword("where");
        const auto key = Identifier("字段名");
        out.sql = "SELECT " + columns + " FROM " + Quoted(out.table) + " WHERE " + Quoted(key);
        if (PeekKeyword("between")) {
            Keyword("between");
            out.values.push_back(Literal());
            Keyword("and");
            out.values.push_back(Literal());
            out.sql += " BETWEEN ?1 AND ?2";
        } else {
            Expect('=', "“=” 或 “between”");
            out.values.push_back(Literal());
            out.sql += " = ?1";
        }
        if (PeekKeyword("order")) {
            Keyword("order");
            Keyword("by");
            out.sql += " ORDER BY " + Quoted(Identifier("字段名"));
        }
        if (top) {
            out.sql += " LIMIT " + std::to_string(*top);
        }
        SkipBlanks();
        if (pos_ != text_.size()) {
            Fail("语句结尾");
        }
        return out;
    }

  private:
    [[noreturn]] void Fail(std::string_view expected) const {
        FailWith("位置 " + std::to_string(pos_ + 1) + " 处应为" + std::string(expected));
    }
    [[noreturn]] void FailWith(const std::string& reason) const {
        throw StatementError("不支持的查询语句：" + std::string(text_) + "（" + reason + "）");
    }

    void SkipBlanks() {
        while (pos_ < text_.size() && IsBlank(text_[pos_])) {
            ++pos_;
        }
    }
    std::string_view PeekWord() {
        SkipBlanks();
        std::size_t end = pos_;
        if (end < text_.size() && IsIdentStart(text_[end])) {
            while (end < text_.size() && IsIdentPart(text_[end])) {
                ++end;
            }
        }
        return text_.substr(pos_, end - pos_);
    }
    bool PeekKeyword(std::string_view keyword) { return EqualsNoCase(PeekWord(), keyword); }
    void Keyword(std::string_view keyword) {
        const auto word = PeekWord();
        if (!EqualsNoCase(word, keyword)) {
            Fail("“" + std::string(keyword) + "”");
        }
        pos_ += word.size();
    }
    std::string_view Identifier(std::string_view what) {
        const auto word = PeekWord();
        if (word.empty() || IsKeyword(word)) {
            Fail(what);
        }
        pos_ += word.size();
        return word;
    }
    bool TakeChar(char c) {
        SkipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    void Expect(char c, std::string_view expected) {
        if (!TakeChar(c)) {
            Fail(expected);
        }
    }
    // The row count after "top": 1 to 2^31 - 1, a plain decimal number.
    std::uint32_t Count() {
        SkipBlanks();
        std::uint64_t value = 0;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && IsDigit(text_[pos_])) {
            value = value * 10 + static_cast<std::uint64_t>(text_[pos_] - '0');
            if (value > INT32_MAX) {
                pos_ = start;
                Fail("1 到 2147483647 之间的行数");
            }
            ++pos_;
        }
        if (pos_ == start || value == 0 || (pos_ < text_.size() && IsIdentPart(text_[pos_]))) {
            pos_ = start;
            Fail("1 到 2147483647 之间的行数");
        }
        return static_cast<std::uint32_t>(value);
    }
    // #Y-M-D# gives the day as yyyy-MM-dd; '<text>' gives the text with '' read as one quote.
    std::string Literal() {
        SkipBlanks();
        const std::size_t start = pos_;
        if (pos_ >= text_.size() || (text_[pos_] != '#' && text_[pos_] != '\'')) {
            Fail("日期 #年-月-日# 或文本 '…'");
        }
        if (text_[pos_] == '#') {
            const auto close = text_.find('#', pos_ + 1);
            if (close == std::string_view::npos) {
                FailWith("位置 " + std::to_string(start + 1) + " 处的日期没有结束的 “#”");
            }
            const auto inner = text_.substr(pos_ + 1, close - pos_ - 1);
            const auto date = text::ParseDateText(inner);
            if (!date) {
                FailWith("日期 #" + std::string(inner) + "# 无效");
            }
            pos_ = close + 1;
            return text::FormatIsoDate(*date);
        }
        std::string value;
        for (++pos_; pos_ < text_.size(); ++pos_) {
            if (text_[pos_] != '\'') {
                value += text_[pos_];
            } else if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                value += '\'';
                ++pos_;
            } else {
                ++pos_;
                return value;
            }
        }
        FailWith("位置 " + std::to_string(start + 1) + " 处的文本没有结束的 “'”");
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

JetStatement ParseJetStatement(std::string_view text) {
    return Parser(text).Parse();
}

}  // namespace kelvara::data
