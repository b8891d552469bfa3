// One daily-almanac lookup as the window runs it (its store opens the file, reads the day's
// row and closes the file), the mobile-number lookup, and the engine's day computation.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "almanac/AlmanacEngine.h"
#include "data/ConnectionStrings.h"
#include "data/DayStore.h"
#include "data/ReadingStore.h"

namespace {

using namespace std::chrono;

// Days spread over the range.
std::vector<year_month_day> SampleDays() {
    std::vector<year_month_day> dates;
    for (sys_days d = sys_days{kelvara::calendar::kFirstDate};
         d <= sys_days{kelvara::calendar::kLastDate}; d += days{97}) {
        dates.emplace_back(d);
    }
    return dates;
}

void BM_DailyAlmanacLookup(benchmark::State& state) {
    kelvara::data::SetProgramDirectoryForTesting(KELVARA_OUTPUT_DIR);
    const auto days = SampleDays();
    std::size_t i = 0;
    const kelvara::data::DayStore store(kelvara::data::BirthConnectionString());
    for (auto _ : state) {
        const auto row = store.Day(days[i++ % days.size()]);
        if (!row) {
            state.SkipWithError("no row");
            break;
        }
        benchmark::DoNotOptimize(row->ji);
    }
}
BENCHMARK(BM_DailyAlmanacLookup)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_MobileLookup(benchmark::State& state) {
    kelvara::data::SetProgramDirectoryForTesting(KELVARA_OUTPUT_DIR);
    int key = 0;
    for (auto _ : state) {
        const auto reading = kelvara::data::ReadingStore(kelvara::data::DreamConnectionString())
                                 .Reading(std::to_string(key++ % 80));
        benchmark::DoNotOptimize(reading);
    }
}
BENCHMARK(BM_MobileLookup)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_ComputeDay(benchmark::State& state) {
    const auto tables =
        kelvara::almanac::FactTables::Load(std::string(KELVARA_SOURCE_DIR) + "/almanac/data");
    sys_days day = sys_days{kelvara::calendar::kFirstDate};
    const sys_days last = sys_days{kelvara::calendar::kLastDate};
    for (auto _ : state) {
        benchmark::DoNotOptimize(kelvara::almanac::ComputeDay(tables, year_month_day{day}));
        day = day == last ? sys_days{kelvara::calendar::kFirstDate} : day + days{1};
    }
}
BENCHMARK(BM_ComputeDay)->Unit(benchmark::kNanosecond);

}  // namespace
