#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct WarGame_SigGroup : SigGroup {
    Signal<> GetWarDayReward{this};
    Signal<> WarGameRank{this};
    /// Comes before the wave is recorded.
    Signal<> WarWaveSuccess{this};
    Signal<const Msg::G2U_WarMainUi&> WarGameOpenUI{this};
};

} // namespace TansyGame
