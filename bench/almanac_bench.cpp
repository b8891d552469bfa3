// One daily-almanac lookup as the window runs it (new query, connection string, statement,
// the 11 columns by name, close), the mobile-number lookup, and the engine's day computation.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "almanac/AlmanacEngine.h"
#include "data/ConnectionStrings.h"
#include "data/Query.h"
#include "text/DateText.h"

namespace {

using namespace std::chrono;

constexpr const char* kColumns[] = {"gn",   "nn",   "suici", "tszf", "wuhang", "cong",
                                    "pzbj", "jsyq", "yi",    "xsyq", "ji"};

// Date texts spread over the range, as the window would send them.
std::vector<std::string> SampleDays() {
    std::vector<std::string> texts;
    for (sys_days d = sys_days{year{1901} / January / 1}; d <= sys_days{year{2050} / December / 31};
         d += days{97}) {
        texts.push_back(kelvara::text::FormatIsoDate(year_month_day{d}));
    }
    return texts;
}

void BM_DailyAlmanacLookup(benchmark::State& state) {
    kelvara::data::SetProgramDirectoryForTesting(KELVARA_OUTPUT_DIR);
    const auto days = SampleDays();
    std::size_t i = 0;
    for (auto _ : state) {
        kelvara::data::Query query;
        query.SetConnectionString(kelvara::data::BirthConnectionString());
        query.Close();
        query.SetSql("Select top 1 * from huangdao where gn = #" + days[i++ % days.size()] + "#");
        query.Open();
        if (!query.HasRows()) {
            state.SkipWithError("no row");
            break;
        }
        for (const char* column : kColumns) {
            benchmark::DoNotOptimize(query.FieldByName(column));
        }
        query.Close();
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
        kelvara::data::Query query;
        query.SetConnectionString(kelvara::data::DreamConnectionString());
        query.SetSql("select title,jx,content from shouji where num = '" +
                     std::to_string(key++ % 80) + "'");
        query.Open();
        for (std::size_t column = 0; column < 3; ++column) {
            benchmark::DoNotOptimize(query.Field(column));
        }
    }
}
BENCHMARK(BM_MobileLookup)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_ComputeDay(benchmark::State& state) {
    const auto tables =
        kelvara::almanac::FactTables::Load(std::string(KELVARA_SOURCE_DIR) + "/almanac/data");
    sys_days day = sys_days{year{1901} / January / 1};
    const sys_days last = sys_days{year{2050} / December / 31};
    for (auto _ : state) {
        benchmark::DoNotOptimize(kelvara::almanac::ComputeDay(tables, year_month_day{day}));
        day = day == last ? sys_days{year{1901} / January / 1} : day + days{1};
    }
}
BENCHMARK(BM_ComputeDay)->Unit(benchmark::kNanosecond);

}  // namespace
