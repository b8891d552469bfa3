#pragma once
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace kelvara::data {

// Every failure of the data layer: its text names the file and the cause.
class DataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The cause an errno value stands for, in the words the messages use; the C library's own
// text for the rare others.
inline std::string SystemErrorText(int errnum) {
    switch (errnum) {
        case ENOSPC:
            return "磁盘已满";
        case EDQUOT:
            return "超出了磁盘配额";
        case EACCES:
        case EPERM:
            return "没有权限";
        case EROFS:
            return "所在的文件系统是只读的";
        case ENOENT:
            return "不存在";
        case EISDIR:
            return "是一个文件夹";
        case ENOTDIR:
            return "路径中有一项不是文件夹";
        case ENAMETOOLONG:
            return "路径过长";
        case ELOOP:
            return "符号链接层数过多";
        case EIO:
            return "输入输出错误（磁盘或设备故障）";
        default:
            return std::strerror(errnum);
    }
}

}  // namespace kelvara::data
