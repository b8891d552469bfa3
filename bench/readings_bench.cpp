// Throughput of the initials converter on mixed GBK text, and the cost of one reading.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "divination/NumberTable.h"
#include "divination/Pinyin.h"
#include "text/Gbk.h"

namespace {

using namespace kelvara;

// About 1 MB of GBK text in lines of roughly 100 bytes, each line a deterministic mix of
// Chinese (both levels and the GBK extension), ASCII, full-width forms, numerals, Greek,
// punctuation and characters without a reading. No line yields more than 255 initials, so
// every byte is converted.
const std::vector<std::string>& MixedLines() {
    static const std::vector<std::string> lines = [] {
        const char* pieces[] = {"张三丰",   "欢迎使用", "Kelvara",  "小明。",   "①Ⅻ⒛",
                                "ΑΘΩ",      "Ａｂ１",   "2024年",   "！？",     "龥丂燖",
                                "佛给髟",   "net_name", "亍丌佟唷", "长行调曾", "，、",
                                "黄历吉日", "qq12345",  "鳡鳣狜癅", "ぁア",     "x"};
        std::vector<std::string> gbk;
        for (const char* p : pieces) {
            gbk.push_back(text::Utf8ToGbk(p));
        }
        std::vector<std::string> out;
        std::uint32_t state = 12345;
        std::size_t total = 0;
        while (total < (1u << 20)) {
            std::string line;
            while (line.size() < 96) {
                state = state * 1664525u + 1013904223u;
                line += gbk[(state >> 16) % gbk.size()];
            }
            total += line.size();
            out.push_back(std::move(line));
        }
        return out;
    }();
    return lines;
}

void BM_PinyinstrMixedText(benchmark::State& state) {
    const auto& lines = MixedLines();
    std::size_t bytes = 0;
    for (const auto& line : lines) {
        bytes += line.size();
    }
    for (auto _ : state) {
        for (const auto& line : lines) {
            benchmark::DoNotOptimize(divination::pinyinstr(line));
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_PinyinstrMixedText)->Unit(benchmark::kMillisecond);

void BM_Numberinfostr(benchmark::State& state) {
    const std::vector<std::string> numbers = {"12345", "123456789", "999999999999999999", "-5",
                                              "80"};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(divination::numberinfostr(numbers[i++ % numbers.size()]));
    }
}
BENCHMARK(BM_Numberinfostr);

void BM_Wangminginfostr(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(divination::wangminginfostr("小明ABC①"));
    }
}
BENCHMARK(BM_Wangminginfostr);

}  // namespace
