// What the file-mutating fuzz targets share: a scratch folder of their own, reading a file
// whole, and writing the fuzzer's input over a valid file's bytes.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace kelvara::fuzz {

// A new folder under the temporary folder, removed when the fuzz target exits.
inline std::filesystem::path ScratchFolder() {
    static std::filesystem::path made;
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvara-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    made = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(made, ignored);
    });
    return made;
}

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Overwrites runs of bytes from the fuzzer's input: each run is a 3-byte offset, a length byte
// and that many bytes. With a second file, the offset's top bit chooses which one it goes to.
inline void OverwriteRuns(const std::uint8_t* data, std::size_t size, std::string& first,
                          std::string* second = nullptr) {
    for (std::size_t i = 0; i + 4 <= size;) {
        std::size_t offset =
            (std::size_t{data[i]} << 16) | (std::size_t{data[i + 1]} << 8) | data[i + 2];
        const std::size_t length = data[i + 3];
        i += 4;
        std::string* target = &first;
        if (second != nullptr) {
            target = (offset & 0x800000) != 0 ? second : &first;
            offset &= 0x7FFFFF;
        }
        if (target->empty()) {
            continue;
        }
        const std::size_t at = offset % target->size();
        for (std::size_t k = 0; k < length && i < size && at + k < target->size(); ++k, ++i) {
            (*target)[at + k] = static_cast<char>(data[i]);
        }
    }
}

}  // namespace kelvara::fuzz
