// Initials of arbitrary bytes, and the net-name reading of the same bytes taken as UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "divination/Pinyin.h"

using namespace kelvara::divination;

namespace {

bool IsInitial(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '?';
}

bool IsLetterText(const std::string& reading) {
    if (reading.empty()) {
        return true;
    }
    for (char c = 'a'; c <= 'z'; ++c) {
        if (reading == letterinfostr(std::string_view(&c, 1))) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string initials = pinyinstr(input);
    if (initials.size() > 255) {
        std::abort();
    }
    for (char c : initials) {
        if (!IsInitial(c)) {
            std::abort();
        }
    }
    // A prefix never gives more initials than the whole text (the walk only moves forward).
    if (size > 0 && pinyinstr(input.substr(0, size - 1)).size() > initials.size() + 2) {
        std::abort();
    }
    for (char c : digitletterstr(initials)) {
        if (c >= '0' && c <= '9') {
            std::abort();
        }
    }
    if (!IsLetterText(wangminginfostr(input))) {
        std::abort();
    }
    return 0;
}
