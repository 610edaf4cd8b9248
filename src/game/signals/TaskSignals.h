#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Task_SigGroup : SigGroup {
    Event<> GetTaskReward{this};
    /// The task scores are due for a refresh.
    Event<> GetTaskScore{this};
    Event<> GetTaskTotalReward{this};
};

} // namespace TansyGame
