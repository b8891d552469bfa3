#include "almanac/DaySearch.h"

#include "calendar/DateCn.h"
#include "data/DayStore.h"
#include "text/DateText.h"
#include "text/Trim.h"
#include "text/Utf8.h"

#include <algorithm>
#include <map>

namespace kelvara::almanac {

namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr std::string_view kNone = "无";

// The character that starts at pos, or an empty view at the end.
std::string_view CharAt(std::string_view s, std::size_t pos) {
    if (pos >= s.size()) {
        return {};
    }
    return s.substr(pos, text::Utf8SequenceLength(static_cast<unsigned char>(s[pos])));
}

std::vector<std::string_view> Chars(std::string_view s) {
    std::vector<std::string_view> chars;
    for (std::size_t pos = 0; pos < s.size();) {
        chars.push_back(CharAt(s, pos));
        pos += chars.back().size();
    }
    return chars;
}

// Calls f for each term of a list joined by blanks.
template <typename F>
void ForEachTerm(std::string_view list, F&& f) {
    std::size_t pos = 0;
    while (pos < list.size()) {
        while (pos < list.size() && static_cast<unsigned char>(list[pos]) <= 32) {
            ++pos;
        }
        std::size_t end = pos;
        while (end < list.size() && static_cast<unsigned char>(list[end]) > 32) {
            ++end;
        }
        if (end > pos) {
            f(list.substr(pos, end - pos));
        }
        pos = end;
    }
}

// The list with `first` moved to its front ("" when the list is empty or "无").
std::string TermFirst(std::string_view list, std::string_view first) {
    std::string front;
    std::string rest;
    ForEachTerm(list, [&](std::string_view term) {
        if (term == kNone) {
            return;
        }
        std::string& into = (front.empty() && term == first) ? front : rest;
        if (!into.empty()) {
            into += ' ';
        }
        into += term;
    });
    if (front.empty()) {
        return rest;
    }
    return rest.empty() ? front : front + ' ' + rest;
}

// The lunar date is the first word of the overview ("农历冬月廿四 星期五 …").
std::string LunarOf(std::string_view nn) {
    const std::string_view trimmed = text::TrimView(nn);
    const std::string_view first = trimmed.substr(0, trimmed.find(' '));
    if (first.rfind("农历", 0) != 0) {
        return {};
    }
    return std::string(first);
}

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// The 天神 word of the overview: "青龙黄道日" in "农历冬月初四 星期六 青龙黄道日 氐宿".
std::string TianshenOf(std::string_view nn) {
    std::string found;
    ForEachTerm(nn, [&](std::string_view word) {
        if (found.empty() && (EndsWith(word, "黄道日") || EndsWith(word, "黑道日"))) {
            found = word;
        }
    });
    return found;
}

// The 建除 value of the 五行 column ("石榴木 成执位") as a day: "成日".
std::string JianchuOf(std::string_view wuhang) {
    std::string found;
    ForEachTerm(wuhang, [&](std::string_view word) {
        constexpr std::string_view kZhiwei = "执位";
        if (found.empty() && EndsWith(word, kZhiwei) && word.size() > kZhiwei.size()) {
            found = std::string(CharAt(word, 0)) + "日";
        }
    });
    return found;
}

std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const std::string& p : parts) {
        if (!text.empty()) {
            text += separator;
        }
        text += p;
    }
    return text;
}

std::string RangeText(const DaySearchResult& r) {
    return text::FormatIsoDate(r.first) + " 至 " + text::FormatIsoDate(r.last);
}

std::string DayLine(const FoundDay& d, std::string_view label) {
    std::string line = d.date;
    for (const std::string* part :
         {&d.weekday, &d.lunar, &d.tianshen, &d.jianchu, &d.cong, &d.rest_or_work}) {
        if (!part->empty()) {
            line += ' ';
            line += *part;
        }
    }
    line += ' ';
    line += label;
    line += ':';
    line += d.list.empty() ? std::string(kNone) : d.list;
    if (!d.note.empty()) {
        line += " 【" + d.note + "】";
    }
    return line;
}

std::vector<int> AnimalsOf(const std::vector<SearchPerson>& persons) {
    std::vector<int> animals;
    for (const SearchPerson& p : persons) {
        animals.push_back(ZodiacOfBirth(p.birth).value_or(-1));
    }
    return animals;
}

