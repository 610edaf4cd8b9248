#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Tower_SigGroup : SigGroup {
    Signal<> SweepResult{this};
    Signal<> TowerStageRank{this};
};

} // namespace TansyGame
