/*
 * Holds a single refresh event that carries no data.
 */
#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct GoldTree_SigGroup : SigGroup {
    Event<> RefreshGoldTree{this};
};

} // namespace TansyGame
