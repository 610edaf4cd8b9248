/*
 * Groups two challenge stage events without payload, each tied to its group.
 */
#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct ChallengeStage_SigGroup : SigGroup {
    Event<> RefreshChallengeInfo{this};
    Event<> ChallengeStageEnd{this};
};

} // namespace TansyGame
