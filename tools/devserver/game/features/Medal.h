#pragma once

#include "devserver/game/realm/Player.h"

#include <array>
#include <cstdint>
#include <set>

namespace DevServer {

struct MedalRecord {
    int32_t level = 0;
    /// The numbers, 1 to 3, of the next level's tasks claimed.
    std::set<int32_t> claimed;
    SAVED(MedalRecord, level, claimed);
};

MedalRecord& Medal(Player& player);

/// What the medal's three tasks of the next level show: progress, or claimed.
using MedalConds = std::array<int32_t, 3>;

MedalConds MedalProgress(Player& player);

/// Tells the client of each task whose progress has moved since `before`.
void TellMedalChanges(Player& player, const MedalConds& before);

} // namespace DevServer
