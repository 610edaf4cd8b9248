/*
 * Groups two daily stage events, each passing its message to listeners by const reference.
 */
#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct DailyStage_SigGroup : SigGroup {
    Event<const Msg::StageDailyInfo&> RefreshStageInfo{this};
    Event<const Msg::G2U_StageChallengeDayInfo&> RefreshDailyChallenge{this};
};

} // namespace TansyGame
