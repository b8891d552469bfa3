#pragma once
// The glossary of 32 almanac activity terms shown under the daily almanac and beside the
// activity-day conditions. Qt-free; texts are UTF-8.
#include <cstddef>
#include <string>
#include <vector>

namespace kelvara::almanac {

// The stored lines of the glossary memo: each entry is "term ：explanation " (the last one
// without the trailing space); a long entry continues on the next line where it is stored
// broken. With max_chars > 0 every line longer than max_chars characters is broken further,
// for a narrower box.
std::vector<std::string> GlossaryLines(std::size_t max_chars = 0);

// The lines joined by "\n", ready for a memo.
std::string GlossaryText(std::size_t max_chars = 0);

}  // namespace kelvara::almanac
