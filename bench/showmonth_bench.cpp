// The perpetual calendar's ShowMonth, which runs on every press of a spin button: filling the
// 37 cell pairs, their holiday marks and the header for one month, on a window shown offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>

#include "calendar/windows/DateWin.h"
#include "data/ConnectionStrings.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "showmonth_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication app(argc, argv);
    // The holiday marks come from the generated data file.
    kelvara::data::SetProgramDirectoryForTesting(KELVARA_OUTPUT_DIR);
    return app;
}

// Shows every month of 1900..2100 in turn, the 31st asked for (clamped like the spin buttons
// do), one month per iteration; `after` runs after each month is filled.
template <class After>
void RunMonths(benchmark::State& state, After after) {
    App();
    TFRM_Date window;
    window.show();
    int index = 0;
    for (auto _ : state) {
        const int year = DateCn::kFirstYear + index / 12;
        window.ShowMonth(DateCn::ClampedDate(year, index % 12 + 1, 31));
        after(window);
        index = (index + 1) % ((DateCn::kLastYear - DateCn::kFirstYear + 1) * 12);
    }
}

void BM_ShowMonth(benchmark::State& state) {
    RunMonths(state, [](TFRM_Date&) {});
}
BENCHMARK(BM_ShowMonth)->Unit(benchmark::kMicrosecond);

// The same with the window painted afterwards, as the user sees it.
void BM_ShowMonthAndPaint(benchmark::State& state) {
    RunMonths(state, [](TFRM_Date& window) { benchmark::DoNotOptimize(window.grab()); });
}
BENCHMARK(BM_ShowMonthAndPaint)->Unit(benchmark::kMicrosecond);

}  // namespace
