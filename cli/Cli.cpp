/*
 * Runs the command-line front end: each command adds itself to a shared registry, and Run turns
 * every entry into a CLI11 subcommand whose setup binds the command's state and returns its
 * runner. The raw arguments are rearranged so that only the target's own option names and --help
 * are read as options, then reversed and parsed, which fills that bound state. The runner of the
 * chosen command then appends its output to one string, written to stdout only after it returns.
 * Bad input surfaces as UsageError or text::ConversionError and ends with status 2, other
 * exceptions with 1, each reported through WriteMessage with its text escaped.
 */
#include "cli/Cli.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "calendar/CalendarNames.h"
#include "text/DateText.h"
#include "text/IntConv.h"
#include "text/Tsv.h"
#include "text/Utf8.h"

namespace kelvara::cli {
namespace {

// A function-local static, so the namespace-scope RegisterCommand calls in other files find it
// constructed whatever order their initialisers run in.
std::vector<Command>& Registry() {
    static std::vector<Command> commands;
    return commands;
}

constexpr std::string_view kDescription =
    "The Kelvara almanac for terminals and scripts. Output is UTF-8; tables are TSV\n"
    "with a header line, or JSON with --json. Arguments are taken verbatim, also when\n"
    "empty or beginning with \"-\": only a command's own options and --help are read\n"
    "as options.";

constexpr std::string_view kExitStatus =
    "Exit status: 0 on success, 2 on bad input (with a message on stderr), 1 on any\n"
    "other failure. Run kelvara-cli COMMAND --help for a command's arguments.";

// The command's arguments as CLI11 is to read them: the options first (an option's value
// joined to it with "=", so that a value beginning with "-" stays a value; an empty value
// after it), then the
// positional arguments in their order, after "--" when one of them begins with "-", so that
// none of them is taken for an option.
std::vector<std::string> ArrangeArguments(CLI::App& app, std::span<const char* const> args) {
    // get_options also lists positionals, which are left out here. An app whose only option is
    // --help has none of its own, so there an argument such as "--x" is kept as a positional
    // rather than refused.
    bool has_options = false;
    for (const CLI::Option* option : app.get_options()) {
        has_options = has_options || (!option->get_positional() && option != app.get_help_ptr());
    }
    std::vector<std::string> options;
    std::vector<std::string> positionals;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // "--help" goes with the options wherever it stands, so CLI11 answers it even when it
        // follows the positionals.
        if (a == "--help") {
            options.emplace_back(a);
            continue;
        }
        // Only "--name" forms are looked up; "-5", a lone "-" and "--" fall through to the
        // positionals.
        if (a.size() > 2 && a.starts_with("--")) {
            const std::size_t equals = a.find('=');
            const std::string name(a.substr(0, equals));
            const CLI::Option* option = app.get_option_no_throw(name);
            if (option != nullptr && !option->get_positional()) {
                // A flag expects no value, so it is kept as written, and "--json=yes" is refused
                // here instead of being left to CLI11.
                if (option->get_expected_max() == 0) {
                    if (equals != std::string_view::npos) {
                        throw UsageError(name + " takes no value");
                    }
                    options.emplace_back(a);
                    continue;
                }
                std::string_view value;
                if (equals != std::string_view::npos) {
                    value = a.substr(equals + 1);
                } else if (i + 1 == args.size()) {
                    throw UsageError(name + " needs a value");
                } else {
                    // The next argument is taken as the value whatever it looks like, so "--note
                    // -x" becomes "--note=-x"; i is advanced past it so it is not read again.
                    value = args[++i];
                }
                if (value.empty()) {
                    // CLI11 reads "--note=" as a value still to come.
                    options.push_back(name);
                    options.emplace_back();
                } else {
                    options.push_back(name + "=" + std::string(value));
                }
                continue;
            }
            if (has_options) {
                throw UsageError("unknown option " + QuoteArgument(a));
            }
        }
        positionals.emplace_back(a);
    }
    // Example: "-3 --note -x 2024" gives options ["--note=-x"] and positionals ["-3", "2024"];
    // "-3" begins with "-", so the result is ["--note=-x", "--", "-3", "2024"].
    if (std::any_of(positionals.begin(), positionals.end(),
                    [](const std::string& p) { return p.starts_with("-"); })) {
        options.emplace_back("--");
    }
    options.insert(options.end(), positionals.begin(), positionals.end());
    return options;
}

// Flushes even when there is nothing to write; returns false when the write was short or the flush
// failed, so a caller can report a broken stdout.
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
    // Counts characters, not bytes: a decoded character and a single undecodable byte each count
    // as one.
    std::size_t characters = 0;
    while (!text.empty()) {
        // The check comes before decoding, so a text of exactly `limit` characters is kept whole
        // and the function returns false.
        if (characters == limit) {
            out += "…";
            return true;
        }
        ++characters;
        const text::Utf8Char c = text::DecodeUtf8(text);
        // A length of 0 means the front byte is not UTF-8; it is consumed on its own, so decoding
        // resumes at the next byte.
        const std::size_t n = c.length == 0 ? 1 : c.length;
        if (c.length == 0 || text::IsControlChar(c.code)) {
            // Every byte of a control character is escaped; ESC (0x1b), for example, becomes
            // "\x1b", with the high nibble 1 and the low nibble b each indexing kHex.
            for (std::size_t k = 0; k < n; ++k) {
                byte_escape(static_cast<unsigned char>(text[k]));
            }
        } else if (text::IsInvisibleFormatting(c.code)) {
            out += "\\u";
            // Four hex digits, the high nibble first.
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

// The subcommand of `app` named `name`, or nullptr.
CLI::App* FindSubcommand(CLI::App& app, std::string_view name) {
    for (CLI::App* sub : app.get_subcommands({})) {
        if (sub->get_name() == name) {
            return sub;
        }
    }
    return nullptr;
}

// Writes the message under `prefix` and returns `status`, so that a caller can end with return
// Fail(...).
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
    // At most 64 characters, so a long argument cannot flood the message line.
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
    // A well-formed date may still lie outside the calendar's range; the message then shows it in
    // ISO form rather than as typed.
    if (!calendar::InRange(*date)) {
        throw UsageError(std::string(what) + " " + text::FormatIsoDate(*date) + " lies outside " +
                         std::string(calendar::kRangeText));
    }
    return *date;
}

void FlushOutput(std::string& out) {
    // `out` is cleared only after a full write. On failure this throws, Run reports it with status
    // 1, and any lines flushed earlier stay on stdout.
    if (!WriteAll(stdout, out)) {
        throw std::runtime_error(std::string("cannot write the output: ") + std::strerror(errno));
    }
    out.clear();
}

int ParseIntArgument(std::string_view text, std::string_view what, int low, int high) {
    std::int64_t value = 0;
    try {
        // The converter's own reason is kept after "<what>: ", and the error becomes a UsageError
        // so that it ends with status 2.
        value = text::StrToInt64(text);
    } catch (const text::ConversionError& e) {
        throw UsageError(std::string(what) + ": " + e.what());
    }
    // Inclusive bounds, checked on the 64-bit value, so the cast below cannot overflow:
    // "99999999999" against 1900..2100 is refused, not wrapped.
    if (value < low || value > high) {
        throw UsageError(std::string(what) + " " + std::to_string(value) + " lies outside " +
                         std::to_string(low) + ".." + std::to_string(high));
    }
    return static_cast<int>(value);
}

Table::Table(std::string& out, std::vector<std::string_view> columns, bool json)
    : out_(out), columns_(std::move(columns)), json_(json) {
    // JSON opens the array and writes nothing more until a row comes. TSV writes the header line
    // at once, even when no row follows.
    if (json_) {
        out_ += '[';
        return;
    }
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        out_ += i == 0 ? "" : "\t";
        out_ += columns_[i];
    }
    out_ += '\n';
}

void Table::Row(std::initializer_list<std::string_view> cells) {
    Row(std::vector<std::string_view>(cells));
}

void Table::Row(const std::vector<std::string_view>& cells) {
    if (json_) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        // Keys stop at the shorter of columns and cells: a short row leaves its last keys out, and
        // extra cells are dropped in JSON, while TSV below writes every cell.
        for (std::size_t i = 0; i < columns_.size() && i < cells.size(); ++i) {
            object[std::string(columns_[i])] = std::string(cells[i]);
        }
        // Each object starts on its own line, with the comma after the one before it, so two rows
        // give "[\n{…},\n{…}\n]\n".
        out_ += first_ ? "\n" : ",\n";
        // Texts from the data files are UTF-8; a byte that is not becomes U+FFFD rather than
        // a failure in the middle of the output.
        out_ += object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    } else {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            out_ += i == 0 ? "" : "\t";
            text::AppendTsvCell(cells[i], out_);
        }
        out_ += '\n';
    }
    first_ = false;
}

