#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Main_SigGroup : SigGroup {
    /// True while newly unlocked systems are being shown.
    Signal<bool /*isShow*/> ShowMask{this};
    /// The server's date has changed.
    Signal<> TheNextDay{this};
    /// Follows `TheNextDay` when the week has changed too.
    Signal<> TheNextWeek{this};
};

} // namespace TansyGame
