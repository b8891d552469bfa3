#include "text/Tsv.h"

namespace kelvara::text {

std::vector<std::string_view> SplitFields(std::string_view line, char separator) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto end = line.find(separator);
        fields.push_back(line.substr(0, end));
        if (end == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(end + 1);
    }
}

void AppendTsvCell(std::string_view value, std::string& out) {
    for (const char c : value) {
        out += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
    }
}

}  // namespace kelvara::text
