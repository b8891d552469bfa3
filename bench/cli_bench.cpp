// The command-line programs as they are run: kelvara-cli's full-range almanac (every day of
// the generated file as TSV, to /dev/null), with the day's signs (--extended, goal: under 1 s
// and 30 MB), the twelve double-hours of every day of the range, and gen_data writing the two data
// files into a scratch folder as the build does (goal: at most 2 s), each timed, with the program's
// peak resident memory as a counter.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "almanac/DaySigns.h"
#include "calendar/CalendarNames.h"

extern char** environ;

namespace {

// Runs the command with stdout on /dev/null; returns its peak resident set in MB, or -1.
double Run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return -1;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

void BM_AlmanacFullRange(benchmark::State& state) {
    double peak = 0;
    for (auto _ : state) {
        const double mb = Run({KELVARA_CLI_PATH, "almanac", "1900-01-01", "2100-12-31"});
        if (mb < 0) {
            state.SkipWithError("kelvara-cli almanac failed");
            break;
        }
        peak = std::max(peak, mb);
    }
    state.counters["peak_rss_mb"] = peak;
}
BENCHMARK(BM_AlmanacFullRange)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AlmanacExtendedFullRange(benchmark::State& state) {
    double peak = 0;
    for (auto _ : state) {
        const double mb =
            Run({KELVARA_CLI_PATH, "almanac", "1900-01-01", "2100-12-31", "--extended"});
        if (mb < 0) {
            state.SkipWithError("kelvara-cli almanac --extended failed");
            break;
        }
        peak = std::max(peak, mb);
    }
    state.counters["peak_rss_mb"] = peak;
}
BENCHMARK(BM_AlmanacExtendedFullRange)->Unit(benchmark::kMillisecond)->Iterations(3);

// One `hours` run is one day; this is what all 73,414 days of the range cost in the engine,
// each day's rows written as the command writes them.
void BM_HoursFullRange(benchmark::State& state) {
    using namespace std::chrono;
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (sys_days d{kelvara::calendar::kFirstDate}; d <= sys_days{kelvara::calendar::kLastDate};
             d += days{1}) {
            std::string out;
            for (const auto& row : kelvara::almanac::HoursOf(year_month_day{d})) {
                out += row.hour + '\t' + row.range + '\t' + row.ganzhi + '\t' + row.tianshen +
                       '\t' + std::string(row.Luck()) + '\t' + row.chong + '\t' + row.sha + '\t' +
                       row.yi + '\t' + row.ji + '\n';
            }
            bytes += out.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_HoursFullRange)->Unit(benchmark::kMillisecond)->Iterations(3);

// A single `hours DATE` run as a user starts it: start-up, tables, twelve rows.
void BM_HoursCommand(benchmark::State& state) {
    for (auto _ : state) {
        if (Run({KELVARA_CLI_PATH, "hours", "2024-01-05"}) < 0) {
            state.SkipWithError("kelvara-cli hours failed");
            break;
        }
    }
}
BENCHMARK(BM_HoursCommand)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GenerateDataFiles(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path scratch =
        fs::temp_directory_path() / ("kelvara_gen_data_bench_" + std::to_string(getpid()));
    fs::create_directories(scratch);
    std::vector<std::string> args = {KELVARA_GEN_DATA_PATH, KELVARA_SOURCE_DIR "/almanac/data",
                                     KELVARA_SOURCE_DIR "/divination/data/shouji.tsv",
                                     scratch.string()};
    if (const std::string holidays = KELVARA_HOLIDAYS_TSV; !holidays.empty()) {
        args.push_back(holidays);
    }
    double peak = 0;
    for (auto _ : state) {
        const double mb = Run(args);
        if (mb < 0) {
            state.SkipWithError("gen_data failed");
            break;
        }
        peak = std::max(peak, mb);
    }
    state.counters["peak_rss_mb"] = peak;
    state.counters["bytes"] = static_cast<double>(fs::file_size(scratch / "VeyoBirth.dll"));
    fs::remove_all(scratch);
}
BENCHMARK(BM_GenerateDataFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
