// The iCalendar export: ten years of festivals, solar terms, holidays and twenty anniversaries
// (goal: at most 200 ms), and one year's anniversary dates.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "calendar/Anniversary.h"
#include "calendar/IcsExport.h"

namespace {

std::vector<DateCn::Anniversary> Entries() {
    std::vector<DateCn::Anniversary> entries;
    for (int i = 0; i < 20; ++i) {
        DateCn::Anniversary e;
        e.id = i + 1;
        e.name = "纪念日 " + std::to_string(i);
        e.lunar = i % 3 != 0;
        e.leap = i % 7 == 1;
        e.month = 1 + i % 12;
        e.day = 1 + (i * 7) % 28;
        e.first_year = i % 2 == 0 ? 1950 + i : 0;
        e.note = i % 4 == 0 ? "备注：长寿面，早点回家" : "";
        entries.push_back(e);
    }
    return entries;
}

void BM_ExportTenYears(benchmark::State& state) {
    const auto entries = Entries();
    DateCn::IcsOptions options;
    options.from_year = 2026;
    options.to_year = 2035;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = DateCn::ExportIcs(options, entries);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportTenYears)->Unit(benchmark::kMillisecond);

void BM_AnniversaryDatesOfAYear(benchmark::State& state) {
    const auto entries = Entries();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DateCn::OccurrencesInYear(entries, 2031));
    }
}
BENCHMARK(BM_AnniversaryDatesOfAYear)->Unit(benchmark::kMicrosecond);

}  // namespace
