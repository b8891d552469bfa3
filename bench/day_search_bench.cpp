// The day search over the generated almanac file: the widest range (a year) with two persons
// and two 煞 directions, under the 宜 and the 忌 rule, and the daily almanac's one-day lookup, each
// opening the file as the windows do.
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
    r.activity = "嫁娶";
    r.range = almanac::kSearchRangeNames.back();
    r.choice = state.range(0) == 0 ? "宜" : "忌";
    r.persons.push_back({"老公", "1990", "5", "5"});
    r.persons.push_back({"老婆", "1996", "3", "1"});
    r.excluded_sha[static_cast<std::size_t>(almanac::ShaDirection::South)] = true;
    r.excluded_sha[static_cast<std::size_t>(almanac::ShaDirection::North)] = true;
    r.today = std::chrono::year_month_day{std::chrono::year(2026), std::chrono::month(12),
                                          std::chrono::day(12)};
    std::size_t days = 0;
    for (auto _ : state) {
        const almanac::DaySearchOutcome outcome =
            almanac::SearchDays(r, data::DayStore(connection));
        days = outcome.days.size();
        benchmark::DoNotOptimize(outcome.text.data());
    }
    state.counters["days"] = static_cast<double>(days);
}
// 0: the 宜 rule, 1: the 忌 rule.
BENCHMARK(BM_SearchOneYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
