#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Main_SigGroup : SigGroup {
    /// True while newly unlocked systems are being shown.
    Event<bool /*isShow*/> ShowMask{this};
    /// The server's date has changed.
    Event<> TheNextDay{this};
    /// Follows `TheNextDay` when the week has changed too.
    Event<> TheNextWeek{this};
};

} // namespace TansyGame
