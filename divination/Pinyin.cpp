#include "divination/Pinyin.h"

#include <array>
#include <cstddef>

#include "divination/PinyinTable.h"
#include "text/Gbk.h"

namespace kelvara::divination {

namespace {

constexpr std::size_t kMaxInitials = 255;

// Row A2 from trail A1 up: the number that each circled, bracketed, dotted or Roman numeral
// stands for; "" for the other trails.
constexpr std::array<std::string_view, 0xFF - 0xA1> kNumerals = [] {
    constexpr std::string_view kNumbers[] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",
                                             "8",  "9",  "10", "11", "12", "13", "14",
                                             "15", "16", "17", "18", "19", "20"};
    std::array<std::string_view, 0xFF - 0xA1> table{};
    const auto run = [&](int first_trail, int count) {
        for (int i = 0; i < count; ++i) {
            table[static_cast<std::size_t>(first_trail - 0xA1 + i)] =
                kNumbers[static_cast<std::size_t>(i)];
        }
    };
    run(0xA1, 10);  // ⅰ..ⅹ
    run(0xB1, 20);  // ⒈..⒛
    run(0xC5, 20);  // ⑴..⒇
    run(0xD9, 10);  // ①..⑩
    run(0xE5, 10);  // ㈠..㈩
    run(0xF1, 12);  // Ⅰ..Ⅻ
    return table;
}();

// Row A6: the Greek alphabet Α..Ω (capitals from A1, small letters from C1), upper case.
constexpr std::array<std::string_view, 24> kGreek = {"A", "B", "G", "D", "E",  "Z",  "E",  "TH",
                                                     "I", "K", "L", "M", "N",  "X",  "O",  "P",
                                                     "R", "S", "T", "U", "PH", "KH", "PS", "O"};

bool IsAsciiAlnum(int c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char AsciiUpper(int c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

void AppendDoubleByte(int lead, int trail, std::string& out) {
    switch (lead) {
        case 0xA2:
            if (trail > 0xA0) {
                // Trail FF lies past the numeral row; it stands for no numeral.
                if (trail < 0xFF) {
                    out.append(kNumerals[static_cast<std::size_t>(trail - 0xA1)]);
                }
            } else {
                out.push_back('?');
            }
            return;
        case 0xA3: {
            // Full-width ASCII: kept as it is (small letters stay small).
            const int c = trail - 0x80;
            if (IsAsciiAlnum(c)) {
                out.push_back(static_cast<char>(c));
            }
            return;
        }
        case 0xA6:
            if (trail >= 0xA1 && trail <= 0xB8) {
                out.append(kGreek[static_cast<std::size_t>(trail - 0xA1)]);
            } else if (trail >= 0xC1 && trail <= 0xD8) {
                out.append(kGreek[static_cast<std::size_t>(trail - 0xC1)]);
            } else {
                out.push_back('?');
            }
            return;
        default:
            // Lead FF and trail FF lie outside the table: such a code has no reading.
            if (lead == 0xFF || trail == 0xFF) {
                out.push_back('?');
                return;
            }
            out.push_back(kPinyinInitials[static_cast<std::size_t>(lead - kPinyinFirstLead) *
                                              kPinyinRowLength +
                                          static_cast<std::size_t>(trail - kPinyinFirstTrail)]);
            return;
    }
}

}  // namespace

std::string pinyinstr(std::string_view gbk) {
    std::string out;
    out.reserve(kMaxInitials + 2);
    const std::size_t n = gbk.size();
    // The result only grows, so the walk can stop once it holds enough for the cut.
    for (std::size_t i = 0; i < n && out.size() < kMaxInitials;) {
        const int b = static_cast<unsigned char>(gbk[i]);
        const int next = i + 1 < n ? static_cast<unsigned char>(gbk[i + 1]) : 0;
        if (b < 0x81 || next < 0x40) {
            if (IsAsciiAlnum(b)) {
                out.push_back(AsciiUpper(b));
            }
            ++i;
            continue;
        }
        AppendDoubleByte(b, next, out);
        i += 2;
    }
    if (out.size() > kMaxInitials) {
        out.resize(kMaxInitials);
    }
    return out;
}

std::string digitletterstr(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= '1' && c <= '9') {
            c = static_cast<char>('A' + (c - '1'));
        } else if (c == '0') {
            c = 'J';
        }
    }
    return out;
}

std::string letterinfostr(std::string_view letter) {
    static constexpr std::string_view kLetterTexts[26] = {
        "好奇心强，专一",                                              // a
        "老实，沉默",                                                  // b
        "可爱，较明显的自恋",                                          // c
        "温柔，乖巧",                                                  // d
        "会拍马屁，攀关系",                                            // e
        "有抱负，志气高",                                              // f
        "大丈夫主义者",                                                // g
        "自立，自强，可依靠",                                          // h
        "有点懒惰",                                                    // i
        "煽情高手",                                                    // j
        "古怪，求新",                                                  // k
        "圆滑",                                                        // l
        "反复无常，喜欢模仿神秘人物举动的小孩子性格，但是常常被宠爱",  // m
        "不贪图安逸，能想到别人想不到的东西",                          // n
        "勤劳肯干，活跃",                                              // o
        "认为朋友和恋人是最重要的，是他们的特点",                      // p
        "超级赶时髦者，无敌扫旧派",                                    // q
        "固执，略有才气",                                              // r
        "心胸宽大，有深藏不露的自恋",                                  // s
        "热爱青春，喜欢活力",                                          // t
        "不耻下问",                                                    // u
        "好静，有点表里不一",                                          // v
        "比较糊涂，容易感情用事",                                      // w
        "有恒心，害怕做重复的事情，哪怕是别人重复他做过的事",          // x
        "乐天派呀！非同一般的乐天",                                    // y
        "老实，想问题容易兜圈子",                                      // z
    };
    if (letter.size() != 1 || letter[0] < 'a' || letter[0] > 'z') {
        return {};
    }
    return std::string(kLetterTexts[letter[0] - 'a']);
}

std::string wangminginfostr(std::string_view utf8_name) {
    if (utf8_name.empty()) {
        return {};
    }
    const std::string t = digitletterstr(pinyinstr(text::Utf8ToGbk(utf8_name)));
    if (t.empty()) {
        return {};
    }
    const char last = t.back();
    // Lower case: A..Z and the small letters of full-width input; "?" stays "?" and reads "".
    const char lower = last >= 'A' && last <= 'Z' ? static_cast<char>(last - 'A' + 'a') : last;
    return letterinfostr(std::string_view(&lower, 1));
}

}  // namespace kelvara::divination
