/*
 * Declares the medal signal, a bare prompt to refresh without any payload.
 */
#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Medal_SigGroup : SigGroup {
    Event<> MedalRefresh{this};
};

} // namespace TansyGame
