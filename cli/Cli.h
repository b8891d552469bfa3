#pragma once
// Subcommands of kelvara-cli. Each lives in its own file under cli/ and registers itself with
// one line at namespace scope:
//
//   const bool kRegistered = kelvara::cli::RegisterCommand(
//       {"days", "days FROM TO", "one TSV row per day", 2, 2, RunDays});
//
// Every .cpp file in cli/ is part of the executable, so a new file needs no other change.
// Arguments reach the command verbatim (empty, with blanks or beginning with "-"); the command
// appends its UTF-8 output to `out`, which is written when it returns. Bad input is reported
// by throwing UsageError or text::ConversionError (exit status 2); any other exception is a
// failure (exit status 1), a missing or damaged data file included. Nothing is written to
// stdout on failure, except by a command that streams long output with FlushOutput: the
// complete lines it passed on before the failure stay on stdout, and the exit status and the
// message on stderr say that the output is incomplete.
#include <chrono>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelvara::calendar {
class HolidayCalendar;
}

namespace kelvara::cli {

using Args = std::span<const std::string_view>;

struct Command {
    std::string_view name;
    std::string_view synopsis;  // "days FROM TO"
    std::string_view summary;   // one line for --help
    std::size_t min_args;
    std::size_t max_args;
    void (*run)(Args args, std::string& out);
};

// Bad input: the message is shown after "kelvara-cli <command>: ".
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The argument as messages quote it: in single quotes, at most its first 64 characters (then
// "…"), with control characters and bytes that are not UTF-8 escaped ("\n", "\x1b"), and
// invisible formatting too ("\u202e").
std::string QuoteArgument(std::string_view argument);

// Writes "kelvara-cli <command>: <message>" ("kelvara-cli: <message>" for an empty command) and
// a line end to stderr, with control characters, bytes that are not UTF-8 and invisible
// formatting escaped as QuoteArgument escapes them.
void WriteMessage(std::string_view command, std::string_view message);

// A date argument written year-month-day, within the calendar's range. Otherwise UsageError:
// "<what> '<text>' is not a date; ..." or "<what> <date> lies outside <first> .. <last>".
std::chrono::year_month_day ParseDateArgument(std::string_view text, std::string_view what);

// Writes what `out` holds to stdout now and empties it, so that long output keeps memory flat.
// Call it between whole lines. Throws std::runtime_error when stdout cannot be written.
void FlushOutput(std::string& out);

// Adds a command; returns true so that it can initialise a namespace-scope constant.
bool RegisterCommand(const Command& command);

// Runs the program: argv[1] names the command. Writes to stdout and stderr, returns the exit
// status.
int Run(int argc, const char* const* argv);

// The holiday arrangements (the data file's, with the user's file over them), loaded at the
// first call. The first call writes each problem of the user's file to stderr; a missing or
// damaged data file throws kelvara::data::DataError.
const calendar::HolidayCalendar& Holidays();

// Columns a UTF-8 text takes in a terminal: East Asian wide characters take two.
std::size_t DisplayWidth(std::string_view utf8);

}  // namespace kelvara::cli
