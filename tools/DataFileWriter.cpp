#include "tools/DataFileWriter.h"

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "data/DataFormat.h"
#include "text/DateText.h"

namespace kelvara::tools {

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

    void Exec(std::string_view sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string why = error != nullptr ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error(path_.string() + ": " + why);
        }
    }

    // Inserts one row of text values followed by their checksum.
    void Insert(const char* sql, std::initializer_list<std::string_view> values) {
        if (statement_ == nullptr || sql_ != sql) {
            sqlite3_finalize(statement_);
            statement_ = nullptr;
            sql_ = sql;
            if (sqlite3_prepare_v2(db_, sql, -1, &statement_, nullptr) != SQLITE_OK) {
                throw std::runtime_error(path_.string() + ": " + sqlite3_errmsg(db_));
            }
        }
        int column = 0;
        for (const std::string_view value : values) {
            if (sqlite3_bind_text(statement_, ++column, value.data(),
                                  static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
                throw std::runtime_error(path_.string() + ": cannot bind a value");
            }
        }
        sqlite3_bind_int64(statement_, ++column, data::format::RowChecksum(values));
        if (sqlite3_step(statement_) != SQLITE_DONE) {
            throw std::runtime_error(path_.string() + ": " + sqlite3_errmsg(db_));
        }
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

    void Finish() {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }

  private:
    fs::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
    const char* sql_ = nullptr;
};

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
            db.Exec(data::format::kCreateContents);
            fill(db);
            db.Finish();
            db.Exec("COMMIT");
        }
        fs::rename(temporary, target);
    } catch (...) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
}

constexpr const char* kInsertContents = "INSERT INTO contents VALUES (?,?,?,?,?)";

void WriteHolidays(Database& db, std::vector<calendar::HolidayDay> days) {
    std::sort(days.begin(), days.end(),
              [](const calendar::HolidayDay& a, const calendar::HolidayDay& b) {
                  return sys_days(a.date) < sys_days(b.date);
              });
    db.Exec(data::format::kCreateHolidays);
    for (const calendar::HolidayDay& d : days) {
        db.Insert("INSERT INTO holiday VALUES (?,?,?,?,?,?)",
                  {text::FormatIsoDate(d.date), d.name, calendar::KindMark(d.kind),
                   std::to_string(d.notice_year), d.notice});
    }
    db.Insert(kInsertContents,
              {"holiday", days.empty() ? std::string() : text::FormatIsoDate(days.front().date),
               days.empty() ? std::string() : text::FormatIsoDate(days.back().date),
               std::to_string(days.size())});
}

}  // namespace

void WriteDayFile(const fs::path& target, year_month_day first, year_month_day last,
                  const std::function<data::DayRow(year_month_day)>& row,
                  const std::vector<calendar::HolidayDay>& holidays) {
    if (!first.ok() || !last.ok() || sys_days(last) < sys_days(first)) {
        throw std::invalid_argument("WriteDayFile: no days to write");
    }
    WriteAtomically(target, [&](Database& db) {
        db.Exec(data::format::kCreateDays);
        std::size_t count = 0;
        for (sys_days day = sys_days(first); day <= sys_days(last); day += days{1}) {
            data::DayRow r = row(year_month_day{day});
            r.date = text::FormatIsoDate(year_month_day{day});
            db.Insert("INSERT INTO huangdao VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
                      {r.date, r.overview, r.suici, r.tszf, r.wuhang, r.cong, r.pzbj, r.jsyq, r.yi,
                       r.xsyq, r.ji});
            ++count;
        }
        db.Insert(kInsertContents, {"huangdao", text::FormatIsoDate(first),
                                    text::FormatIsoDate(last), std::to_string(count)});
        WriteHolidays(db, holidays);
    });
}

void WriteReadingFile(const fs::path& target,
                      const std::vector<std::pair<std::string, data::MobileReading>>& rows) {
    WriteAtomically(target, [&](Database& db) {
        db.Exec(data::format::kCreateReadings);
        for (const auto& [key, reading] : rows) {
            db.Insert("INSERT INTO shouji VALUES (?,?,?,?,?)",
                      {key, reading.title, reading.verdict, reading.content});
        }
        db.Insert(kInsertContents, {"shouji", "", "", std::to_string(rows.size())});
    });
}

}  // namespace kelvara::tools
