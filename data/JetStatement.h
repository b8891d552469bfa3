#pragma once
// The program's Jet-dialect SELECT statements, read into SQLite text with bound values.
//
//   select [top N] (* | col[,col...]) from table
//       where col (= literal | between literal and literal) [order by col]
//   literal: #Y-M-D# (a date, bound as yyyy-MM-dd) or '<text>' ('' inside is one quote)
//
// Keywords are case-insensitive; identifiers are [A-Za-z_][A-Za-z0-9_]* and not keywords.
// Identifiers are double-quoted in the SQL and every literal is bound, so nothing of the
// statement's text is pasted into SQL. Anything else is refused.
#include <string>
#include <string_view>
#include <vector>

#include "data/DataError.h"

namespace kelvara::data {

// A statement outside the grammar; the text starts with "不支持的查询语句：".
class StatementError : public DataError {
  public:
    using DataError::DataError;
};

// ASCII comparison ignoring case, as the statements' keywords and names are compared.
bool EqualsNoCase(std::string_view a, std::string_view b);

struct JetStatement {
    std::string sql;                  // SQLite text with ?1, ?2 ... placeholders
    std::vector<std::string> values;  // bound to ?1, ?2 ... in order, as text
    std::string table;
};

// Throws StatementError.
JetStatement ParseJetStatement(std::string_view text);

}  // namespace kelvara::data
