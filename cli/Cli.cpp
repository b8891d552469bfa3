#include "cli/Cli.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <vector>

#include "calendar/CalendarNames.h"
#include "text/DateText.h"
#include "text/IntConv.h"
#include "text/Utf8.h"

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

// Control characters and bytes that are not UTF-8 written as escapes, and invisible formatting
// (text/Utf8.h) as "\u202e"; `limit` characters at most, then "…". Returns whether the text
// was cut.
bool AppendEscaped(std::string_view text, std::size_t limit, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto byte_escape = [&](unsigned char c) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    };
    std::size_t characters = 0;
    while (!text.empty()) {
        if (characters == limit) {
            out += "…";
            return true;
        }
        ++characters;
        const text::Utf8Char c = text::DecodeUtf8(text);
        const std::size_t n = c.length == 0 ? 1 : c.length;
        if (c.length == 0 || text::IsControlChar(c.code)) {
            for (std::size_t k = 0; k < n; ++k) {
                byte_escape(static_cast<unsigned char>(text[k]));
            }
        } else if (text::IsInvisibleFormatting(c.code)) {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) {
                out += kHex[(c.code >> shift) & 0x0F];
            }
        } else {
            out.append(text.substr(0, n));
        }
        text.remove_prefix(n);
    }
    return false;
}

int Fail(int status, std::string_view prefix, std::string_view message) {
    WriteMessage(prefix, message);
    return status;
}

}  // namespace

void WriteMessage(std::string_view command, std::string_view message) {
    std::string line = "kelvara-cli";
    if (!command.empty()) {
        line += ' ';
        line += command;
    }
    line += ": ";
    // Whatever a message quotes, nothing in it can drive the terminal.
    AppendEscaped(message, message.size(), line);
    line += '\n';
    WriteAll(stderr, line);
}

std::string QuoteArgument(std::string_view argument) {
    std::string quoted = "'";
    AppendEscaped(argument, 64, quoted);
    quoted += '\'';
    return quoted;
}

std::chrono::year_month_day ParseDateArgument(std::string_view text, std::string_view what) {
    const auto date = text::ParseDateText(text);
    if (!date) {
        throw UsageError(std::string(what) + " " + QuoteArgument(text) +
                         " is not a date; write year-month-day, for example 2024-01-05");
    }
    if (!calendar::InRange(*date)) {
        throw UsageError(std::string(what) + " " + text::FormatIsoDate(*date) + " lies outside " +
                         std::string(calendar::kRangeText));
    }
    return *date;
}

void FlushOutput(std::string& out) {
    if (!WriteAll(stdout, out)) {
        throw std::runtime_error(std::string("cannot write the output: ") + std::strerror(errno));
    }
    out.clear();
}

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
        return Fail(2, "", "unknown command " + QuoteArgument(name) + " (try kelvara-cli --help)");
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
