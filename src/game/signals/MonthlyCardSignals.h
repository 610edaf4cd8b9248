#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct MonthlyCard_SigGroup : SigGroup {
    /// The cards in force have changed.
    Event<> MonthlyCardBuy{this};
};

} // namespace TansyGame
