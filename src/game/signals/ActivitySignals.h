/*
 * Declares activity events that carry no payload, each built with a pointer to the group that
 * holds it.
 */
#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Activity_SigGroup : SigGroup {
    Event<> ActivityShopGoodsBuyResult{this};
    Event<> ActivitySignInResult{this};
    Event<> RefreshFund{this};
    Event<> WatchTVSuccess{this};
    Event<> FireExpantionChange{this};
};

} // namespace TansyGame
