#pragma once
// The layout of the two data files, shared by the stores that read them and the generator that
// writes them.
//
// Every row carries a checksum of its values, and each file has one row in the table
// `contents` per data table, saying which rows it must hold:
//   huangdao: one row per day from `first` to `last` ("yyyy-MM-dd"), `count` rows in all.
//   shouji:   `count` rows (first and last are empty).
//   holiday:  `count` rows, the first dated `first`, the last `last` (both empty without rows),
//             in VeyoBirth.dll beside huangdao.
// A row whose checksum does not match, or a row that `contents` promises and the table lacks,
// is damage, never a shorter answer.
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace kelvara::data::format {

inline constexpr std::string_view kDayColumns =
    "gn, nn, suici, tszf, wuhang, cong, pzbj, jsyq, yi, xsyq, ji, checksum";
inline constexpr std::string_view kReadingColumns = "num, title, jx, content, checksum";
inline constexpr std::string_view kHolidayColumns =
    "day, name, kind, notice_year, notice, checksum";
inline constexpr std::string_view kContentsColumns = "tbl, first, last, count, checksum";

inline constexpr std::string_view kCreateDays =
    "CREATE TABLE huangdao (gn TEXT NOT NULL PRIMARY KEY, nn TEXT, suici TEXT, tszf TEXT, "
    "wuhang TEXT, cong TEXT, pzbj TEXT, jsyq TEXT, yi TEXT, xsyq TEXT, ji TEXT, "
    "checksum INTEGER NOT NULL) WITHOUT ROWID";
inline constexpr std::string_view kCreateReadings =
    "CREATE TABLE shouji (num TEXT NOT NULL PRIMARY KEY, title TEXT, jx TEXT, content TEXT, "
    "checksum INTEGER NOT NULL) WITHOUT ROWID";
// One row per day with an arrangement: kind "休" or "班", the year and title of the notice.
inline constexpr std::string_view kCreateHolidays =
    "CREATE TABLE holiday (day TEXT NOT NULL PRIMARY KEY, name TEXT NOT NULL, "
    "kind TEXT NOT NULL, notice_year TEXT NOT NULL, notice TEXT NOT NULL, "
    "checksum INTEGER NOT NULL) WITHOUT ROWID";
inline constexpr std::string_view kCreateContents =
    "CREATE TABLE contents (tbl TEXT NOT NULL PRIMARY KEY, first TEXT NOT NULL, "
    "last TEXT NOT NULL, count INTEGER NOT NULL, checksum INTEGER NOT NULL) WITHOUT ROWID";

// The checksum of a row: 64-bit FNV-1a over the values in column order, each preceded by its
// length in four bytes (so that moving bytes from one value to the next changes the sum),
// stored as SQLite's signed 64-bit integer.
constexpr std::int64_t RowChecksum(std::initializer_list<std::string_view> values) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    const auto mix = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    };
    for (const std::string_view value : values) {
        const auto size = static_cast<std::uint32_t>(value.size());
        for (int shift = 0; shift < 32; shift += 8) {
            mix(static_cast<unsigned char>(size >> shift));
        }
        for (const char c : value) {
            mix(static_cast<unsigned char>(c));
        }
    }
    return static_cast<std::int64_t>(hash);
}

}  // namespace kelvara::data::format
