#include "data/ReminderFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "data/DataError.h"

namespace kelvara::data {

std::string XdgFolder(const char* variable, const char* fallback) {
    const char* xdg = std::getenv(variable);
    if (xdg != nullptr && xdg[0] == '/') {
        return std::string(xdg) + "/kelvara";
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        throw DataError(std::string("未设置 HOME，找不到 ") + variable + " 文件夹");
    }
    return std::string(home) + "/" + fallback + "/kelvara";
}

std::string DefaultSettingsPath() {
    return XdgFolder("XDG_CONFIG_HOME", ".config") + "/kelvara.conf";
}

std::string DefaultReminderStatePath() {
    return XdgFolder("XDG_STATE_HOME", ".local/state") + "/reminded";
}

calendar::ReminderSettings LoadReminderSettings(const std::string& path, std::string* problem) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        if (problem != nullptr) {
            *problem = path + " 无法读取";
        }
        return {};
    }
    std::string why;
    const calendar::ReminderSettings settings = calendar::ParseReminderSettings(text.str(), &why);
    if (!why.empty() && problem != nullptr) {
        *problem = path + " " + why;
    }
    return settings;
}

ReminderLog::ReminderLog(std::string path, std::string today)
    : path_(std::move(path)), today_(std::move(today)) {
    const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        throw DataError("无法建立文件夹 " + folder.string() + "：" + ec.message());
    }
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        throw DataError("提醒记录 " + path_ + " 无法打开：" + std::strerror(errno));
    }
    if (::flock(fd_, LOCK_EX) != 0) {
        const int error = errno;
        ::close(fd_);
        throw DataError("提醒记录 " + path_ + " 无法锁定：" + std::strerror(error));
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int error = errno;
            ::close(fd_);
            throw DataError("提醒记录 " + path_ + " 无法读取：" + std::strerror(error));
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    // Lines of other days, and lines that are not ours, are dropped at the next write.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t tab = line.find('\t');
        if (tab != std::string::npos && line.compare(0, tab, today_) == 0) {
            keys_.push_back(line.substr(tab + 1));
        }
    }
}

ReminderLog::~ReminderLog() {
    ::close(fd_);  // releases the lock
}

bool ReminderLog::Sent(const std::string& key) const {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

void ReminderLog::MarkSent(const std::string& key) {
    if (Sent(key)) {
        return;
    }
    keys_.push_back(key);
    std::string text;
    for (const std::string& k : keys_) {
        text += today_ + '\t' + k + '\n';
    }
    // Rewritten in place under the lock: the file is small and only ever read under it.
    bool ok = ::ftruncate(fd_, 0) == 0 && ::lseek(fd_, 0, SEEK_SET) == 0;
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    if (!ok || ::fsync(fd_) != 0) {
        throw DataError("提醒记录 " + path_ + " 无法写入：" + std::strerror(errno));
    }
}

}  // namespace kelvara::data