void Table::Finish() {
    if (json_) {
        // A table without rows gives "[]\n"; after rows the bracket closes on a line of its own.
        // TSV needs no ending because each row ends its own line.
        out_ += first_ ? "]\n" : "\n]\n";
    }
}

void AddJsonFlag(CLI::App& app, bool& json) {
    app.add_flag("--json", json, "one JSON array of objects, keyed as the TSV header");
}

bool RegisterCommand(const Command& command) {
    // The Command is copied by value, but its string_views still point at the caller's text, which
    // must outlive Run; string literals do.
    Registry().push_back(command);
    return true;
}

int Run(int argc, const char* const* argv) {
    CLI::App app{std::string(kDescription), "kelvara-cli"};
    app.footer(std::string(kExitStatus));
    app.set_help_flag("-h,--help", "show this help and exit");
    app.set_version_flag("--version", std::string("kelvara-cli ") + KELVARA_VERSION,
                         "show the version and exit");
    app.get_formatter()->column_width(18);
    app.get_formatter()->label("SUBCOMMAND", "COMMAND");
    app.get_formatter()->label("Positionals", "Arguments");
    // An empty label drops CLI11's marker after required arguments in the help.
    app.get_formatter()->label("REQUIRED", "");

    // Sorted by name, so help lists commands alphabetically whatever order the files registered
    // them in.
    std::vector<Command> commands = Registry();
    std::sort(commands.begin(), commands.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    std::vector<std::pair<CLI::App*, Runner>> runners;
    for (const Command& c : commands) {
        CLI::App* sub = app.add_subcommand(std::string(c.name), std::string(c.summary));
        sub->set_help_flag("--help", "show this help and exit");
        sub->group("Commands");
        // The footer is set before setup runs, so a setup may replace it, as a command with no
        // example does.
        sub->footer("Example:\n  " + std::string(c.example));
        runners.emplace_back(sub, c.setup(*sub));
        // Actions exist only once setup has created them, so their help flag and group are set
        // afterwards.
        for (CLI::App* action : sub->get_subcommands({})) {
            action->set_help_flag("--help", "show this help and exit");
            action->group("Actions");
        }
    }

    // With no command, the help goes to stderr and the status is 2, as for bad input.
    if (argc < 2) {
        WriteAll(stderr, app.help());
        return 2;
    }
    const std::string_view name = argv[1];
    std::vector<std::string> arranged;
    CLI::App* command = nullptr;
    CLI::App* target = nullptr;  // the command or its action
    std::string path;            // "search", "anniv add"
    // An argument such as "--help", "--version" or an unknown option is handed to CLI11 as typed.
    if (name.starts_with("-")) {
        arranged.assign(argv + 1, argv + argc);
    } else {
        command = FindSubcommand(app, name);
        if (command == nullptr) {
            return Fail(2, "",
                        "unknown command " + QuoteArgument(name) + " (try kelvara-cli --help)");
        }
        arranged.emplace_back(name);
        int next = 2;
        target = command;
        path = name;
        try {
            // A command with actions (anniv add, anniv list, ...): the action comes first.
            if (!target->get_subcommands({}).empty() &&
                (next == argc || std::string_view(argv[next]) != "--help")) {
                std::string actions;
                for (const CLI::App* action : target->get_subcommands({})) {
                    actions += actions.empty() ? "" : ", ";
                    actions += action->get_name();
                }
                if (next == argc) {
                    throw UsageError("give an action: " + actions);
                }
                CLI::App* action = FindSubcommand(*target, argv[next]);
                if (action == nullptr) {
                    throw UsageError("unknown action " + QuoteArgument(argv[next]) + "; use " +
                                     actions);
                }
                arranged.emplace_back(argv[next]);
                target = action;
                path += " " + action->get_name();
                ++next;
            }
            // Only the target's own options are recognised; everything after the command or action
            // is arranged for it.
            const std::vector<std::string> rest =
                ArrangeArguments(*target, std::span(argv + next, argv + argc));
            arranged.insert(arranged.end(), rest.begin(), rest.end());
        } catch (const UsageError& e) {
            return Fail(2, name, e.what());
        }
    }
    // CLI11's vector form of parse takes arguments from the back, so the list is reversed: "search
    // a b" goes in as ["b", "a", "search"].
    std::reverse(arranged.begin(), arranged.end());
    try {
        app.parse(arranged);
    } catch (const CLI::CallForHelp&) {
        // Help goes to stdout with status 0; a failed write turns that into status 1.
        return WriteAll(stdout, app.help()) ? 0 : Fail(1, "", "cannot write the output");
    } catch (const CLI::CallForVersion& e) {
        return WriteAll(stdout, std::string(e.what()) + "\n")
                   ? 0
                   : Fail(1, "", "cannot write the output");
    } catch (const CLI::ParseError& e) {
        std::string message = e.what();
        if (target != nullptr) {
            // "; usage: kelvara-cli search [OPTIONS] ACTIVITY FROM TO"
            std::string usage = CLI::Formatter().make_usage(target, "kelvara-cli " + path);
            while (!usage.empty() && usage.back() == '\n') {
                usage.pop_back();
            }
            // Only the first letter changes, so the usage reads naturally after "; ".
            if (usage.starts_with("Usage:")) {
                usage.replace(0, 1, "u");
            }
            message += "; " + usage;
        }
        // The prefix is the command's name alone, even when an action was given.
        return Fail(2, command != nullptr ? name : "", message);
    }
    std::string out;
    try {
        // Runners are matched on the command, not on the action, so a command with actions picks
        // among them in its own runner. When argv[1] began with "-", command is null and no runner
        // matches.
        for (auto& [sub, run] : runners) {
            if (sub == command) {
                run(out);
            }
        }
    } catch (const UsageError& e) {
        // These handlers come before std::exception, from which UsageError derives, so bad input
        // keeps status 2 instead of 1.
        return Fail(2, name, e.what());
    } catch (const text::ConversionError& e) {
        return Fail(2, name, e.what());
    } catch (const std::exception& e) {
        return Fail(1, name, e.what());
    }
    // Output reaches stdout only here, after the command has finished, so a failed command leaves
    // stdout empty unless it called FlushOutput.
    if (!WriteAll(stdout, out)) {
        return Fail(1, name, std::string("cannot write the output: ") + std::strerror(errno));
    }
    return 0;
}

std::size_t DisplayWidth(std::string_view utf8) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        // The decoding is loose: a stray continuation byte counts as one column of its own. For
        // example, "ab中" gives 1 + 1 + 2 = 4.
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
        // Bounded by the text's size, so a sequence cut short at the end is read from the bytes
        // that exist; i may then pass the size, which ends the outer loop.
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += length;
        // The East Asian wide blocks: Hangul Jamo, CJK through Yi, Hangul syllables, compatibility
        // ideographs, vertical and compatibility forms, fullwidth forms and signs, and the
        // supplementary ideographic planes.
        const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                          (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                          (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                          (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
        width += wide ? 2 : 1;
    }
    return width;
}

}  // namespace kelvara::cli
