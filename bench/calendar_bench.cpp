#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "calendar/DateCn.h"

namespace {

using std::chrono::days;
using std::chrono::sys_days;

std::vector<DateCn::Date> AllDays() {
    std::vector<DateCn::Date> out;
    for (sys_days d{kelvara::calendar::kFirstDate}; d <= sys_days{kelvara::calendar::kLastDate};
         d += days{1}) {
        out.emplace_back(d);
    }
    return out;
}

// LunarDate over every day 1900..2100; items are days, so ns/day is the time per item.
void BM_LunarDateWholeRange(benchmark::State& state) {
    const std::vector<DateCn::Date> all = AllDays();
    for (auto _ : state) {
        for (const auto& d : all) {
            benchmark::DoNotOptimize(DateCn::LunarDate(d));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(all.size()));
}
BENCHMARK(BM_LunarDateWholeRange)->Unit(benchmark::kMillisecond);

// Every text of one calendar month: the lunar text of each cell, the zodiac of the shown
// date and the constellation of the selected day.
void BM_MonthTexts(benchmark::State& state) {
    const DateCn::Date shown{std::chrono::year{2001}, std::chrono::May, std::chrono::day{23}};
    const int length = DateCn::DaysInMonthOf(shown);
    for (auto _ : state) {
        for (int d = 1; d <= length; ++d) {
            const DateCn::Date date{shown.year(), shown.month(),
                                    std::chrono::day{static_cast<unsigned>(d)}};
            benchmark::DoNotOptimize(DateCn::CalendarCellText(date));
        }
        benchmark::DoNotOptimize(DateCn::ZodiacName(shown));
        benchmark::DoNotOptimize(DateCn::ConstellationOfDay(23, shown));
    }
}
BENCHMARK(BM_MonthTexts)->Unit(benchmark::kMicrosecond);

}  // namespace
