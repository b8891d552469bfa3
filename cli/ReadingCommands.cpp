// number, initials and netname: the number and name readings.
#include <CLI/CLI.hpp>

#include <memory>
#include <string>

#include "cli/Cli.h"
#include "divination/NumberTable.h"
#include "divination/Pinyin.h"
#include "text/Gbk.h"

namespace kelvara::cli {
namespace {

// A command that reads one text: `reading` of it on one line.
template <std::string (*reading)(std::string_view)>
Runner SetUpTextReading(CLI::App& app) {
    // Held in a shared_ptr so that the string CLI11 fills during parse outlives this function and
    // is the one the runner reads.
    auto text = std::make_shared<std::string>();
    app.add_option("TEXT", *text, "the text, as it is")->required();
    return [text](std::string& out) {
        // The result gets one line end; TEXT arrives verbatim, even when empty or beginning with
        // "-".
        out += reading(*text);
        out += '\n';
    };
}

std::string NumberReading(std::string_view text) {
    return divination::numberinfostr(text);
}

std::string Initials(std::string_view text) {
    // pinyinstr is given GBK bytes, so the UTF-8 argument is converted first; number and netname
    // pass the UTF-8 text unchanged.
    return divination::pinyinstr(text::Utf8ToGbk(text));
}

std::string NetNameReading(std::string_view text) {
    return divination::wangminginfostr(text);
}

// Each instantiation of the template is a separate setup, so the three commands share its code but
// bind separate TEXT strings.
const bool kNumberRegistered =
    RegisterCommand({"number", "the eighty-one number reading: verse|verdict|...",
                     "kelvara-cli number 81", SetUpTextReading<NumberReading>});
const bool kInitialsRegistered =
    RegisterCommand({"initials", "upper-case pinyin initials ('?': no reading)",
                     "kelvara-cli initials 中国人", SetUpTextReading<Initials>});
const bool kNetNameRegistered =
    RegisterCommand({"netname", "the net-name reading (the last character's initial)",
                     "kelvara-cli netname 小龙", SetUpTextReading<NetNameReading>});

}  // namespace
}  // namespace kelvara::cli