std::string ShaList(const std::array<bool, 4>& excluded) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < excluded.size(); ++i) {
        if (excluded[i]) {
            names.push_back("煞" + std::string(kShaDirectionNames[i]));
        }
    }
    return Joined(names, "、");
}

bool AnyExcluded(const std::array<bool, 4>& excluded) {
    return std::find(excluded.begin(), excluded.end(), true) != excluded.end();
}

}  // namespace

bool IsActivityTerm(std::string_view term) {
    return !term.empty() && term != kNone && term != kNothingGood && term != kNothingElse;
}

std::string ActivityFromTitle(std::string_view title) {
    std::string text(title);
    constexpr std::string_view kJiri = "吉日";
    for (auto pos = text.find(kJiri); pos != std::string::npos; pos = text.find(kJiri)) {
        text.erase(pos, kJiri.size());
    }
    return text::Trim(text);
}

std::optional<int> ZodiacOfBirth(year_month_day birth) {
    if (!birth.ok()) {
        return std::nullopt;
    }
    int y = static_cast<int>(birth.year());
    if (y < kFirstBirthYear || y > kLastBirthYear) {
        return std::nullopt;
    }
    // The birth years are the calendar's, so February always has its 立春 day.
    const unsigned m = static_cast<unsigned>(birth.month());
    const int d = static_cast<int>(static_cast<unsigned>(birth.day()));
    if (m == 1 || (m == 2 && d < DateCn::JieDay(y, 2))) {
        --y;  // still the animal of the year before
    }
    return ((y - 4) % 12 + 12) % 12;
}

BirthCheck CheckBirth(year_month_day birth, year_month_day today) {
    if (sys_days(birth) >= sys_days(today)) {
        return BirthCheck::NotPast;
    }
    return ZodiacOfBirth(birth) ? BirthCheck::Ok : BirthCheck::OutsideYears;
}

