#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Effect_SigGroup : SigGroup {
    /// A box has finished its opening animation.
    Event<> EffectShowEnd{this};
};

} // namespace TansyGame
