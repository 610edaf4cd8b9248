/*
 * Declares the main task signal, which says that something changed but not what.
 */
#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct MainTask_SigGroup : SigGroup {
    Event<> MainTaskChange{this};
};

} // namespace TansyGame