std::optional<CongSha> ParseCong(std::string_view cong) {
    cong = text::TrimView(cong);
    constexpr std::string_view kCong = "冲";
    constexpr std::string_view kSha = "煞";
    if (cong.rfind(kCong, 0) != 0) {
        return std::nullopt;
    }
    const std::string_view animal = CharAt(cong, kCong.size());
    const auto a = std::find(kZodiacAnimals.begin(), kZodiacAnimals.end(), animal);
    const auto sha_pos = cong.find(kSha);
    if (animal.empty() || a == kZodiacAnimals.end() || sha_pos == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view direction = CharAt(cong, sha_pos + kSha.size());
    const auto s = std::find(kShaDirectionNames.begin(), kShaDirectionNames.end(), direction);
    if (direction.empty() || s == kShaDirectionNames.end()) {
        return std::nullopt;
    }
    return CongSha{static_cast<int>(a - kZodiacAnimals.begin()),
                   static_cast<ShaDirection>(s - kShaDirectionNames.begin())};
}

bool ListHasTerm(std::string_view list, std::string_view term) {
    term = text::TrimView(term);
    bool found = false;
    if (!term.empty()) {
        ForEachTerm(list, [&](std::string_view t) { found = found || t == term; });
    }
    return found;
}

DaySearchResult RunDaySearch(const DaySearchSpec& spec, const data::DayStore& store) {
    DaySearchResult result;
    result.clashed_by_person.assign(spec.persons.size(), 0);
    result.first = spec.first;
    result.last = spec.last;
    if (sys_days(result.first) < sys_days(calendar::kFirstDate)) {
        result.first = calendar::kFirstDate;
        result.before_start = true;
    }
    if (sys_days(result.last) > sys_days(calendar::kLastDate)) {
        result.last = calendar::kLastDate;
        result.past_end = true;
    }
    if (sys_days(result.first) > sys_days(result.last)) {
        return result;
    }

    const std::string activity = text::Trim(spec.activity);
    const std::vector<int> animals = AnimalsOf(spec.persons);
    const bool filters = !spec.avoid && (!animals.empty() || AnyExcluded(spec.excluded_sha));

    store.Range(result.first, result.last, [&](const data::DayRow& row) {
        const std::string& yi = row.yi;
        const std::string& ji = row.ji;
        const bool in_yi = ListHasTerm(yi, activity);
        const bool in_ji = ListHasTerm(ji, activity);
        result.activity_seen = result.activity_seen || in_yi || in_ji;
        const bool nothing_good = ListHasTerm(ji, kNothingGood);
        if (spec.avoid ? !(in_ji || nothing_good) : !in_yi) {
            return;
        }
        ++result.matched;
        if (!spec.avoid && (in_ji || nothing_good)) {
            ++result.contradicted;
            return;
        }

        FoundDay found;
        found.cong = text::Trim(row.cong);
        // The clashes of the day: a person whose animal it clashes with, an excluded 煞.
        // A day whose 冲煞 cannot be read is taken to clash (it may).
        const auto cs = ParseCong(found.cong);
        bool clashes = filters && !cs;
        std::vector<std::string> notes;
        for (std::size_t i = 0; cs && i < animals.size(); ++i) {
            if (animals[i] == cs->animal) {
                clashes = true;
                result.clashed_by_person[i] += filters ? 1 : 0;
                notes.push_back("冲" + spec.persons[i].name);
            }
        }
        if (const auto sha = cs ? static_cast<std::size_t>(cs->sha) : 0;
            cs && spec.excluded_sha[sha]) {
            clashes = true;
            result.clashed_by_sha[sha] += filters ? 1 : 0;
            notes.push_back("煞" + std::string(kShaDirectionNames[sha]));
        }
        if (filters && clashes) {
            ++result.clashed;
            return;
        }
        if (spec.avoid) {
            found.note = Joined(notes, " ");
        }

        found.date = text::Trim(row.date);
        const auto date = text::ParseDateText(found.date);
        if (date) {
            found.weekday = calendar::WeekdayName(*date);
            if (spec.rest_or_work) {
                found.rest_or_work = spec.rest_or_work(*date);
            }
        }
        const std::string& nn = row.overview;
        found.lunar = LunarOf(nn);
        found.tianshen = TianshenOf(nn);
        found.jianchu = JianchuOf(row.wuhang);
        found.list = TermFirst(spec.avoid ? ji : yi,
                               spec.avoid && !in_ji ? kNothingGood : std::string_view(activity));
        result.days.push_back(std::move(found));
    });
    return result;
}

std::string FiltersText(const DaySearchSpec& spec) {
    std::vector<std::string> parts;
    if (!spec.persons.empty()) {
        std::vector<std::string> who;
        std::vector<std::string> clashes;
        for (const SearchPerson& p : spec.persons) {
            const auto animal = ZodiacOfBirth(p.birth);
            const std::string name =
                animal ? std::string(kZodiacAnimals[static_cast<std::size_t>(*animal)]) : "?";
            who.push_back(p.name + "属" + name);
            if (std::find(clashes.begin(), clashes.end(), "冲" + name) == clashes.end()) {
                clashes.push_back("冲" + name);
            }
        }
        parts.push_back(Joined(who, "、") + (spec.avoid ? "，" : "，排除") + Joined(clashes, "、") +
                        (spec.avoid ? "的日子在行末注明" : "的日子"));
    }
    if (AnyExcluded(spec.excluded_sha)) {
        parts.push_back((spec.avoid ? "" : "排除") + ShaList(spec.excluded_sha) +
                        (spec.avoid ? "的日子在行末注明" : "的日子"));
    }
    return Joined(parts, "；");
}

std::string NothingFoundText(const DaySearchSpec& spec, const DaySearchResult& r,
                             bool longer_range) {
    const std::string a = text::Trim(spec.activity);
    std::string why;
    std::vector<std::string> changes;
    if (sys_days(r.first) > sys_days(r.last)) {
        return "黄历数据只有" + text::FormatIsoDate(calendar::kFirstDate) + "至" +
               text::FormatIsoDate(calendar::kLastDate) + "的日子，无法测算" +
               text::FormatIsoDate(spec.first) + "起的日子，请检查系统时间。";
    }
    if (spec.avoid) {
        why = "这段日子里没有忌" + a + "的日子，也没有诸事不宜的日子。";
    } else if (!r.activity_seen) {
        why = "这段日子里没有哪一天的宜忌提到" + a + "。";
    } else if (r.matched == 0) {
        why = "这段日子里没有宜" + a + "的日子。";
    } else if (r.contradicted == r.matched) {
        why = "这段日子里宜" + a + "的" + std::to_string(r.matched) + "天，当天又忌" + a +
              "或诸事不宜，都不可取。";
    } else {
        std::vector<std::string> by;
        for (std::size_t i = 0; i < spec.persons.size(); ++i) {
            if (r.clashed_by_person[i] > 0) {
                by.push_back("冲" + spec.persons[i].name + std::to_string(r.clashed_by_person[i]) +
                             "天");
            }
        }
        std::vector<std::string> sha;
        for (std::size_t i = 0; i < r.clashed_by_sha.size(); ++i) {
            if (r.clashed_by_sha[i] > 0) {
                by.push_back("煞" + std::string(kShaDirectionNames[i]) +
                             std::to_string(r.clashed_by_sha[i]) + "天");
                sha.push_back("煞" + std::string(kShaDirectionNames[i]));
            }
        }
        why = "这段日子里宜" + a + "的" + std::to_string(r.matched - r.contradicted) +
              "天都被冲煞条件排除了";
        why += by.empty() ? "。" : "（" + Joined(by, "、") + "）。";
        if (!sha.empty()) {
            changes.push_back("取消排除" + Joined(sha, "、"));
        }
    }
    if (longer_range && sys_days(r.last) < sys_days(calendar::kLastDate)) {
        changes.push_back("选择更长的日子范围");
    }
    if (!changes.empty()) {
        why += "可" + Joined(changes, "或") + "再试。";
    }
    return why;
}

std::string ResultText(const DaySearchSpec& spec, const DaySearchResult& r, bool longer_range) {
    const std::string a = text::Trim(spec.activity);
    const std::string label = spec.avoid ? "忌" : "宜";
    std::string text = label + a + "的日子：";
    if (sys_days(r.first) > sys_days(r.last)) {
        return text + NothingFoundText(spec, r, longer_range);
    }
    text += RangeText(r) + "，共找到 " + std::to_string(r.days.size()) + " 天";
    text += spec.avoid ? "（忌" + a + "或诸事不宜）。" : "。";
    if (const std::string filters = FiltersText(spec); !filters.empty()) {
        text += "\n" + filters + "。";
    }
    // Without days, the reason below says what was dropped.
    std::vector<std::string> dropped;
    if (r.contradicted > 0 && !r.days.empty()) {
        dropped.push_back(std::to_string(r.contradicted) + "天宜" + a + "但又忌" + a +
                          "或诸事不宜，不取");
    }
    if (r.clashed > 0 && !r.days.empty()) {
        dropped.push_back(std::to_string(r.clashed) + "天因冲煞排除");
    }
    if (!dropped.empty()) {
        text += "\n另有" + Joined(dropped, "；") + "。";
    }
    if (r.before_start) {
        text +=
            "\n黄历数据始于" + text::FormatIsoDate(calendar::kFirstDate) + "，之前的日子未能测算。";
    }
    if (r.past_end) {
        text +=
            "\n黄历数据只到" + text::FormatIsoDate(calendar::kLastDate) + "，之后的日子未能测算。";
    }
    if (r.days.empty()) {
        return text + "\n" + NothingFoundText(spec, r, longer_range);
    }
    text += '\n';  // an empty line between the heading and the days
    for (const FoundDay& d : r.days) {
        text += '\n';
        text += DayLine(d, label);
    }
    return text;
}

std::vector<std::string> ActivityTerms(const data::DayStore& store) {
    std::map<std::string, int, std::less<>> counts;
    const auto count = [&](std::string_view term) {
        if (IsActivityTerm(term)) {
            auto it = counts.find(term);
            if (it == counts.end()) {
                it = counts.emplace(std::string(term), 0).first;
            }
            ++it->second;
        }
    };
    store.Range(calendar::kFirstDate, calendar::kLastDate, [&](const data::DayRow& row) {
        ForEachTerm(row.yi, count);
        ForEachTerm(row.ji, count);
    });
    std::vector<std::pair<std::string, int>> sorted(counts.begin(), counts.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<std::string> terms;
    for (auto& [term, n] : sorted) {
        terms.push_back(std::move(term));
    }
    return terms;
}

std::vector<std::string> ClosestTerms(std::string_view word, const std::vector<std::string>& terms,
                                      std::size_t count) {
    const std::vector<std::string_view> w = Chars(text::TrimView(word));
    struct Scored {
        std::size_t shared;
        std::size_t distance;
        std::size_t rank;
    };
    std::vector<Scored> scored;
    for (std::size_t rank = 0; rank < terms.size(); ++rank) {
        const std::vector<std::string_view> t = Chars(terms[rank]);
        std::size_t shared = 0;
        for (const std::string_view c : t) {
            if (std::find(w.begin(), w.end(), c) != w.end()) {
                ++shared;
            }
        }
        // Edit distance over characters.
        std::vector<std::size_t> row(t.size() + 1);
        for (std::size_t j = 0; j <= t.size(); ++j) {
            row[j] = j;
        }
        for (std::size_t i = 1; i <= w.size(); ++i) {
            std::size_t diagonal = row[0];
            row[0] = i;
            for (std::size_t j = 1; j <= t.size(); ++j) {
                const std::size_t above = row[j];
                row[j] = std::min(
                    {row[j] + 1, row[j - 1] + 1, diagonal + (w[i - 1] == t[j - 1] ? 0 : 1)});
                diagonal = above;
            }
        }
        scored.push_back({shared, row[t.size()], rank});
    }
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
        if (a.shared != b.shared) {
            return a.shared > b.shared;
        }
        return a.distance < b.distance;
    });
    std::vector<std::string> closest;
    for (std::size_t i = 0; i < scored.size() && i < count; ++i) {
        closest.push_back(terms[scored[i].rank]);
    }
    return closest;
}

