// Runs the kelvara-cli executable and checks its output and exit status.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include "tests/support/Files.h"

// The spawned program gets this environment, so the HOME and XDG_* values that the test
// environment and fixtures set with setenv reach it.
extern char** environ;

namespace {

// The outcome of one run of the program under test, filled in by RunCli.
struct Result {
    // Stays -1 when the program could not be started or ended without a normal exit, for example
    // when killed by a signal.
    int status = -1;
    std::string out;
    std::string err;
};

// Starts the program at KELVARA_CLI_PATH with args as its arguments, sends its stdout and stderr
// to two files, waits for it to end, reads both files back and deletes them; the call blocks until
// the child exits.
Result RunCli(const std::vector<std::string>& args) {
    // Test cases may run in parallel processes in one directory: one pair of files each.
    const std::string stem = "cli_test." + std::to_string(getpid());
    // Relative paths, so the files land in the current directory, named after this process's id.
    const std::string out_path = stem + ".out";
    const std::string err_path = stem + ".err";
    std::vector<char*> argv;
    std::string program = KELVARA_CLI_PATH;
    argv.push_back(program.data());
    // posix_spawn takes non-const char pointers, so the arguments are copied into strings this
    // function owns; argv points into copies, which must outlive the posix_spawn call.
    std::vector<std::string> copies = args;
    for (std::string& a : copies) {
        argv.push_back(a.data());
    }
    // argv must end with a null pointer.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child opens fd 1 with O_TRUNC, so output left from an earlier run with the same file
    // name is dropped rather than mixed in.
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    Result r;
    // posix_spawn uses the path as given, with no PATH search, and returns an error number instead
    // of setting errno; the file actions are only needed during the call, so they are destroyed
    // right after it.
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // ADD_FAILURE is non-fatal: the caller receives status -1 and empty out and err, and its own
    // checks then fail with context.
    if (rc != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return r;
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    // exit(2) gives 2; a child killed by a signal gives -1.
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    r.out = ReadFile(out_path);
    r.err = ReadFile(err_path);
    // Deleted after every run so the next call, which reuses the same names, starts from empty
    // files.
    std::remove(out_path.c_str());
    std::remove(err_path.c_str());
    return r;
}

// Splits on '\n'; getline adds no empty last element for a trailing newline, so "a\nb\n" gives
// {"a","b"}, "" gives {} and "a\n\nb" keeps the empty middle line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The cells of a TSV line.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    // Trace of "a\t\tb": at=0, end=1 gives "a"; at=2, end=2 gives ""; at=3, end=npos gives "b" and
    // ends the loop. An empty line gives one empty cell, and a trailing tab gives a final empty
    // cell.
    for (std::size_t at = 0, end = 0; end != std::string::npos; at = end + 1) {
        end = line.find('\t', at);
        cells.push_back(line.substr(at, end == std::string::npos ? end : end - at));
    }
    return cells;
}

// Columns of a UTF-8 text where every non-ASCII character here is a wide CJK one.
std::size_t Columns(const std::string& s) {
    std::size_t cols = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte alone sets the length: below 0x80 one byte, 0xE0 to 0xEF three, 0xF0 and
        // above four, anything else two. Since i jumps a whole sequence, continuation bytes are
        // never read as leads; "中a" is 3+1 bytes and 2+1=3 columns.
        const std::size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        cols += len == 1 ? 1 : 2;
        i += len;
    }
    return cols;
}

// Every test runs with a user data folder of its own, never the real one.
class TemporaryUserFolder : public ::testing::Environment {
  public:
    // A global environment, so SetUp runs once before the first test and TearDown once after the
    // last; any folder left by an earlier run with the same pid is removed first.
    void SetUp() override {
        home_ =
            std::filesystem::temp_directory_path() / ("cli_test.user." + std::to_string(getpid()));
        std::filesystem::remove_all(home_);
        // The third argument 1 overwrites existing values, so the user's real HOME and data folder
        // never reach the spawned program.
        setenv("HOME", home_.c_str(), 1);
        setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(home_); }

  private:
    std::filesystem::path home_;
};
// gtest takes ownership of the environment; calling this at namespace scope registers it during
// static initialisation, before the tests run, and the pointer is kept only so the call has a
// place to happen.
const auto* const kUserFolder =
    ::testing::AddGlobalTestEnvironment(new TemporaryUserFolder);  // NOLINT

