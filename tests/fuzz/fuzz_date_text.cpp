// The date-text rule on arbitrary text: an accepted date is a real day of years 1..9999 and
// reads back the same from its ISO form.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "text/DateText.h"

using namespace kelvara;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto date = text::ParseDateText(input);
    if (!date) {
        return 0;
    }
    const int year = static_cast<int>(date->year());
    if (!date->ok() || year < 1 || year > 9999) {
        std::abort();
    }
    const auto again = text::ParseDateText(text::FormatIsoDate(*date));
    if (!again || *again != *date) {
        std::abort();
    }
    return 0;
}