DaySearchOutcome SearchDays(const DaySearchRequest& request, const data::DayStore& store) {
    DaySearchOutcome outcome;

    const std::string range = text::Trim(request.range);
    const auto r = std::find(kSearchRangeNames.begin(), kSearchRangeNames.end(), range);
    if (r == kSearchRangeNames.end()) {
        outcome.notice = "请选择日子的范围!";
        return outcome;
    }
    const std::string choice = text::Trim(request.choice);
    if (choice != "宜" && choice != "忌") {
        outcome.notice = "请选择宜或忌!";
        return outcome;
    }

    DaySearchSpec spec;
    spec.activity = text::Trim(request.activity);
    spec.avoid = choice == "忌";
    spec.excluded_sha = request.excluded_sha;
    spec.rest_or_work = request.rest_or_work;
    std::vector<std::string> unchanged;
    for (const BirthInput& p : request.persons) {
        const std::string s =
            text::Trim(p.year) + "-" + text::Trim(p.month) + "-" + text::Trim(p.day);
        const auto birth = text::ParseDateText(s);
        if (!birth) {
            outcome.notice = p.person + "的公历生日不是有效的日期，请重新选择!";
            return outcome;
        }
        switch (CheckBirth(*birth, request.today)) {
            case BirthCheck::Ok:
                spec.persons.push_back({p.person, *birth});
                break;
            case BirthCheck::NotPast:
                unchanged.push_back(p.person);
                break;
            case BirthCheck::OutsideYears:
                outcome.notice = p.person + "的公历生日须在" + std::to_string(kFirstBirthYear) +
                                 "年至" + std::to_string(kLastBirthYear) + "年之间!";
                return outcome;
        }
    }
    if (!unchanged.empty()) {
        outcome.notice = "请选择" + Joined(unchanged, "、") + "的公历生日!";
        return outcome;
    }

    const std::size_t index = static_cast<std::size_t>(r - kSearchRangeNames.begin());
    spec.first = request.today;
    spec.last =
        year_month_day{sys_days(request.today) + std::chrono::days(kSearchRangeDays[index])};
    const bool longer_range = index + 1 < kSearchRangeNames.size();
    DaySearchResult result = RunDaySearch(spec, store);
    outcome.text = ResultText(spec, result, longer_range);
    outcome.days = std::move(result.days);
    return outcome;
}

}  // namespace kelvara::almanac
