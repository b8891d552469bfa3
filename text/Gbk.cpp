#include "text/Gbk.h"

#include "text/Utf8.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace kelvara::text {

namespace {

// Owns one iconv descriptor.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
        }
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts one whole input; returns false when it stops at an invalid or unencodable
    // sequence, with `in` and `in_left` pointing at it.
    bool Convert(char*& in, std::size_t& in_left, std::string& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buffer[256];
        while (in_left > 0) {
            char* dst = buffer;
            std::size_t dst_left = sizeof buffer;
            const std::size_t rc = iconv(cd_, &in, &in_left, &dst, &dst_left);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
                return false;
            }
        }
        return true;
    }

  private:
    iconv_t cd_;
};

std::string ConvertLossy(Converter& converter, std::string_view input, std::string_view replacement,
                         bool utf8_input) {
    std::string out;
    out.reserve(input.size() + input.size() / 2);
    std::string copy(input);
    char* in = copy.data();
    std::size_t left = copy.size();
    while (!converter.Convert(in, left, out)) {
        out.append(replacement);
        // Skip the offending character (a whole UTF-8 sequence, or one GBK byte).
        std::size_t skip = utf8_input ? Utf8SequenceLength(static_cast<unsigned char>(*in)) : 1;
        if (skip > left) {
            skip = left;
        }
        in += skip;
        left -= skip;
    }
    return out;
}

}  // namespace

std::string Utf8ToGbk(std::string_view utf8) {
    thread_local Converter converter("GBK", "UTF-8");
    return ConvertLossy(converter, utf8, kGbkUnencodable, true);
}

std::string GbkToUtf8(std::string_view gbk) {
    thread_local Converter converter("UTF-8", "GBK");
    return ConvertLossy(converter, gbk, "\xEF\xBF\xBD", false);
}

std::size_t GbkByteLength(std::string_view utf8) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = Utf8SequenceLength(static_cast<unsigned char>(utf8[i]));
        bytes += n == 1 ? 1 : 2;
        i += n;
    }
    return bytes;
}

std::string_view Utf8PrefixWithinGbkBytes(std::string_view utf8, std::size_t max_bytes) {
    std::size_t bytes = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t n = Utf8SequenceLength(static_cast<unsigned char>(utf8[i]));
        const std::size_t cost = n == 1 ? 1 : 2;
        if (bytes + cost > max_bytes || i + n > utf8.size()) {
            break;
        }
        bytes += cost;
        i += n;
    }
    return utf8.substr(0, i);
}

}  // namespace kelvara::text
