#include "data/UserData.h"

#include <cstdlib>

#include "data/DataError.h"

namespace kelvara::data {

std::string UserDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        return std::string(xdg) + "/kelvara";
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        throw DataError("未设置 HOME，找不到用户数据文件夹");
    }
    return std::string(home) + "/.local/share/kelvara";
}

}  // namespace kelvara::data
