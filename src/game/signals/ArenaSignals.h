/*
 * Groups the arena's events, each built with a pointer to the group; three carry an id, and the
 * others only tell that something happened.
 */
#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Arena_SigGroup : SigGroup {
    Event<> ArenaBaseInfo{this};
    Event<> ArenaSetDefend{this};
    Event<> ArenaDefendInfo{this};
    Event<> ArenaRankInfo{this};
    Event<> ArenaFightPlayers{this};
    Event<int32_t /*id*/> ArenaGetRankReward{this};
    Event<> ArenaRecords{this};
    Event<int32_t /*id*/> ArenaTaskChange{this};
    Event<int32_t /*id*/> ArenaTaskGetReward{this};
};

} // namespace TansyGame
