#include "cli/Cli.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

#include "text/IntConv.h"

namespace kelvara::cli {
namespace {

std::vector<Command>& Registry() {
    static std::vector<Command> commands;
    return commands;
}

const Command* Find(std::string_view name) {
    for (const Command& c : Registry()) {
        if (c.name == name) {
            return &c;
        }
    }
    return nullptr;
}

std::string Usage() {
    std::vector<Command> commands = Registry();
    std::sort(commands.begin(), commands.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    std::size_t width = 0;
    for (const Command& c : commands) {
        width = std::max(width, c.synopsis.size());
    }
    std::string text =
        "Usage: kelvara-cli COMMAND [ARGUMENT...]\n"
        "       kelvara-cli --help\n"
        "\n"
        "The Kelvara almanac for terminals and scripts. Output is UTF-8. Arguments are taken\n"
        "verbatim, also when empty or beginning with \"-\". Exit status: 0 on success, 2 on bad\n"
        "input (with a message on stderr), 1 on any other failure.\n"
        "\n"
        "Commands:\n";
    for (const Command& c : commands) {
        text += "  ";
        text += c.synopsis;
        text.append(width - c.synopsis.size() + 2, ' ');
        text += c.summary;
        text += '\n';
    }
    return text;
}

bool WriteAll(std::FILE* stream, std::string_view text) {
    const bool written =
        text.empty() || std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    return std::fflush(stream) == 0 && written;
}

int Fail(int status, std::string_view prefix, std::string_view message) {
    std::string line = "kelvara-cli";
    if (!prefix.empty()) {
        line += ' ';
        line += prefix;
    }
    line += ": ";
    line += message;
    line += '\n';
    WriteAll(stderr, line);
    return status;
}

}  // namespace

bool RegisterCommand(const Command& command) {
    Registry().push_back(command);
    return true;
}

int Run(int argc, const char* const* argv) {
    if (argc < 2) {
        WriteAll(stderr, Usage());
        return 2;
    }
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h") {
        return WriteAll(stdout, Usage()) ? 0 : Fail(1, "", "cannot write the output");
    }
    const Command* command = Find(name);
    if (command == nullptr) {
        return Fail(2, "", "unknown command '" + std::string(name) + "' (try kelvara-cli --help)");
    }
    const std::vector<std::string_view> args(argv + 2, argv + argc);
    if (args.size() < command->min_args || args.size() > command->max_args) {
        return Fail(2, command->name, "usage: kelvara-cli " + std::string(command->synopsis));
    }
    std::string out;
    try {
        command->run(args, out);
    } catch (const UsageError& e) {
        return Fail(2, command->name, e.what());
    } catch (const text::ConversionError& e) {
        return Fail(2, command->name, e.what());
    } catch (const std::exception& e) {
        return Fail(1, command->name, e.what());
    }
    if (!WriteAll(stdout, out)) {
        return Fail(1, command->name,
                    std::string("cannot write the output: ") + std::strerror(errno));
    }
    return 0;
}

std::size_t DisplayWidth(std::string_view utf8) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 1;
        char32_t cp = lead;
        if (lead >= 0xF0) {
            length = 4;
            cp = lead & 0x07;
        } else if (lead >= 0xE0) {
            length = 3;
            cp = lead & 0x0F;
        } else if (lead >= 0xC0) {
            length = 2;
            cp = lead & 0x1F;
        }
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += length;
        const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                          (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                          (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                          (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
        width += wide ? 2 : 1;
    }
    return width;
}

}  // namespace kelvara::cli
