#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Activity_SigGroup : SigGroup {
    Signal<> ActivityShopGoodsBuyResult{this};
    Signal<> ActivitySignInResult{this};
    Signal<> RefreshFund{this};
    Signal<> WatchTVSuccess{this};
    Signal<> FireExpantionChange{this};
};

} // namespace TansyGame
