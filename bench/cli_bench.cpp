// kelvara-cli as a user runs it: the full-range almanac (every day of the generated file as
// TSV, to /dev/null), timed, with the command's peak resident memory as a counter.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the command with stdout on /dev/null; returns its peak resident set in MB, or -1.
double RunCli(std::vector<std::string> args) {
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
        const double mb = RunCli({KELVARA_CLI_PATH, "almanac", "1900-01-01", "2100-12-31"});
        if (mb < 0) {
            state.SkipWithError("kelvara-cli almanac failed");
            break;
        }
        peak = std::max(peak, mb);
    }
    state.counters["peak_rss_mb"] = peak;
}
BENCHMARK(BM_AlmanacFullRange)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