TEST(Cli, HelpAndDispatch) {
    // Both help spellings must succeed and list every command; each name is searched as "\n  name
    // ", so it only counts at the start of an indented line followed by a space.
    for (const char* flag : {"--help", "-h"}) {
        const Result r = RunCli({flag});
        EXPECT_EQ(r.status, 0) << flag;
        for (const char* command : {"\n  days ", "\n  calendar ", "\n  number ", "\n  initials ",
                                    "\n  netname ", "\n  mobile ", "\n  holidays "}) {
            EXPECT_NE(r.out.find(command), std::string::npos) << command;
        }
    }
    // With no arguments and with an unknown command, the program exits with 2, the usage-error
    // status, and writes to stderr.
    const Result none = RunCli({});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("Usage"), std::string::npos);
    const Result unknown = RunCli({"bogus"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unknown command 'bogus'"), std::string::npos);
}

TEST(Cli, DaysWritesTheHeaderAndOneRowPerDay) {
    // FROM is given as "2000-2-4" to show that single-digit month and day are accepted while the
    // output pads them. In each row shown, lunar_code is month times 100 plus day: 腊月廿九 is 1229,
    // 正月初一 is 101.
    const Result r = RunCli({"days", "2000-2-4", "2000-02-05"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Each row ends with a tab because the holiday cell is empty; the whole output is compared
    // byte for byte.
    EXPECT_EQ(r.out,
              "date\tlunar_code\tlunar_month\tlunar_day\tlunar_festival\tsolar_term\t"
              "solar_festival\tzodiac\tconstellation\tholiday\n"
              "2000-02-04\t1229\t腊月\t廿九\t除夕\t立春\t\t卯兔\t水瓶座\t\n"
              "2000-02-05\t101\t正月\t初一\t春节\t\t\t辰龙\t水瓶座\t\n");
    EXPECT_EQ(r.err, "");

    const Result all = RunCli({"days", "1900-01-01", "2100-12-31"});
    ASSERT_EQ(all.status, 0) << all.err;
    const std::vector<std::string> lines = Lines(all.out);
    // One header line plus one line per day: 201 years of 365 days is 73365, and the 49 leap years
    // 1904 to 2096 add 49 (1900 and 2100 are not leap years), giving 73414.
    ASSERT_EQ(lines.size(), 1u + 73414u);
    EXPECT_EQ(lines[1], "1900-01-01\t1201\t腊月\t初一\t\t\t元旦节\t亥猪\t摩羯座\t");
    // 1900 has 365 days, so lines[1 + 365] is 1901-01-01.
    EXPECT_EQ(lines[1 + 365], "1901-01-01\t1111\t冬月\t十一\t\t\t元旦节\t子鼠\t摩羯座\t");
    EXPECT_EQ(lines.back(), "2100-12-31\t1201\t腊月\t初一\t\t\t\t申猴\t摩羯座\t");
}

TEST(Cli, BadInputExitsWithTwoAndAMessage) {
    // Each case breaks one rule: dates out of order or beyond 1900..2100, a wrong separator, an
    // empty date, too few or too many arguments, an impossible month or time, or a non-numeric
    // value.
    const std::vector<std::vector<std::string>> cases = {
        {"days", "2000-02-05", "2000-02-04"},  // FROM after TO
        {"days", "1899-12-31", "1900-01-01"},
        {"days", "2100-12-31", "2101-01-01"},
        {"days", "2000/01/01", "2000-01-02"},
        {"days", "", "2000-01-02"},
        {"days", "2000-01-01"},
        {"days", "2000-01-01", "2000-01-02", "x"},
        {"calendar", "2101", "1"},
        {"calendar", "1899", "12"},
        {"calendar", "2000", "13"},
        {"calendar", "abc", "1"},
        {"number", ""},
        {"number", "12a"},
        {"mobile", "abc"},
        {"mobile"},
        {"holidays", "1899"},
        {"holidays", "2025x"},
        {"holidays"},
        {"hours", "2101-01-01"},
        {"hours", "2024-01-05", "x"},
        {"bazi", "2024-01-05"},
        {"bazi", "2024-01-05 24:00"},
        {"bazi", "2024-01-05 12:60"},
        {"bazi", "2024-01-05 9:30"},
        {"bazi", "1899-12-31 12:00"},
        {"almanac", "2024-01-05", "2024-01-06", "2024-01-07"},
        {"almanac", "--extended"},
    };
    for (const auto& args : cases) {
        const Result r = RunCli(args);
        std::string shown;
        for (const auto& a : args) {
            shown += "[" + a + "]";
        }
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_EQ(r.out, "") << shown;
        // Every message begins with the program's name and the command given as the first
        // argument, followed by a colon.
        EXPECT_NE(r.err.find("kelvara-cli " + args[0] + ": "), std::string::npos) << shown;
    }
    // An empty argument is still quoted, as two apostrophes with nothing between them.
    EXPECT_NE(RunCli({"number", ""}).err.find("'' is not a valid integer value"),
              std::string::npos);
    EXPECT_NE(RunCli({"days", "2000-02-05", "2000-02-04"}).err.find("after"), std::string::npos);
}

// The double-hours of a day and the 八字 of a birth time, in the columns scripts read.
TEST(Cli, HoursAndBaziWriteTheirColumns) {
    // The header plus one row for each of the twelve double-hours gives 13 newlines.
    const Result hours = RunCli({"hours", "2024-01-05"});
    EXPECT_EQ(hours.status, 0) << hours.err;
    EXPECT_EQ(hours.out.substr(0, hours.out.find('\n')),
              "hour\trange\tganzhi\ttianshen\tluck\tchong\tsha\tyi\tji");
    EXPECT_EQ(std::count(hours.out.begin(), hours.out.end(), '\n'), 13);
    // Newlines on both sides, so one complete row must match, not just part of one.
    EXPECT_NE(hours.out.find("\n戌\t19:00-20:59\t壬戌\t白虎\t凶\t冲龙(丙辰)\t煞北\t无\t诸事不宜\n"),
              std::string::npos);

    const Result bazi = RunCli({"bazi", "1990-05-05 23:30"});
    EXPECT_EQ(bazi.status, 0) << bazi.err;
    // The whole output is fixed; the wuxing counts 3+0+1+2+2 add up to 8, two characters for each
    // of the four pillars.
    EXPECT_EQ(bazi.out,
              "pillar\tganzhi\tnayin\n年\t庚午\t路旁土\n月\t庚辰\t白蜡金\n日\t庚午\t路旁土\n"
              "时\t戊子\t霹雳火\nwuxing\t金3 木0 水1 火2 土2\nshengxiao\t马\n");
    // Within two minutes of 立春 (16:26:56): the note.
    EXPECT_NE(RunCli({"bazi", "2024-02-04 16:27"}).out.find("\nnote\t立春 2024-02-04 16:26:56"),
              std::string::npos);
}

// What messages quote of an argument: the first 64 characters, control bytes escaped, and for
// a mobile number the characters as typed. Dates outside the calendar get the same message
// from every command.
TEST(Cli, MessagesQuoteArgumentsSafely) {
    // A 100-character argument: the message must show only its first 64 characters and an
    // ellipsis, and the check below forbids any run of 65 nines.
    const std::string nines(100, '9');
    const struct {
        std::vector<std::string> args;
        std::string shown;
    } cases[] = {
        {{"almanac", "2101-01-01"}, "FROM 2101-01-01 lies outside 1900-01-01 .. 2100-12-31"},
        {{"days", "2101-01-01", "2101-01-02"},
         "FROM 2101-01-01 lies outside 1900-01-01 .. 2100-12-31"},
        {{"almanac", nines}, "FROM '" + std::string(64, '9') + "…' is not a date"},
        {{"almanac", "\x1b[31mred\n"}, "FROM '\\x1b[31mred\\n' is not a date"},
        {{"days", "中文\x7f", "2000-01-01"}, "FROM '中文\\x7f' is not a date"},
        {{"almanac", "\xff\xfe"}, "FROM '\\xff\\xfe' is not a date"},
        {{"mobile", "1234567中文字"}, "NUMBER '1234567中文字' has no digits at places 8 to 11"},
        {{"bad\tname"}, "unknown command 'bad\\tname'"},
    };
    for (const auto& c : cases) {
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.status, 2) << c.shown;
        EXPECT_EQ(r.out, "") << c.shown;
        EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(std::string(65, '9')), std::string::npos) << r.err;
        // end() - 1 skips the last character, the message's closing newline, so only an ESC,
        // newline or DEL inside the message counts as a failure.
        EXPECT_TRUE(std::none_of(r.err.begin(), r.err.end() - 1, [](char ch) {
            return ch == 0x1b || ch == '\n' || ch == 0x7f;
        })) << r.err;
    }
}

// Arguments are text, never options: "-5", "-h" and "" reach the command as they are.
TEST(Cli, ArgumentsAreTakenVerbatim) {
    // "-5" is passed to the number command as its value, not read as an option, and is answered
    // with a normal message and status 0.
    const Result minus = RunCli({"number", "-5"});
    EXPECT_EQ(minus.status, 0);
    EXPECT_EQ(minus.out, "对不起,此号不在分解之类。\n");
    const Result h = RunCli({"initials", "-h"});
    EXPECT_EQ(h.status, 0);
    // "-h" is read as text to convert, not as a request for help.
    EXPECT_EQ(h.out, "H\n");
    const Result empty = RunCli({"initials", ""});
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "\n");
    // The space between the words does not appear in the output.
    EXPECT_EQ(RunCli({"initials", "中国 人"}).out, "ZGR\n");
    // The key, then the reading of its row in dream.dll.
    EXPECT_EQ(RunCli({"mobile", " 13812345678 "}).out.rfind("78\t", 0), 0u);
    const Result number = RunCli({"number", "81"});
    EXPECT_EQ(number.status, 0);
    // The reading for 81 has three parts separated by two '|' characters.
    EXPECT_EQ(std::count(number.out.begin(), number.out.end(), '|'), 2);
}

