#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Arena_SigGroup : SigGroup {
    Signal<> ArenaBaseInfo{this};
    Signal<> ArenaSetDefend{this};
    Signal<> ArenaDefendInfo{this};
    Signal<> ArenaRankInfo{this};
    Signal<> ArenaFightPlayers{this};
    Signal<int32_t /*id*/> ArenaGetRankReward{this};
    Signal<> ArenaRecords{this};
    Signal<int32_t /*id*/> ArenaTaskChange{this};
    Signal<int32_t /*id*/> ArenaTaskGetReward{this};
};

} // namespace TansyGame
