#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct LoopActivity_SigGroup : SigGroup {
    Event<> OpenActivity{this};
    Event<> Exchange{this};
    Event<> TaskGetAward{this};
    Event<> ShopBuy{this};
    Event<> GachaResult{this};
    Event<> OpenBox{this};
    /// A panel of the activity gives way to the activity's list.
    Event<> BackMainUI{this};
    /// A draw could not be paid for.
    Event<> OpenLoopActivityShop{this};
};

} // namespace TansyGame
