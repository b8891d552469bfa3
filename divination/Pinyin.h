#pragma once
// The initials converter and the net-name reading.
#include <string>
#include <string_view>

namespace kelvara::divination {

// Upper-case initials of a GBK text (bytes), at most 255 characters; "?" for a character
// without a reading.
std::string pinyinstr(std::string_view gbk);

// "1".."9","0" -> "A".."I","J"; other characters unchanged.
std::string digitletterstr(std::string_view text);

// The letter table's text for a lower-case letter a..z; "" otherwise.
std::string letterinfostr(std::string_view letter);

// Reading of a net name given as UTF-8 (converted to GBK with iconv; a character GBK cannot
// encode counts as a character without a reading).
std::string wangminginfostr(std::string_view utf8_name);

}  // namespace kelvara::divination
