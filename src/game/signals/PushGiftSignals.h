/*
 * Declares the push gift signal, which tells handlers that it happened but carries no gift.
 */
#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct PushGift_SigGroup : SigGroup {
    Event<> Push{this};
};

} // namespace TansyGame