// February 2000 begins on a Tuesday; each lunar text sits centred under its day number.
TEST(Cli, CalendarAlignsLunarTextsUnderTheirDays) {
    const Result r = RunCli({"calendar", "2000", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_NE(lines[0].find("2000年2月"), std::string::npos);
    // The first weekday, Sunday, starts at byte 1, after a single leading space.
    EXPECT_EQ(lines[1].find("星期日"), 1u);
    // First week: days 1..5 in columns 2..6, 4 February 除夕 and 5 February 春节.
    const std::string& days = lines[2];
    const std::string& lunar = lines[3];
    // Turns the byte offset of text into terminal columns with Columns, so wide characters earlier
    // in the line count twice; a missing text gives npos, which then fails the comparison rather
    // than indexing out of range.
    const auto column_of = [](const std::string& line, const std::string& text) {
        const std::size_t at = line.find(text);
        return at == std::string::npos ? std::string::npos : Columns(line.substr(0, at));
    };
    // Each weekday column is 8 wide with Sunday as column 0: Tuesday 1 February has its number at
    // 2*8+3=19, Saturday 5 February at 6*8+3=51, and the two-character lunar texts start one
    // column earlier, at 42 (Friday) and 50.
    EXPECT_EQ(column_of(days, "1"), 2 * 8 + 3u);
    EXPECT_EQ(column_of(days, "5"), 6 * 8 + 3u);
    EXPECT_EQ(column_of(lunar, "除夕"), 5 * 8 + 2u);
    EXPECT_EQ(column_of(lunar, "春节"), 6 * 8 + 2u);
    // 29 days starting in column 2 fill 31 cells, which needs 5 weeks; two heading lines plus a
    // day line and a lunar line per week gives 12.
    EXPECT_EQ(lines.size(), 2u + 2u * 5u);  // 29 days from a Tuesday: five weeks
}

// The commands that --help lists, each with its actions (anniv add, ...).
std::vector<std::vector<std::string>> HelpCommands() {
    // Reads the top-level help: after the line "Commands:" and up to the next blank line, each
    // line indented by two spaces names a command, taken as the text up to the next space.
    const std::string help = RunCli({"--help"}).out;
    std::vector<std::vector<std::string>> commands;
    bool listed = false;
    for (const std::string& line : Lines(help)) {
        if (line.empty()) {
            listed = false;
        } else if (listed && line.starts_with("  ")) {
            const std::string name = line.substr(2, line.find(' ', 2) - 2);
            commands.push_back({name});
            // anniv's actions come from this fixed list, not from the help text.
            if (name == "anniv") {
                for (const char* action : {"add", "list", "remove", "dates"}) {
                    commands.push_back({name, action});
                }
            }
        }
        // listed is set only after the check above, so the "Commands:" line itself is never taken
        // as a command.
        listed = listed || line == "Commands:";
    }
    return commands;
}

// Every help fits a terminal of 80 columns and ends with an example; --version answers.
TEST(Cli, HelpOfEveryCommandFitsEightyColumns) {
    const std::vector<std::vector<std::string>> commands = HelpCommands();
    // At least 18 entries, anniv's four actions included, so a help listing that stopped parsing
    // early fails here.
    ASSERT_GE(commands.size(), 18u);
    std::vector<std::vector<std::string>> calls = {{"--help"}};
    // c is a copy, so appending "--help" leaves commands unchanged.
    for (std::vector<std::string> c : commands) {
        c.push_back("--help");
        calls.push_back(c);
    }
    for (const std::vector<std::string>& args : calls) {
        const Result r = RunCli(args);
        const std::string shown = args.size() > 1 ? args[0] + " " + args[1] : args[0];
        EXPECT_EQ(r.status, 0) << shown;
        EXPECT_EQ(r.err, "") << shown;
        for (const std::string& line : Lines(r.out)) {
            EXPECT_LE(Columns(line), 80u) << shown << ": " << line;
        }
        // The top-level help and the anniv group help are not checked for Usage and Example. For
        // "days --help" the expected usage is "days"; for "anniv add" the rfind cut leaves
        // "anniv".
        if (args.size() > 1 && args != std::vector<std::string>{"anniv", "--help"}) {
            EXPECT_NE(r.out.find("Usage: kelvara-cli " + shown.substr(0, shown.rfind(' '))),
                      std::string::npos)
                << r.out;
            EXPECT_NE(r.out.find("Example:\n  kelvara-cli " + args[0]), std::string::npos) << r.out;
        }
    }
    // The search rules are told where a user looks for them.
    const std::string search = RunCli({"search", "--help"}).out;
    for (const char* rule : {"诸事不宜", "立春", "before today"}) {
        EXPECT_NE(search.find(rule), std::string::npos) << rule;
    }
    const Result version = RunCli({"--version"});
    EXPECT_EQ(version.status, 0);
    // The version must be exactly three dot-separated numbers and a newline.
    EXPECT_TRUE(std::regex_match(version.out, std::regex("kelvara-cli [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << version.out;
}

// A year is its twelve months as each month alone prints it, a blank line between them.
TEST(Cli, CalendarOfAYearIsItsTwelveMonths) {
    const Result year = RunCli({"calendar", "2033"});
    ASSERT_EQ(year.status, 0) << year.err;
    std::string months;
    for (int m = 1; m <= 12; ++m) {
        // Each month's output ends with a newline, so one extra "\n" between months makes a single
        // blank line.
        months += m == 1 ? "" : "\n";
        months += RunCli({"calendar", "2033", std::to_string(m)}).out;
    }
    EXPECT_EQ(year.out, months);
}

// Leap months read as the ordinary ones do, with 闰 before them.
TEST(Cli, LeapMonthsHaveTheirMonthSuffix) {
    const struct {
        const char* date;
        const char* month;
    } cases[] = {{"2025-07-24", "六月"},
                 {"2025-07-25", "闰六月"},
                 {"2033-12-22", "闰冬月"},
                 {"2023-03-22", "闰二月"}};
    for (const auto& c : cases) {
        const std::vector<std::string> lines = Lines(RunCli({"days", c.date, c.date}).out);
        ASSERT_EQ(lines.size(), 2u) << c.date;
        // at(2) is the lunar_month column of the header; at throws if the row has fewer cells.
        EXPECT_EQ(Cells(lines[1]).at(2), c.month) << lines[1];
    }
}

// --json is the TSV's table: an array of objects keyed by the header's names, every value the
// cell's text.
void ExpectJsonMatchesTsv(std::vector<std::string> args) {
    // shown only labels the failure messages.
    std::string shown;
    for (const auto& a : args) {
        shown += a + " ";
    }
    const Result tsv = RunCli(args);
    // args is taken by value, so appending "--json" does not change the caller's list.
    args.push_back("--json");
    const Result json = RunCli(args);
    ASSERT_EQ(tsv.status, 0) << shown << tsv.err;
    ASSERT_EQ(json.status, 0) << shown << json.err;
    // With allow_exceptions false, bad JSON yields a discarded value instead of throwing, and the
    // is_array check reports it.
    const nlohmann::json parsed = nlohmann::json::parse(json.out, nullptr, false);
    ASSERT_TRUE(parsed.is_array()) << shown << json.out.substr(0, 200);
    const std::vector<std::string> lines = Lines(tsv.out);
    // The TSV has one header line more than the JSON has objects.
    ASSERT_EQ(parsed.size() + 1, lines.size()) << shown;
    const std::vector<std::string> header = Cells(lines[0]);
    for (std::size_t row = 0; row < parsed.size(); ++row) {
        // The key count must match the header; at throws for a missing key and get<std::string>
        // throws for a value that is not a string, so every value must be the cell's text.
        ASSERT_EQ(parsed[row].size(), header.size()) << shown;
        std::string cells;
        for (std::size_t k = 0; k < header.size(); ++k) {
            // Rebuilds the row in header order, joined by tabs, for comparison with the TSV line.
            cells += (k == 0 ? "" : "\t") + parsed[row].at(header[k]).get<std::string>();
        }
        EXPECT_EQ(cells, lines[row + 1]) << shown;
    }
}

TEST(Cli, JsonIsTheTableOfTheTsv) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"days", "2025-07-20", "2025-08-02"},
             {"days", "2000-01-01", "2000-01-01"},
             {"almanac", "2024-01-05", "2024-01-09"},
             {"almanac", "2024-02-04", "--extended"},
             {"holidays", "2025"},
             {"holidays", "2099"},
             {"search", "嫁娶", "2025-01-01", "2025-03-31"},
             {"search", "嫁娶", "2025-01-01", "2025-01-31", "--avoid", "--born", "1990-02-03"}}) {
        ExpectJsonMatchesTsv(args);
    }
    // An empty result is printed as an empty JSON array, not as nothing.
    EXPECT_EQ(RunCli({"holidays", "2099", "--json"}).out, "[]\n");
}

// The user's data folder is a temporary one for the whole program run.
class AnnivCli : public ::testing::Test {
  protected:
    // Each test gets a fresh home of its own; only the home folder itself is created, so the
    // program must make the data folder when it first writes.
    void SetUp() override {
        home_ =
            std::filesystem::temp_directory_path() / ("cli_test.home." + std::to_string(getpid()));
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_);
        setenv("HOME", home_.c_str(), 1);
        setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
        // The anniversary file the tests read directly to confirm it is unchanged.
        db_ = home_ / "data" / "kelvara" / "anniversaries.db";
    }
    void TearDown() override { std::filesystem::remove_all(home_); }
    std::filesystem::path home_;
    std::filesystem::path db_;
};

