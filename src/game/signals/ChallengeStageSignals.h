#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct ChallengeStage_SigGroup : SigGroup {
    Signal<> RefreshChallengeInfo{this};
    Signal<> ChallengeStageEnd{this};
};

} // namespace TansyGame
