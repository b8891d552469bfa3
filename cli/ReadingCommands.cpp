// number, initials and netname: the number and name readings.
#include <string>

#include "cli/Cli.h"
#include "divination/NumberTable.h"
#include "divination/Pinyin.h"
#include "text/Gbk.h"

namespace kelvara::cli {
namespace {

void RunNumber(Args args, std::string& out) {
    out += divination::numberinfostr(args[0]);
    out += '\n';
}

void RunInitials(Args args, std::string& out) {
    out += divination::pinyinstr(text::Utf8ToGbk(args[0]));
    out += '\n';
}

void RunNetName(Args args, std::string& out) {
    out += divination::wangminginfostr(args[0]);
    out += '\n';
}

const bool kNumberRegistered =
    RegisterCommand({"number", "number TEXT",
                     "the eighty-one number reading: verse|verdict|personality", 1, 1, RunNumber});
const bool kInitialsRegistered =
    RegisterCommand({"initials", "initials TEXT", "upper-case pinyin initials ('?' for no reading)",
                     1, 1, RunInitials});
const bool kNetNameRegistered = RegisterCommand(
    {"netname", "netname TEXT", "the net-name reading (by the initial of the last character)", 1, 1,
     RunNetName});

}  // namespace
}  // namespace kelvara::cli
