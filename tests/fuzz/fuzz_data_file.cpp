// Mutated copies of small valid data files read through the stores: every read gives exactly
// the rows written or a DataError, never a crash or a different answer.
//
// The input is a list of patches to the valid files: 3 bytes of offset (the top bit picks the
// reading file over the almanac file), 1 byte of length, then that many bytes to write there.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/ConnectionStrings.h"
#include "data/DataError.h"
#include "data/DayStore.h"
#include "data/ReadingStore.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tools/DataFileWriter.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// The range runs from 2024-01-01 to 2024-02-15, which is 46 days: 31 in January and 15 in
// February.
constexpr year_month_day kFirst = year{2024} / January / 1;
constexpr year_month_day kLast = year{2024} / February / 15;

// Holds the scratch folder, the intact bytes of both files, and the answers expected from them.
// Each input compares against these.
struct Fixture {
    fs::path dir;
    std::string days_bytes;
    std::string readings_bytes;
    std::vector<kelvara::data::DayRow> days;
    std::vector<kelvara::data::MobileReading> readings;
};

// The static local is built on the first call only, so every later input reuses the same folder
// and expected answers.
const Fixture& Valid() {
    static const Fixture fixture = [] {
        Fixture f;
        f.dir = kelvara::fuzz::ScratchFolder();
        const fs::path days = f.dir / "valid-days";
        const fs::path readings = f.dir / "valid-readings";
        // Two cells carry the day number, so every day's row differs. A read that returns a
        // neighbouring day's row fails the comparison.
        kelvara::tools::WriteDayFile(days, kFirst, kLast, [](year_month_day d) {
            const auto n = std::to_string(static_cast<unsigned>(d.day()));
            return kelvara::data::DayRow{"",          "农历 " + n,      "癸卯年",   "房床",
                                         "大林木",    "冲狗(壬戌)煞南", "戊不受田", "天德",
                                         "祭祀 " + n, "月煞",           "嫁娶"};
        });
        // Keys run from "0" to "79". The third field has key % 7 x's, giving lengths 0 to 6. The
        // readings are pushed in key order, so a key is also its index in f.readings.
        std::vector<std::pair<std::string, kelvara::data::MobileReading>> rows;
        for (int key = 0; key < 80; ++key) {
            rows.emplace_back(std::to_string(key),
                              kelvara::data::MobileReading{"题" + std::to_string(key), "吉",
                                                           std::string(key % 7, 'x')});
            f.readings.push_back(rows.back().second);
        }
        kelvara::tools::WriteReadingFile(readings, rows);
        f.days_bytes = kelvara::fuzz::ReadAll(days);
        f.readings_bytes = kelvara::fuzz::ReadAll(readings);
        // The expected days come from the store reading the intact file. A mutated file must match
        // what the store gives for the valid one.
        const kelvara::data::DayStore store("Data Source=" + days.string());
        store.Range(kFirst, kLast,
                    [&](const kelvara::data::DayRow& row) { f.days.push_back(row); });
        return f;
    }();
    return fixture;
}

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fixture& valid = Valid();
    std::string days = valid.days_bytes;
    std::string readings = valid.readings_bytes;
    // Both files are patched from one input. An offset with its top bit set goes to the readings
    // copy.
    kelvara::fuzz::OverwriteRuns(data, size, days, &readings);
    const fs::path days_path = valid.dir / "VeyoBirth.dll";
    const fs::path readings_path = valid.dir / "dream.dll";
    Write(days_path, days);
    Write(readings_path, readings);

    const kelvara::data::DayStore day_store("Data Source=" + days_path.string());
    try {
        // Rows are matched in order against n. Aborts on a row past the expected count, a row that
        // differs, or a range that ends early.
        std::size_t n = 0;
        day_store.Range(kFirst, kLast, [&](const kelvara::data::DayRow& row) {
            if (n >= valid.days.size() || !(row == valid.days[n])) {
                std::abort();  // a wrong answer
            }
            ++n;
        });
        if (n != valid.days.size()) {
            std::abort();  // a shorter answer
        }
    } catch (const kelvara::data::DataError&) {
    }
    for (const auto day : {kFirst, year_month_day{year{2024} / January / 31}, kLast}) {
        try {
            const auto row = day_store.Day(day);
            // The index is the number of days since kFirst. For example, 2024-01-31 gives 30 and
            // kLast gives 45.
            const auto index = static_cast<std::size_t>((sys_days(day) - sys_days(kFirst)).count());
            // A missing row is treated as a wrong answer. Only a DataError is an accepted failure.
            if (!row || !(*row == valid.days[index])) {
                std::abort();
            }
        } catch (const kelvara::data::DataError&) {
        }
    }
    const kelvara::data::ReadingStore reading_store("Data Source=" + readings_path.string());
    // Keys 0, 21 and 79 are the first, a middle and the last entry. 21 % 7 is 0, so that reading
    // has an empty third field.
    for (const int key : {0, 21, 79}) {
        try {
            const auto reading = reading_store.Reading(std::to_string(key));
            if (!reading || !(*reading == valid.readings[static_cast<std::size_t>(key)])) {
                std::abort();
            }
        } catch (const kelvara::data::DataError&) {
        }
    }
    return 0;
}
