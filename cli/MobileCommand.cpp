// mobile NUMBER: the mobile-number reading.
#include <string>

#include "cli/Cli.h"
#include "divination/Shouji.h"
#include "text/Trim.h"

namespace kelvara::cli {
namespace {

// The key of the mobile-number table for the trimmed number.
void RunMobile(Args args, std::string& out) {
    out += divination::shoujiinfostr(text::TrimView(args[0]));
    out += '\n';
}

const bool kMobileRegistered =
    RegisterCommand({"mobile", "mobile NUMBER",
                     "the key of the mobile-number table (digits 8..11 mod 80)", 1, 1, RunMobile});

}  // namespace
}  // namespace kelvara::cli
