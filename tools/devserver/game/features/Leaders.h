#pragma once

#include "devserver/game/realm/Saved.h"

#include <cstdint>
#include <map>
#include <set>

namespace DevServer {

/// What a player has of the leaders.
struct Leaders {
    /// Shared by every leader.
    int32_t level = 1;
    /// 0 fights with the default leader.
    int32_t fighting = 0;
    /// Leaders obtained; those owned from the start are everybody's.
    std::set<int32_t> obtained;
    /// Learned slots by leader, slot to level.
    std::map<int32_t, std::map<int32_t, int32_t>> skills;
    /// The bonds activated, by their rows.
    std::set<int32_t> trammels;
    /// How often each evolution row was fed.
    std::map<int32_t, int32_t> evolutions;
    SAVED(Leaders, level, fighting, obtained, skills, trammels, evolutions);
};

} // namespace DevServer
