#pragma once
// Tab-separated text, as the program's tables are read and its command-line output is written.
#include <string>
#include <string_view>
#include <vector>

namespace kelvara::text {

// The fields of one line between `separator`s, as they are (nothing trimmed): "a\t\tb" gives
// "a", "", "b"; an empty line gives one empty field. The views point into `line`.
std::vector<std::string_view> SplitFields(std::string_view line, char separator = '\t');

// Appends `value` as one TSV cell: a tab or a line break inside it would break the row, so
// each becomes a blank.
void AppendTsvCell(std::string_view value, std::string& out);

}  // namespace kelvara::text
