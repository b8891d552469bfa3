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
        std::string pattern = (fs::temp_directory_path() / "kelvara-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        f.dir = pattern;
        const fs::path path = f.dir / "valid.db";
        kelvara::data::AnniversaryStore store(path.string());
        store.Add(Entry("妈妈生日", true, 8, 15));
        store.Add(Entry("结婚纪念日", false, 2, 29));
        store.Add(Entry("外婆忌日", true, 4, 30));
        std::ifstream in(path, std::ios::binary);
        f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
    for (std::size_t i = 0; i + 4 <= size;) {
        const std::size_t offset =
            (std::size_t{data[i]} << 16) | (std::size_t{data[i + 1]} << 8) | data[i + 2];
        const std::size_t length = data[i + 3];
        i += 4;
        const std::size_t at = offset % bytes.size();
        for (std::size_t k = 0; k < length && i < size && at + k < bytes.size(); ++k, ++i) {
            bytes[at + k] = static_cast<char>(data[i]);
        }
    }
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
