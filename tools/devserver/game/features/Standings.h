#pragma once

#include "devserver/game/realm/Saved.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace DevServer {

/// The scores of a ranking that starts again each period (a day, a week), and those of the period just before, whose
/// places are paid in the next one. Keys are accounts or guilds.
template <class Key, class Score>
struct Standings {
    int32_t period = -1;
    std::map<Key, Score> scores;
    /// The period just before `period`, or -1 when it had no scores.
    int32_t lastPeriod = -1;
    std::map<Key, Score> lastScores;
    SAVED(Standings, period, scores, lastPeriod, lastScores);

    /// Moves on to the period `now`. The scores become the last period's when `now` follows theirs; with a period or
    /// more between, nobody is paid for them.
    void Reach(int32_t now)
    {
        if (period == now) {
            return;
        }
        const bool follows = period == now - 1;
        lastPeriod = follows ? period : -1;
        lastScores = follows ? std::move(scores) : std::map<Key, Score>{};
        scores.clear();
        period = now;
    }

    /// The key's place, from 1, in the scores of the period `of`, the running one or the last; 0 without a score
    /// there. `better` orders two scores strictly; equal ones go by their keys.
    template <class Better>
    int32_t PlaceOf(const Key& key, int32_t of, Better better) const
    {
        const std::map<Key, Score>* ranked = of == period ? &scores : of == lastPeriod ? &lastScores : nullptr;
        if (ranked == nullptr || !ranked->contains(key)) {
            return 0;
        }
        const auto ordered = Ordered(*ranked, better);
        const auto own = std::ranges::find(ordered, key, &std::pair<Key, Score>::first);
        return static_cast<int32_t>(own - ordered.begin()) + 1;
    }

    /// Best first; equal scores go by their keys.
    template <class Better>
    static std::vector<std::pair<Key, Score>> Ordered(const std::map<Key, Score>& ranked, Better better)
    {
        std::vector<std::pair<Key, Score>> ordered(ranked.begin(), ranked.end());
        std::ranges::stable_sort(ordered, better, &std::pair<Key, Score>::second);
        return ordered;
    }
};

} // namespace DevServer
