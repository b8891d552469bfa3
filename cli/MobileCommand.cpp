// mobile NUMBER: the mobile-number reading.
#include <CLI/CLI.hpp>

#include <memory>
#include <string>

#include "cli/Cli.h"
#include "data/ConnectionStrings.h"
#include "data/ReadingStore.h"
#include "divination/Shouji.h"
#include "text/IntConv.h"
#include "text/Trim.h"
#include "text/Tsv.h"

namespace kelvara::cli {
namespace {

// The key of the mobile-number table for the trimmed number, then the title, jx and content
// of its row in dream.dll, read as the mobile-number window reads it (the key alone when the
// table has no row for it).
void RunMobile(const std::string& number, std::string& out) {
    std::string key;
    try {
        key = divination::shoujiinfostr(text::TrimView(number));
    } catch (const text::ConversionError&) {
        // The key is read from places 8 to 11 of the number; name what was typed, not a slice
        // of its bytes.
        throw UsageError("NUMBER " + QuoteArgument(number) +
                         " has no digits at places 8 to 11, where the key is read");
    }
    std::string line = key;
    if (const auto reading = data::ReadingStore(data::DreamConnectionString()).Reading(key)) {
        for (const std::string* value : {&reading->title, &reading->verdict, &reading->content}) {
            line += '\t';
            text::AppendTsvCell(*value, line);
        }
    }
    out += line;
    out += '\n';
}

Runner SetUpMobile(CLI::App& app) {
    auto number = std::make_shared<std::string>();
    app.add_option("NUMBER", *number, "the mobile number")->required();
    return [number](std::string& out) { RunMobile(*number, out); };
}

const bool kMobileRegistered =
    RegisterCommand({"mobile", "the mobile-number reading (digits 8..11 mod 80)",
                     "kelvara-cli mobile 13812345678", SetUpMobile});

}  // namespace
}  // namespace kelvara::cli