TEST_F(AnnivCli, AddListDatesRemove) {
    // Listing an empty store prints only the header.
    Result r = RunCli({"anniv", "list"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "id\tname\tkind\tdate\tremind\n");
    EXPECT_EQ(RunCli({"anniv", "dates", "2022"}).out, "date\tname\tkind\n");
    // list and dates must not create the data folder.
    EXPECT_FALSE(std::filesystem::exists(home_ / "data")) << "reading made the data folder";

    const std::vector<std::vector<std::string>> adds = {
        {"anniv", "add", "妈妈生日", "--lunar", "8-15", "--kind", "生日", "--year", "1960"},
        {"anniv", "add", "腊月初五", "--kind", "忌日", "--lunar", "12-5"},
        {"anniv", "add", "闰月", "--lunar", "闰2-1"},
        {"anniv", "add", "年三十", "--lunar", "12-30"},
        {"anniv", "add", "闰日", "--solar", "2-29", "--note", "四年一次", "--remind", "7"},
    };
    // ids are given in the order of adding, starting at 1, and the output of add is the id alone.
    for (std::size_t i = 0; i < adds.size(); ++i) {
        r = RunCli(adds[i]);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, std::to_string(i + 1) + "\n");
    }
    // Entries without --remind show 提前3天 when the kind is 生日 or 忌日 and 当天 otherwise; entry 5 shows
    // the 7 days it was given, and kind defaults to 纪念日.
    EXPECT_EQ(RunCli({"anniv", "list"}).out,
              "id\tname\tkind\tdate\tremind\n"
              "1\t妈妈生日\t生日\t农历八月十五\t提前3天\n"
              "2\t腊月初五\t忌日\t农历腊月初五\t提前3天\n"
              "3\t闰月\t纪念日\t农历闰二月初一\t当天\n"
              "4\t年三十\t纪念日\t农历腊月三十\t当天\n"
              "5\t闰日\t纪念日\t公历2月29日\t提前7天\n");
    // What is due on a day, as the notifications would send it; nothing is remembered, so
    // asking twice gives the same answer.
    for (int run = 0; run < 2; ++run) {
        // 2022-09-07 is three days before 2022-09-10, the date of 八月十五 that year, matching entry
        // 1's remind of 3 days.
        EXPECT_EQ(RunCli({"remind", "--date", "2022-09-07"}).out,
                  "due\tname\tkind\tdate\tlunar\tdays_before\n"
                  "2022-09-07\t妈妈生日\t生日\t2022-09-10\t农历八月十五\t3\n");
    }
    // 2024-02-22 is seven days before the 2024-02-29 of the --solar 2-29 entry with --remind 7.
    EXPECT_EQ(RunCli({"remind", "--date", "2024-02-22"}).out,
              "due\tname\tkind\tdate\tlunar\tdays_before\n"
              "2024-02-22\t闰日\t纪念日\t2024-02-29\t农历正月二十\t7\n");
    // The day after a reminder falls due, only the header is printed.
    EXPECT_EQ(Lines(RunCli({"remind", "--date", "2022-09-08"}).out).size(), 1u);
    // 2022: 腊月初五 of two lunar years; 2023: the leap month, 腊月三十 on 廿九, no 腊月初五.
    EXPECT_EQ(RunCli({"anniv", "dates", "2022"}).out,
              "date\tname\tkind\n"
              "2022-01-07\t腊月初五\t忌日\n"
              "2022-01-31\t年三十\t纪念日\n"
              "2022-02-28\t闰日\t纪念日\n"
              "2022-03-03\t闰月\t纪念日\n"
              "2022-09-10\t妈妈生日\t生日\n"
              "2022-12-27\t腊月初五\t忌日\n");
    EXPECT_EQ(RunCli({"anniv", "dates", "2023"}).out,
              "date\tname\tkind\n"
              "2023-01-21\t年三十\t纪念日\n"
              "2023-02-28\t闰日\t纪念日\n"
              "2023-03-22\t闰月\t纪念日\n"
              "2023-09-29\t妈妈生日\t生日\n");

    ExpectJsonMatchesTsv({"anniv", "list"});
    ExpectJsonMatchesTsv({"anniv", "dates", "2023"});
    // Removing an id that exists succeeds; removing it again exits with 2; the list then has the
    // header and four entries.
    r = RunCli({"anniv", "remove", "2"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(RunCli({"anniv", "remove", "2"}).status, 2);
    EXPECT_EQ(Lines(RunCli({"anniv", "list"}).out).size(), 5u);

    // The anniversaries' UIDs carry the entries' tokens, the same in every export.
    const auto anniversary_uids = [](const std::string& text) {
        // Captures the text after "anniversary-" up to the CR, since iCalendar lines end with
        // CRLF.
        const std::regex uid("UID:anniversary-([^\r]*)\r\n");
        std::vector<std::string> uids;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), uid);
             it != std::sregex_iterator(); ++it) {
            uids.push_back((*it)[1]);
        }
        return uids;
    };
    r = RunCli({"ics", "2023", "2023", "--anniversaries"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("BEGIN:VCALENDAR\r\n", 0), 0u);
    const std::vector<std::string> uids = anniversary_uids(r.out);
    // After entry 2 is removed, four entries fall in 2023, one UID each, of 32 hex digits, a year
    // of 2022 or 2023 and "@kelvara".
    EXPECT_EQ(uids.size(), 4u);
    for (const std::string& uid : uids) {
        EXPECT_TRUE(std::regex_match(uid, std::regex("[0-9a-f]{32}-202[23]@kelvara"))) << uid;
    }
    // With --anniversaries alone the export has no solar terms; without options it does.
    EXPECT_EQ(r.out.find("SUMMARY:冬至"), std::string::npos);
    r = RunCli({"ics", "2023", "2023"});
    EXPECT_NE(r.out.find("SUMMARY:冬至"), std::string::npos);
    // Both exports give the same UIDs in the same order.
    EXPECT_EQ(anniversary_uids(r.out), uids);
}

