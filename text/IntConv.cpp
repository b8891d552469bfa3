#include "text/IntConv.h"

#include <limits>

namespace kelvara::text {

namespace {

// "'<input>' is not a valid integer value", built by appending (GCC 12 warns wrongly of
// overlapping copies in "'" + std::string(...) at -O3).
std::string Message(std::string_view input) {
    std::string message = "'";
    message.append(input);
    message += "' is not a valid integer value";
    return message;
}

}  // namespace

ConversionError::ConversionError(std::string_view input)
    : std::runtime_error(Message(input)), input_(input) {}

std::int64_t StrToInt64(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i == s.size()) {
        throw ConversionError(s);
    }
    // Accumulate as a negative number so that the minimum value fits.
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c < '0' || c > '9') {
            throw ConversionError(s);
        }
        const int digit = c - '0';
        if (value < (kMin + digit) / 10) {
            throw ConversionError(s);
        }
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == kMin) {
            throw ConversionError(s);
        }
        value = -value;
    }
    return value;
}

}  // namespace kelvara::text
