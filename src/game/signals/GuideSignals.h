#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Guide_SigGroup : SigGroup {
    /// The guide has reached its next step while its window is open.
    Event<> RefreshGuide{this};
};

} // namespace TansyGame
