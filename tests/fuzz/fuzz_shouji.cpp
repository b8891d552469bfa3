// The mobile-number key of arbitrary text: "0".."79" or the conversion error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "divination/Shouji.h"
#include "text/IntConv.h"

using namespace kelvara;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Only ConversionError is caught. Any other exception escapes to the fuzzer as a failure.
    try {
        const std::string key = divination::shoujiinfostr(input);
        // Rejects an empty key, a key longer than two characters, and a two-character key with a
        // leading zero, such as "07".
        if (key.empty() || key.size() > 2 || (key.size() == 2 && key[0] == '0')) {
            std::abort();
        }
        for (char c : key) {
            if (c < '0' || c > '9') {
                std::abort();
            }
        }
        // After the checks above, stoi sees one or two digits, so it can reach at most 99. Values
        // from 80 to 99 abort.
        if (std::stoi(key) > 79) {
            std::abort();
        }
    } catch (const text::ConversionError&) {
    }
    return 0;
}
