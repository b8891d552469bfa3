#pragma once
// The facts of a day that the day search shows and the almanac row holds only inside its
// texts, read back from them: the lunar date and the 天神 from the overview, the 建除 value
// from the 五行 column. Qt-free; texts are UTF-8; "" when the text does not hold it.
#include <string>
#include <string_view>

namespace kelvara::almanac::overview {

// The lunar date, the first word of the overview: "农历冬月廿四" in "农历冬月廿四 星期五 …".
std::string LunarOf(std::string_view nn);

// The 天神 word of the overview: "青龙黄道日" in "农历冬月初四 星期六 青龙黄道日 氐宿".
std::string TianshenOf(std::string_view nn);

// The 建除 value of the 五行 column ("石榴木 成执位") as a day: "成日".
std::string JianchuOf(std::string_view wuhang);

}  // namespace kelvara::almanac::overview
