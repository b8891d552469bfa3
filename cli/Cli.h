#pragma once
// The commands of kelvara-cli, parsed with CLI11. Each lives in its own file under cli/ and
// registers itself with one line at namespace scope:
//
//   const bool kRegistered = kelvara::cli::RegisterCommand(
//       {"days", "the lunar date, festivals and holiday of each day, as TSV",
//        "kelvara-cli days 2024-02-01 2024-02-29", SetUpDays});
//
// Every .cpp file in cli/ is part of the executable, so a new file needs no other change.
// The setup function declares the command's arguments and options on its CLI::App and returns
// what runs it. Arguments reach the command verbatim (empty, with blanks or beginning with
// "-"): only the command's own option names and --help are read as options. The command
// appends its UTF-8 output to `out`, which is written when it returns. Bad input is reported
// by throwing UsageError or text::ConversionError (exit status 2); any other exception is a
// failure (exit status 1), a missing or damaged data file included. Nothing is written to
// stdout on failure, except by a command that streams long output with FlushOutput: the
// complete lines it passed on before the failure stay on stdout, and the exit status and the
// message on stderr say that the output is incomplete.
#include <chrono>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace kelvara::calendar {
class HolidayCalendar;
}

namespace kelvara::cli {

// Runs a command whose arguments have been parsed into the state it holds.
using Runner = std::function<void(std::string& out)>;

struct Command {
    std::string_view name;
    std::string_view summary;  // one line for kelvara-cli --help (at most 50 columns)
    std::string_view example;  // a command line, shown by COMMAND --help
    Runner (*setup)(CLI::App& app);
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

// A whole number argument within low..high. Otherwise UsageError: "<what>: <why it is no
// number>" or "<what> <value> lies outside <low>..<high>".
int ParseIntArgument(std::string_view text, std::string_view what, int low, int high);

// Writes what `out` holds to stdout now and empties it, so that long output keeps memory flat.
// Call it between whole lines. Throws std::runtime_error when stdout cannot be written.
void FlushOutput(std::string& out);

// A table as the commands write it: TSV (a header line of the column names, then one line per
// row, a tab or line break inside a cell written as a blank), or with `json` one JSON array of
// objects keyed by the column names, every value a string, one object per line. Rows are
// appended to `out` as they come, so a caller may FlushOutput between them; Finish closes
// the JSON array.
class Table {
  public:
    Table(std::string& out, std::vector<std::string_view> columns, bool json);
    void Row(std::initializer_list<std::string_view> cells);
    void Row(const std::vector<std::string_view>& cells);
    void Finish();

  private:
    std::string& out_;
    std::vector<std::string_view> columns_;
    bool json_;
    bool first_ = true;
};

// The --json flag of a command that writes a Table.
void AddJsonFlag(CLI::App& app, bool& json);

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
