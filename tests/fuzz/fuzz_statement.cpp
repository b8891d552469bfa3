// Statement parser: any input either fails with StatementError or gives SQL in which nothing
// but quoted identifiers came from the input; every value is a bound placeholder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/JetStatement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto parsed = kelvara::data::ParseJetStatement(text);
        std::size_t placeholders = 0;
        for (const char c : parsed.sql) {
            if (c == '\'' || c == '#' || c == ';' || c == '-' || c == '/' || c == '[') {
                std::abort();
            }
            placeholders += c == '?' ? 1 : 0;
        }
        if (placeholders != parsed.values.size() || parsed.values.empty() ||
            parsed.values.size() > 2) {
            std::abort();
        }
    } catch (const kelvara::data::StatementError&) {
    }
    return 0;
}
