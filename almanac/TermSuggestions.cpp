#include "almanac/DaySearch.h"

#include "almanac/DaySearchParts.h"
#include "calendar/CalendarNames.h"
#include "data/DayStore.h"
#include "text/Trim.h"

#include <algorithm>
#include <map>

// The activity terms the windows offer and suggest: every term of the data's lists, the ones
// closest to a word that is none of them, the activity a window's title names.

namespace kelvara::almanac {

using parts::Chars;
using parts::ForEachTerm;
using parts::kNone;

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

}  // namespace kelvara::almanac
