// The connection-string parser on any text: fields or a DataError, never a crash; and every
// value it gives comes back unchanged through QuoteConnectionValue and the parser.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/ConnectionStrings.h"
#include "data/DataError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        for (const auto& [key, value] : kelvara::data::ParseConnectionString(text)) {
            const std::string again =
                "Provider=SQLite;Data Source=" + kelvara::data::QuoteConnectionValue(value) +
                ";Persist Security Info=True";
            if (kelvara::data::DataSourcePath(again) != value) {
                std::abort();  // a value that does not survive quoting
            }
        }
    } catch (const kelvara::data::DataError&) {
    }
    try {
        kelvara::data::DataSourcePath(text);
    } catch (const kelvara::data::DataError&) {
    }
    return 0;
}
