// The eighty-one number reading of arbitrary text: a reading, the out-of-range text, or the
// conversion error; nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "divination/NumberTable.h"
#include "text/IntConv.h"

using namespace kelvara;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    bool plain_digits = size > 0 && size <= 18;
    for (char c : input) {
        plain_digits = plain_digits && c >= '0' && c <= '9';
    }
    try {
        const std::string reading = divination::numberinfostr(input);
        std::size_t bars = 0;
        for (char c : reading) {
            bars += c == '|' ? 1 : 0;
        }
        if (bars != 2 && reading != divination::kOutOfRangeText) {
            std::abort();
        }
        if (plain_digits && bars != 2) {
            std::abort();
        }
    } catch (const text::ConversionError& e) {
        // What the windows can pass (up to 18 digits) always converts.
        if (plain_digits || e.input() != input) {
            std::abort();
        }
    }
    return 0;
}
