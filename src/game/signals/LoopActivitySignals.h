#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct LoopActivity_SigGroup : SigGroup {
    Signal<> OpenActivity{this};
    Signal<> Exchange{this};
    Signal<> TaskGetAward{this};
    Signal<> ShopBuy{this};
    Signal<> GachaResult{this};
    Signal<> OpenBox{this};
    /// A panel of the activity gives way to the activity's list.
    Signal<> BackMainUI{this};
    /// A draw could not be paid for.
    Signal<> OpenLoopActivityShop{this};
};

} // namespace TansyGame
