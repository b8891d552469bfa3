#include "data/ConnectionStrings.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "data/DataError.h"
#include "data/JetStatement.h"

namespace kelvara::data {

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

std::string ConnectionStringFor(const char* file) {
    return "Provider=SQLite;Data Source=" + ProgramDirectory() + "/" + file +
           ";Persist Security Info=True";
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// The keys a connection string may hold after its "Data Source" field.
bool IsConnectionKey(std::string_view key) {
    for (const std::string_view known :
         {"Provider", "Data Source", "Persist Security Info", "User ID", "Password", "Mode"}) {
        if (EqualsNoCase(key, known)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string DataSourcePath(std::string_view connection) {
    std::string path;
    bool inDataSource = false;
    while (!connection.empty()) {
        const auto end = connection.find(';');
        const auto field = connection.substr(0, end);
        connection =
            end == std::string_view::npos ? std::string_view{} : connection.substr(end + 1);
        const auto equals = field.find('=');
        if (equals == std::string_view::npos ||
            (inDataSource && !IsConnectionKey(TrimBlanks(field.substr(0, equals))))) {
            // A ";" inside the path: the text up to the next field with a known key belongs to
            // it, also when a "=" follows the ";" in a directory name.
            if (inDataSource && !field.empty()) {
                path += ';';
                path += field;
            }
            continue;
        }
        inDataSource = EqualsNoCase(TrimBlanks(field.substr(0, equals)), "Data Source");
        if (inDataSource) {
            path = std::string(field.substr(equals + 1));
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
    return path.substr(0, path.rfind('/') + 1);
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