// Names and option values are text too: beginning with "-", empty, joined with "=".
TEST_F(AnnivCli, NamesAndOptionValuesAreTakenVerbatim) {
    // Name "-h" with an empty note; "-n" taken as the note's value, so "-x" becomes the name; and
    // "--option=value" spellings, including an empty value.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"anniv", "add", "-h", "--solar", "1-1", "--note", ""},
             {"anniv", "add", "--solar", "1-2", "--note", "-n", "-x"},
             {"anniv", "add", "-", "--solar=1-3", "--note="},
         }) {
        const Result r = RunCli(args);
        EXPECT_EQ(r.status, 0) << args[2] << " " << r.err;
    }
    EXPECT_EQ(RunCli({"anniv", "list"}).out,
              "id\tname\tkind\tdate\tremind\n1\t-h\t纪念日\t公历1月1日\t当天\n"
              "2\t-x\t纪念日\t公历1月2日\t当天\n3\t-\t纪念日\t公历1月3日\t当天\n");
}

TEST_F(AnnivCli, BadInputChangesNothing) {
    // An entry is added first so the file exists, and its bytes are kept for the comparison after
    // every failing call.
    ASSERT_EQ(RunCli({"anniv", "add", "第一条", "--solar", "1-1"}).status, 0);
    const std::string before = ReadFile(db_.string());
    const std::vector<std::vector<std::string>> cases = {
        {"anniv"},
        {"anniv", "bogus"},
        {"anniv", "add", "x"},
        {"anniv", "add", "x", "--lunar"},
        {"anniv", "add", "x", "--lunar", "13-1"},
        {"anniv", "add", "x", "--lunar", "1-31"},
        {"anniv", "add", "x", "--lunar", "8/15"},
        {"anniv", "add", "x", "--solar", "2-30"},
        {"anniv", "add", "x", "--solar", "闰2-1"},
        {"anniv", "add", "x", "--solar", "1-1", "--lunar", "1-1"},
        {"anniv", "add", "x", "--solar", "1-1", "--kind", "节日"},
        {"anniv", "add", "x", "--solar", "1-1", "--year", "0"},
        {"anniv", "add", "x", "--solar", "1-1", "--bogus", "1"},
        {"anniv", "add", "", "--solar", "1-1"},
        {"anniv", "add", "a\tb", "--solar", "1-1"},
        {"anniv", "add", "x", "--solar", "1-1", "--remind", "2"},
        {"anniv", "add", "x", "--solar", "1-1", "--remind", "never"},
        {"remind", "--date"},
        {"remind", "--date", "2025-02-30"},
        {"remind", "--day", "2025-02-01"},
        {"anniv", "remove", "x"},
        {"anniv", "dates", "1800"},
        {"anniv", "list", "x"},
        {"ics", "2025"},
        {"ics", "2026", "2025"},
        {"ics", "1800", "2025"},
        {"ics", "2025", "2025", "--bogus"},
    };
    for (const auto& args : cases) {
        const Result r = RunCli(args);
        std::string shown;
        for (const auto& a : args) {
            shown += "[" + a + "]";
        }
        EXPECT_EQ(r.status, 2) << shown << r.err;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_NE(r.err.find("kelvara-cli " + args[0] + ": "), std::string::npos) << shown;
    }
    // No failing call changes a single byte of the file.
    EXPECT_TRUE(ReadFile(db_.string()) == before);

    // A file that is not ours: a failure (1) with a message, and the file stays as it is.
    std::filesystem::remove(db_);
    { std::ofstream(db_.string()) << "my own notes\n"; }
    for (const std::vector<std::string>& args : {std::vector<std::string>{"anniv", "list"},
                                                 {"anniv", "add", "x", "--solar", "1-1"},
                                                 {"ics", "2025", "2025"}}) {
        const Result r = RunCli(args);
        EXPECT_EQ(r.status, 1) << args[1];
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("不是纪念日文件"), std::string::npos) << r.err;
    }
    EXPECT_EQ(ReadFile(db_.string()), "my own notes\n");
    // An export of solar terms alone still succeeds with the foreign file in place.
    EXPECT_EQ(RunCli({"ics", "2025", "2025", "--terms"}).status, 0);
}

}  // namespace

