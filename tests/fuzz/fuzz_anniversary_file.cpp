// Mutated copies of a valid anniversaries file, opened and listed through the store: entries
// that pass the store's own check, or a DataError, never a crash. A change to the file is
// tried too: it succeeds or throws, and a file it succeeded on lists again.
//
// The input is a list of patches, as in fuzz_data_file: 3 bytes of offset, 1 byte of length,
// then that many bytes to write there.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "calendar/Anniversary.h"
#include "data/AnniversaryStore.h"
#include "data/DataError.h"
#include "tests/fuzz/FuzzFiles.h"

namespace {

namespace fs = std::filesystem;

DateCn::Anniversary Entry(const std::string& name, bool lunar, int month, int day) {
    DateCn::Anniversary e;
    e.name = name;
    e.lunar = lunar;
    e.month = month;
    e.day = day;
    e.note = "备注\n第二行";
    return e;
}

struct Fixture {
    fs::path dir;
    std::string bytes;
};

const Fixture& Valid() {
    static const Fixture fixture = [] {
        Fixture f;
        f.dir = kelvara::fuzz::ScratchFolder();
        const fs::path path = f.dir / "valid.db";
        kelvara::data::AnniversaryStore store(path.string());
        store.Add(Entry("妈妈生日", true, 8, 15));
        store.Add(Entry("结婚纪念日", false, 2, 29));
        store.Add(Entry("外婆忌日", true, 4, 30));
        f.bytes = kelvara::fuzz::ReadAll(path);
        return f;
    }();
    return fixture;
}

void CheckList(const kelvara::data::AnniversaryStore& store) {
    for (const DateCn::Anniversary& e : store.List()) {
        if (!DateCn::ValidateAnniversary(e, DateCn::Validation::ForReading).empty()) {
            std::abort();  // an entry the store should have refused
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fixture& valid = Valid();
    std::string bytes = valid.bytes;
    kelvara::fuzz::OverwriteRuns(data, size, bytes);
    const fs::path path = valid.dir / "anniversaries.db";
    fs::remove(valid.dir / "anniversaries.db-journal");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    kelvara::data::AnniversaryStore store(path.string());
    try {
        CheckList(store);
    } catch (const kelvara::data::DataError&) {
    }
    try {
        store.Add(Entry("新条目", true, 1, 1));
        CheckList(store);
    } catch (const kelvara::data::DataError&) {
    }
    return 0;
}
