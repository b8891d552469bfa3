// gen_data: writes the two data files the program reads beside its executable.
//
//   gen_data TABLES_DIR SHOUJI_TSV OUTPUT_DIR
//
// VeyoBirth.dll, table huangdao: one row per day 1901-01-01 .. 2050-12-31, computed by the
// almanac content engine from TABLES_DIR/day-tables.tsv and month-tables.tsv.
// dream.dll, table shouji: keys "0".."79"; title and jx from the eighty-one number table (key k
// reads the number k, key 0 the number 80; the table's row r holds the number r + 1), content
// from SHOUJI_TSV (columns num, content).
//
// Each file is written in one transaction to a temporary file beside it and renamed into place,
// so a reader never sees half a file. The same sources give the same bytes.
#include <sqlite3.h>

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
#include "data/ConnectionStrings.h"
#include "divination/NumberTable.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

class Database {
  public:
    explicit Database(const fs::path& path) : path_(path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            const std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error("cannot create " + path.string() + ": " + why);
        }
    }
    ~Database() { sqlite3_close(db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string why = error != nullptr ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error(path_.string() + ": " + why);
        }
    }

    // Runs `sql` once per call of `bind` that returns true, with the values it binds.
    void InsertAll(const char* sql, const std::function<bool(sqlite3_stmt*)>& bind) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(path_.string() + ": " + sqlite3_errmsg(db_));
        }
        try {
            while (bind(statement)) {
                if (sqlite3_step(statement) != SQLITE_DONE) {
                    throw std::runtime_error(path_.string() + ": " + sqlite3_errmsg(db_));
                }
                sqlite3_reset(statement);
                sqlite3_clear_bindings(statement);
            }
        } catch (...) {
            sqlite3_finalize(statement);
            throw;
        }
        sqlite3_finalize(statement);
    }

  private:
    fs::path path_;
    sqlite3* db_ = nullptr;
};

void BindText(sqlite3_stmt* statement, int column, std::string_view value) {
    if (sqlite3_bind_text(statement, column, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        throw std::runtime_error("cannot bind a value");
    }
}

// Builds a file through `fill` in a temporary file beside `target`, then renames it into place.
void WriteAtomically(const fs::path& target, const std::function<void(Database&)>& fill) {
    const fs::path temporary = target.string() + ".tmp";
    fs::remove(temporary);
    try {
        {
            Database db(temporary);
            // A fresh file that is renamed only when complete needs no journal.
            db.Exec("PRAGMA page_size=4096; PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
            db.Exec("BEGIN");
            fill(db);
            db.Exec("COMMIT");
        }
        fs::rename(temporary, target);
    } catch (...) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
}

void WriteBirth(const fs::path& target, const kelvara::almanac::FactTables& tables) {
    WriteAtomically(target, [&](Database& db) {
        db.Exec(
            "CREATE TABLE huangdao (gn TEXT NOT NULL PRIMARY KEY, nn TEXT, suici TEXT, "
            "tszf TEXT, wuhang TEXT, cong TEXT, pzbj TEXT, jsyq TEXT, yi TEXT, xsyq TEXT, "
            "ji TEXT) WITHOUT ROWID");
        sys_days day = sys_days{year{kelvara::almanac::kFirstYear} / January / 1};
        const sys_days last = sys_days{year{kelvara::almanac::kLastYear} / December / 31};
        db.InsertAll("INSERT INTO huangdao VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                     [&](sqlite3_stmt* statement) {
                         if (day > last) {
                             return false;
                         }
                         const auto e = kelvara::almanac::ComputeDay(tables, year_month_day{day});
                         int column = 0;
                         for (const std::string* value :
                              {&e.gn, &e.nn, &e.suici, &e.tszf, &e.wuhang, &e.cong, &e.pzbj,
                               &e.jsyq, &e.yi, &e.xsyq, &e.ji}) {
                             BindText(statement, ++column, *value);
                         }
                         day += days{1};
                         return true;
                     });
    });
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
        const auto tab = line.find('\t');
        if (tab == std::string::npos || line.find('\t', tab + 1) != std::string::npos) {
            fail("expected two columns");
        }
        const std::string key = line.substr(0, tab);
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
        slot = line.substr(tab + 1);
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
    WriteAtomically(target, [&](Database& db) {
        db.Exec(
            "CREATE TABLE shouji (num TEXT NOT NULL PRIMARY KEY, title TEXT, jx TEXT, "
            "content TEXT) WITHOUT ROWID");
        int key = 0;
        db.InsertAll("INSERT INTO shouji VALUES (?,?,?,?)", [&](sqlite3_stmt* statement) {
            if (key == 80) {
                return false;
            }
            // Key k is the number k (key 0 the number 80); row r of the table is the number r+1.
            const int row = key == 0 ? 79 : key - 1;
            const auto reading = kelvara::divination::NumberRow(row);
            BindText(statement, 1, std::to_string(key));
            BindText(statement, 2, reading.verse);
            BindText(statement, 3, reading.verdict);
            BindText(statement, 4, content[static_cast<std::size_t>(key)]);
            ++key;
            return true;
        });
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: gen_data TABLES_DIR SHOUJI_TSV OUTPUT_DIR\n");
        return 2;
    }
    try {
        const auto start = steady_clock::now();
        const auto tables = kelvara::almanac::FactTables::Load(argv[1]);
        const auto shouji = ReadShouji(argv[2]);
        const fs::path out = argv[3];
        fs::create_directories(out);
        WriteBirth(out / kelvara::data::kBirthFile, tables);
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