// A user's holiday file in the user's data folder: a year the program does not ship (2027,
// as a user adds it before a new release) and a malformed line.
class HolidayCli : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* data = std::getenv("XDG_DATA_HOME");
        ASSERT_NE(data, nullptr);
        file_ = std::filesystem::path(data) / "kelvara" / "holidays.tsv";
        std::filesystem::create_directories(file_.parent_path());
        std::ofstream(file_, std::ios::binary)
            << "# 2027, as a user would add it\n"
               "notice\t2027\t国务院办公厅关于2027年部分节假日安排的通知\n"
               "2027-01-01\t元旦\t休\n"
               "2027-02-05\t春节\t休\n"
               "2027-02-06\t春节\t休\n"
               "2027-02-20\t春节\t班\n"
               "2027-02-30\t春节\t休\n";
    }
    // Removes only the kelvara folder this fixture filled.
    void TearDown() override { std::filesystem::remove_all(file_.parent_path()); }
    std::filesystem::path file_;
};

TEST_F(HolidayCli, HolidaysOfAYearWithDataAndWithout) {
    // The notice line, the comment and the malformed line do not appear in the output.
    const Result r = RunCli({"holidays", "2027"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "date\tname\tkind\n"
              "2027-01-01\t元旦\t休\n"
              "2027-02-05\t春节\t休\n"
              "2027-02-06\t春节\t休\n"
              "2027-02-20\t春节\t班\n");
    // The malformed line is reported once, with the file and its line number.
    const std::string report = "kelvara-cli: " + file_.string() + " 第 7 行：";
    // Found at position 0 and not again from position 1: the report comes first, and exactly once.
    EXPECT_EQ(r.err.find(report), 0u) << r.err;
    EXPECT_EQ(r.err.find(report, 1), std::string::npos) << r.err;

    std::filesystem::remove(file_);
    // With the file gone, a year without data prints only the header, a note on stderr, and still
    // exits with 0.
    const Result none = RunCli({"holidays", "2099"});
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.out, "date\tname\tkind\n");
    EXPECT_EQ(none.err, "kelvara-cli holidays: no holiday arrangement is known for 2099\n");
}

