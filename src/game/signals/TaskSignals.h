#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Task_SigGroup : SigGroup {
    Signal<> GetTaskReward{this};
    /// The task scores are due for a refresh.
    Signal<> GetTaskScore{this};
    Signal<> GetTaskTotalReward{this};
};

} // namespace TansyGame
