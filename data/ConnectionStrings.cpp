#include "data/ConnectionStrings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

#include "data/DataError.h"

namespace kelvara::data {

const char* const kDataFolderFromProgram = KELVARA_DATA_FROM_PROGRAM_DIR;

namespace {

std::mutex& OverrideMutex() {
    static std::mutex mutex;
    return mutex;
}
std::string& OverrideDirectory() {
    static std::string directory;
    return directory;
}

// The full path of the running executable, however long it is.
std::string ExecutablePath() {
    std::vector<char> buffer(512);
    for (;;) {
        const auto n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            throw DataError(std::string("无法确定程序所在的目录：") + std::strerror(errno));
        }
        if (static_cast<std::size_t>(n) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool IsRegularFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool HoldsDataFile(const std::string& directory) {
    return IsRegularFile(directory + kBirthFile) || IsRegularFile(directory + kDreamFile);
}

// ASCII comparison ignoring case, as connection string keys are compared.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

std::string ConnectionStringFor(const char* file) {
    return "Provider=SQLite;Data Source=" + QuoteConnectionValue(ProgramDirectory() + "/" + file) +
           ";Persist Security Info=True";
}

[[noreturn]] void FailParse(std::string_view connection, const std::string& why) {
    throw DataError("无法打开数据文件：连接字符串无效（" + why + "）：" + std::string(connection));
}

}  // namespace

std::string QuoteConnectionValue(std::string_view value) {
    const bool plain = value.find_first_of(";='\"") == std::string_view::npos &&
                       (value.empty() || (!IsBlank(value.front()) && !IsBlank(value.back())));
    if (plain) {
        return std::string(value);
    }
    std::string quoted = "\"";
    for (const char c : value) {
        quoted += c;
        if (c == '"') {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::vector<std::pair<std::string, std::string>> ParseConnectionString(
    std::string_view connection) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t pos = 0;
    const std::size_t n = connection.size();
    while (pos < n) {
        // The key runs to the first "=" ("==" is an "=" inside the key).
        std::string key;
        for (;;) {
            if (pos >= n || connection[pos] == ';') {
                if (!TrimBlanks(key).empty()) {
                    FailParse(connection, "“" + std::string(TrimBlanks(key)) + "” 后面没有 “=”");
                }
                break;
            }
            if (connection[pos] == '=') {
                if (pos + 1 < n && connection[pos + 1] == '=') {
                    key += '=';
                    pos += 2;
                    continue;
                }
                break;
            }
            key += connection[pos++];
        }
        if (pos >= n || connection[pos] == ';') {
            ++pos;  // an empty field
            continue;
        }
        ++pos;  // the "="
        while (pos < n && IsBlank(connection[pos])) {
            ++pos;
        }
        std::string value;
        if (pos < n && (connection[pos] == '"' || connection[pos] == '\'')) {
            // A quoted value: everything up to the closing quote, a doubled quote being one.
            const char quote = connection[pos++];
            for (;;) {
                if (pos >= n) {
                    FailParse(connection, "引号没有结束");
                }
                if (connection[pos] == quote) {
                    if (pos + 1 < n && connection[pos + 1] == quote) {
                        value += quote;
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                value += connection[pos++];
            }
            while (pos < n && IsBlank(connection[pos])) {
                ++pos;
            }
            if (pos < n && connection[pos] != ';') {
                FailParse(connection, "引号后面应为 “;”");
            }
        } else {
            const std::size_t end = std::min(connection.find(';', pos), n);
            value = std::string(TrimBlanks(connection.substr(pos, end - pos)));
            pos = end;
        }
        ++pos;  // the ";"
        fields.emplace_back(std::string(TrimBlanks(key)), std::move(value));
    }
    return fields;
}

std::string DataSourcePath(std::string_view connection) {
    std::string path;
    bool seen = false;
    for (auto& [key, value] : ParseConnectionString(connection)) {
        if (EqualsNoCase(key, "Data Source")) {
            if (seen) {
                FailParse(connection, "“Data Source” 出现了不止一次");
            }
            seen = true;
            path = std::move(value);
        }
    }
    return path;
}

std::string ProgramDirectory() {
    {
        std::lock_guard lock(OverrideMutex());
        if (!OverrideDirectory().empty()) {
            return OverrideDirectory();
        }
    }
    const auto path = ExecutablePath();
    const auto own = path.substr(0, path.rfind('/') + 1);
    if (HoldsDataFile(own)) {
        return own;
    }
    // The executable's path has its links resolved, so ".." is taken lexically.
    auto installed =
        std::filesystem::path(own + kDataFolderFromProgram).lexically_normal().string();
    if (installed.back() != '/') {
        installed += '/';
    }
    return HoldsDataFile(installed) ? installed : own;
}

std::string DreamConnectionString() {
    return ConnectionStringFor(kDreamFile);
}

std::string BirthConnectionString() {
    return ConnectionStringFor(kBirthFile);
}

void SetProgramDirectoryForTesting(std::string directory) {
    if (!directory.empty() && directory.back() != '/') {
        directory += '/';
    }
    std::lock_guard lock(OverrideMutex());
    OverrideDirectory() = std::move(directory);
}

}  // namespace kelvara::data
