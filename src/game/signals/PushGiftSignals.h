#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct PushGift_SigGroup : SigGroup {
    Signal<> Push{this};
};

} // namespace TansyGame
