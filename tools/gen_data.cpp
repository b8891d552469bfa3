// gen_data: writes the two data files the program reads beside its executable.
//
//   gen_data TABLES_DIR SHOUJI_TSV OUTPUT_DIR [HOLIDAYS_TSV]
//
// VeyoBirth.dll, table huangdao: one row per day 1900-01-01 .. 2100-12-31, computed by the
// almanac content engine from TABLES_DIR/day-tables.tsv and month-tables.tsv; table holiday:
// the public holidays and adjusted working days of HOLIDAYS_TSV (calendar/Holidays.h), which
// must be without a single malformed line (without the file the table is empty).
// dream.dll, table shouji: keys "0".."79"; title and jx from the eighty-one number table (key k
// reads the number k, key 0 the number 80; the table's row r holds the number r + 1), content
// from SHOUJI_TSV (columns num, content).
//
// Each file is written in one transaction to a temporary file beside it and renamed into place,
// so a reader never sees half a file. The same sources give the same bytes. Every row carries
// a checksum, and each file says which rows it holds (data/DataFormat.h).
#include <array>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "almanac/AlmanacEngine.h"
#include "calendar/Holidays.h"
#include "data/ConnectionStrings.h"
#include "divination/NumberTable.h"
#include "text/Tsv.h"
#include "tools/DataFileWriter.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

void WriteBirth(const fs::path& target, const kelvara::almanac::FactTables& tables,
                const std::vector<kelvara::calendar::HolidayDay>& holidays) {
    kelvara::tools::WriteDayFile(
        target, year{kelvara::almanac::kFirstYear} / January / 1,
        year{kelvara::almanac::kLastYear} / December / 31,
        [&](year_month_day day) {
            auto e = kelvara::almanac::ComputeDay(tables, day);
            return kelvara::data::DayRow{std::move(e.gn),   std::move(e.nn),     std::move(e.suici),
                                         std::move(e.tszf), std::move(e.wuhang), std::move(e.cong),
                                         std::move(e.pzbj), std::move(e.jsyq),   std::move(e.yi),
                                         std::move(e.xsyq), std::move(e.ji)};
        },
        holidays);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in || in.bad()) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return std::move(text).str();
}

// The days of the holiday file; any malformed line stops the build.
std::vector<kelvara::calendar::HolidayDay> ReadHolidays(const fs::path& path) {
    const auto file = kelvara::calendar::ParseHolidayText(ReadFile(path), path.string());
    if (!file.problems.empty()) {
        std::string what;
        for (const auto& p : file.problems) {
            if (!what.empty()) {
                what += '\n';
            }
            what += p.Text();
        }
        if (file.unlisted_problems != 0) {
            what += '\n';
            what += kelvara::calendar::MoreProblemsText(file.unlisted_problems);
        }
        throw std::runtime_error(what);
    }
    return file.days;
}

// The 80 descriptions of shouji.tsv, indexed by key.
std::array<std::string, 80> ReadShouji(const fs::path& path) {
    const std::string text = ReadFile(path);
    std::array<std::string, 80> content;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    const auto fail = [&](const std::string& what) {
        throw std::runtime_error(path.string() + ":" + std::to_string(number) + ": " + what);
    };
    while (std::getline(lines, line)) {
        ++number;
        if (number == 1) {
            if (line != "num\tcontent") {
                fail("header is not \"num<TAB>content\"");
            }
            continue;
        }
        const auto cells = kelvara::text::SplitFields(line);
        if (cells.size() != 2) {
            fail("expected two columns");
        }
        const std::string key(cells[0]);
        int k = -1;
        for (int i = 0; i < 80; ++i) {
            if (key == std::to_string(i)) {
                k = i;
            }
        }
        if (k < 0) {
            fail("key must be 0..79 without leading zeros: \"" + key + "\"");
        }
        std::string& slot = content[static_cast<std::size_t>(k)];
        if (!slot.empty()) {
            fail("second row for key " + key);
        }
        slot = cells[1];
        if (slot.empty() || slot.front() == ' ' || slot.back() == ' ' ||
            slot.find('\r') != std::string::npos) {
            fail("empty content or stray blank");
        }
    }
    for (int k = 0; k < 80; ++k) {
        if (content[static_cast<std::size_t>(k)].empty()) {
            throw std::runtime_error(path.string() + ": no row for key " + std::to_string(k));
        }
    }
    return content;
}

void WriteDream(const fs::path& target, const std::array<std::string, 80>& content) {
    std::vector<std::pair<std::string, kelvara::data::MobileReading>> rows;
    for (int key = 0; key < 80; ++key) {
        // Key k is the number k (key 0 the number 80); row r of the table is the number r+1.
        const auto reading = kelvara::divination::NumberRow(key == 0 ? 79 : key - 1);
        rows.emplace_back(
            std::to_string(key),
            kelvara::data::MobileReading{std::string(reading.verse), std::string(reading.verdict),
                                         content[static_cast<std::size_t>(key)]});
    }
    kelvara::tools::WriteReadingFile(target, rows);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: gen_data TABLES_DIR SHOUJI_TSV OUTPUT_DIR [HOLIDAYS_TSV]\n");
        return 2;
    }
    try {
        const auto start = steady_clock::now();
        const auto tables = kelvara::almanac::FactTables::Load(argv[1]);
        const auto shouji = ReadShouji(argv[2]);
        const auto holidays =
            argc == 5 ? ReadHolidays(argv[4]) : std::vector<kelvara::calendar::HolidayDay>{};
        const fs::path out = argv[3];
        fs::create_directories(out);
        WriteBirth(out / kelvara::data::kBirthFile, tables, holidays);
        WriteDream(out / kelvara::data::kDreamFile, shouji);
        const auto ms = duration_cast<milliseconds>(steady_clock::now() - start).count();
        std::printf("gen_data: %s (%ju bytes) and %s (%ju bytes) in %lld ms\n",
                    kelvara::data::kBirthFile,
                    static_cast<std::uintmax_t>(fs::file_size(out / kelvara::data::kBirthFile)),
                    kelvara::data::kDreamFile,
                    static_cast<std::uintmax_t>(fs::file_size(out / kelvara::data::kDreamFile)),
                    static_cast<long long>(ms));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "gen_data: %s\n", error.what());
        return 1;
    }
}
