#pragma once
// The reading data file (dream.dll, table shouji): the reading of each mobile-number key.
// Every lookup opens the file read-only, reads, and closes it again; every row read is checked
// against its checksum.
#include <optional>
#include <string>
#include <string_view>

namespace kelvara::data {

// The texts of one key, untrimmed; a null value reads as "".
struct MobileReading {
    std::string title;
    std::string verdict;  // jx: 吉 / 凶 / ...
    std::string content;

    bool operator==(const MobileReading&) const = default;
};

class ReadingStore {
  public:
    ReadingStore() = default;
    explicit ReadingStore(std::string connection);

    // The reading of the key ("0".."79"), or nothing when the file holds no row for it (after
    // checking that it lost none). Throws DataError.
    std::optional<MobileReading> Reading(std::string_view key) const;

  private:
    std::string connection_;
};

}  // namespace kelvara::data
