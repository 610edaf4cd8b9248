/*
 * Declares the tower signals, which report a sweep result and a stage ranking without carrying
 * either.
 */
#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Tower_SigGroup : SigGroup {
    Event<> SweepResult{this};
    Event<> TowerStageRank{this};
};

} // namespace TansyGame
