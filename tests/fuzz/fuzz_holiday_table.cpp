// Mutated copies of a small valid almanac data file with holidays, read through the holiday
// store: the days written or a DataError, never a crash or a different answer.
//
// The input is a list of patches, as in fuzz_data_file: 3 bytes of offset, 1 byte of length,
// then that many bytes to write there.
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

#include "calendar/Holidays.h"
#include "data/DataError.h"
#include "data/HolidayStore.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tools/DataFileWriter.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

struct Fixture {
    fs::path dir;
    std::string bytes;
    std::vector<kelvara::calendar::HolidayDay> days;
};

const Fixture& Valid() {
    static const Fixture fixture = [] {
        Fixture f;
        f.dir = kelvara::fuzz::ScratchFolder();
        const auto parsed = kelvara::calendar::ParseHolidayText(
            "notice\t2025\t国务院办公厅关于2025年部分节假日安排的通知\n"
            "2025-01-01\t元旦\t休\n"
            "2025-01-26\t春节\t班\n"
            "2025-01-28\t春节\t休\n"
            "2025-01-29\t春节\t休\n"
            "2025-02-08\t春节\t班\n",
            "valid");
        if (!parsed.problems.empty()) {
            std::abort();
        }
        const fs::path path = f.dir / "valid";
        kelvara::tools::WriteDayFile(
            path, year{2025} / January / 1, year{2025} / January / 3,
            [](year_month_day) { return kelvara::data::DayRow{}; }, parsed.days);
        f.bytes = kelvara::fuzz::ReadAll(path);
        f.days = kelvara::data::ShippedHolidays("Data Source=" + path.string());
        if (f.days.size() != parsed.days.size()) {
            std::abort();
        }
        return f;
    }();
    return fixture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fixture& valid = Valid();
    std::string bytes = valid.bytes;
    kelvara::fuzz::OverwriteRuns(data, size, bytes);
    const fs::path path = valid.dir / "VeyoBirth.dll";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    try {
        if (kelvara::data::ShippedHolidays("Data Source=" + path.string()) != valid.days) {
            std::abort();  // a different answer
        }
    } catch (const kelvara::data::DataError&) {
    }
    return 0;
}
