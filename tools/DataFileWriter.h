#pragma once
// Writes data files in the layout the stores read (data/DataFormat.h): used by gen_data and by
// tests that need small files of their own. The program itself never writes a data file.
//
// Each file is written in one transaction to a temporary file beside it and renamed into place,
// so a reader never sees half a file. The same rows give the same bytes.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "calendar/Holidays.h"
#include "data/DayStore.h"
#include "data/ReadingStore.h"

namespace kelvara::tools {

// The huangdao table with one row for every day from `first` to `last`; `row` gives the texts
// of a day (its `date` is set from the day). Beside it the holiday table with the given days
// (one per date), empty by default.
void WriteDayFile(const std::filesystem::path& target, std::chrono::year_month_day first,
                  std::chrono::year_month_day last,
                  const std::function<data::DayRow(std::chrono::year_month_day)>& row,
                  const std::vector<calendar::HolidayDay>& holidays = {});

// The shouji table with the given keys and readings.
void WriteReadingFile(const std::filesystem::path& target,
                      const std::vector<std::pair<std::string, data::MobileReading>>& rows);

}  // namespace kelvara::tools