TEST_F(HolidayCli, DaysAndSearchNameTheArrangement) {
    const Result days = RunCli({"days", "2027-02-05", "2027-02-07"});
    ASSERT_EQ(days.status, 0) << days.err;
    const std::vector<std::string> lines = Lines(days.out);
    ASSERT_EQ(lines.size(), 4u);
    const auto last_cell = [](const std::string& line) {
        return line.substr(line.rfind('\t') + 1);
    };
    // The holiday cell joins name and kind with a space; 2027-02-07 has no entry in the file, so
    // its cell is empty.
    EXPECT_EQ(last_cell(lines[1]), "春节 休");
    EXPECT_EQ(last_cell(lines[2]), "春节 休");
    EXPECT_EQ(last_cell(lines[3]), "");
    // stderr holds a single line, the report of the malformed line.
    EXPECT_EQ(std::count(days.err.begin(), days.err.end(), '\n'), 1) << days.err;

    // 休息日: a 休 day, a weekend day that is not 班; 工作日 otherwise; nothing for a year
    // without a notice.
    const Result found = RunCli({"search", "祭祀", "2027-02-01", "2027-02-28"});
    ASSERT_EQ(found.status, 0) << found.err;
    std::map<std::string, std::string> rest_or_work;
    for (const std::string& line : Lines(found.out)) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');) {
            cells.push_back(cell);
        }
        ASSERT_GE(cells.size(), 7u) << line;
        // Keyed by date, with the seventh cell as the value; the header row becomes the key
        // "date".
        rest_or_work[cells[0]] = cells[6];
    }
    // erase returns 1 only if the header row was there.
    EXPECT_EQ(rest_or_work.erase("date"), 1u);
    ASSERT_FALSE(rest_or_work.empty());
    for (const auto& [date, kind] : rest_or_work) {
        // iso_encoding gives 6 for Saturday and 7 for Sunday. A date is a rest day when it is one
        // of the 休 dates, or a weekend day other than the 班 date 2027-02-20; the day of the month
        // is the date's last two characters.
        const bool rest = date == "2027-02-05" || date == "2027-02-06" ||
                          (date != "2027-02-20" &&
                           std::chrono::weekday{std::chrono::sys_days{std::chrono::year{2027} / 2 /
                                                                      std::stoi(date.substr(8))}}
                                   .iso_encoding() >= 6);
        EXPECT_EQ(kind, rest ? "休息日" : "工作日") << date;
    }
    const Result unknown = RunCli({"search", "祭祀", "2031-02-01", "2031-02-28"});
    ASSERT_EQ(unknown.status, 0) << unknown.err;
    for (const std::string& line : Lines(unknown.out)) {
        // Every data row for 2031, a year with no notice, must contain an empty cell, where the
        // rest-or-work kind would be.
        if (line.rfind("date", 0) != 0) {
            EXPECT_NE(line.find("\t\t"), std::string::npos) << line;
        }
    }
}

