#pragma once
// The reading table of the initials converter (generated into PinyinTable.cpp).
#include <cstddef>

namespace kelvara::divination {

inline constexpr int kPinyinFirstLead = 0x81;   // rows 81..FE
inline constexpr int kPinyinFirstTrail = 0x40;  // columns 40..FE
inline constexpr std::size_t kPinyinRowLength = 191;
inline constexpr std::size_t kPinyinTableSize = 126 * kPinyinRowLength;

// Entry (lead - 0x81) * 191 + (trail - 0x40): the upper-case pinyin initial of the code's
// character, or '?' when it has no reading.
extern const char kPinyinInitials[kPinyinTableSize + 1];

}  // namespace kelvara::divination
