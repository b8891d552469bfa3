// The day search over the generated almanac file: the widest range (a year) with a person and
// a 煞 filter, and the daily almanac's one-day lookup, each opening the file as the windows do.
#include "almanac/DaySearch.h"
#include "data/ConnectionStrings.h"
#include "data/DayStore.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kelvara;

std::string Connection() {
    data::SetProgramDirectoryForTesting(KELVARA_OUTPUT_DIR);
    std::string c = data::BirthConnectionString();
    data::SetProgramDirectoryForTesting("");
    return c;
}

void BM_SearchOneYear(benchmark::State& state) {
    const std::string connection = Connection();
    almanac::DaySearchRequest r;
    r.activity = "开市";
    r.range = "一年以年";
    r.choice = "宜";
    r.persons.push_back({"启用人员1", "1990", "5", "5"});
    r.excluded_sha[static_cast<std::size_t>(almanac::ShaDirection::South)] = true;
    r.today = std::chrono::year_month_day{std::chrono::year(2026), std::chrono::month(12),
                                          std::chrono::day(12)};
    std::size_t days = 0;
    for (auto _ : state) {
        days = almanac::SearchDays(r, data::DayStore(connection)).days.size();
        benchmark::DoNotOptimize(days);
    }
    state.counters["days"] = static_cast<double>(days);
}
BENCHMARK(BM_SearchOneYear)->Unit(benchmark::kMillisecond);

void BM_LookupOneDay(benchmark::State& state) {
    const data::DayStore store(Connection());
    const std::chrono::year_month_day day{std::chrono::year(2026), std::chrono::month(12),
                                          std::chrono::day(12)};
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.Day(day));
    }
}
BENCHMARK(BM_LookupOneDay)->Unit(benchmark::kMicrosecond);

}  // namespace