// A user's holiday file of 4 MB of bad lines: every command still answers at once and tells the
// first ten lines and the count of the rest; control characters and invisible formatting in
// the path (and so in every line) reach the terminal escaped.
TEST(HolidayCliReport, ManyBadLinesTellTenAndCountTheRest) {
    const char* data = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(data, nullptr);
    // Copied because the next setenv may invalidate the pointer getenv returned.
    const std::string saved = data;
    const std::filesystem::path folder =
        std::filesystem::path(saved) / "esc\x1b[31m\u202e" / "kelvara";
    std::filesystem::create_directories(folder);
    std::string text;
    // Adds "x\n" until the size is at least 4 MiB minus 2; the size is always even, so it stops at
    // exactly 4194302 bytes, 2097151 malformed lines.
    while (text.size() < (4u << 20) - 2) {
        text += "x\n";
    }
    std::ofstream(folder / "holidays.tsv", std::ios::binary) << text;
    // Points XDG_DATA_HOME at the odd folder, so the program finds kelvara/holidays.tsv inside it.
    setenv("XDG_DATA_HOME", folder.parent_path().c_str(), 1);
    const auto start = std::chrono::steady_clock::now();
    const Result r = RunCli({"holidays", "2025"});
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    // Restored and cleaned up before any ASSERT can return early, so later tests see the original
    // folder.
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
    std::filesystem::remove_all(folder.parent_path());

    EXPECT_EQ(r.status, 0) << r.err.substr(0, 2000);
    // The shipped 2025 arrangement is still printed despite the bad file.
    EXPECT_EQ(r.out.rfind("date\tname\tkind\n2025-01-01\t元旦\t休\n", 0), 0u) << r.out;
    const std::vector<std::string> lines = Lines(r.err);
    ASSERT_EQ(lines.size(), 11u) << r.err.substr(0, 2000);
    const std::string shown_path = saved + "/esc\\x1b[31m\\u202e/kelvara/holidays.tsv";
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(lines[static_cast<std::size_t>(i)].rfind(
                      "kelvara-cli: " + shown_path + " 第 " + std::to_string(i + 1) + " 行：", 0),
                  0u)
            << lines[static_cast<std::size_t>(i)];
    }
    // The summary counts the lines not shown: 2097151 lines minus the 10 listed.
    EXPECT_EQ(lines[10], "kelvara-cli: ……另有 " + std::to_string(text.size() / 2 - 10) + " 行有误");
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
    EXPECT_EQ(r.err.find("\u202e"), std::string::npos);
    // The timing is printed for information; only the 10-second bound below is checked.
    std::printf("kelvara-cli holidays with 4 MB of bad lines: %lld ms\n",
                static_cast<long long>(took.count()));
    EXPECT_LT(took, std::chrono::seconds(10));
}
