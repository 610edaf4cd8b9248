#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct WarGame_SigGroup : SigGroup {
    Event<> GetWarDayReward{this};
    Event<> WarGameRank{this};
    /// Comes before the wave is recorded.
    Event<> WarWaveSuccess{this};
    Event<const Msg::G2U_WarMainUi&> WarGameOpenUI{this};
};

} // namespace TansyGame
