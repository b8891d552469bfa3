#include "data/ConnectionStrings.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "data/Query.h"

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

}  // namespace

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
