#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct MainStage_SigGroup : SigGroup {
    Signal<> StageMainBegin{this};
    /// The server has answered the end of a battle of any kind, won or not.
    Signal<int32_t /*result*/, const OrvenKit::List<Engine::Shared<Msg::Item>>& /*rewards*/> StageMainEnd{this};
    Signal<> StageAwardChange{this};
    Signal<> RefreshPatrolReward{this};
    Signal<> SelectStage{this};
    /// A main stage was won. `StageMainEnd` follows.
    Signal<int32_t /*stageId*/> StageSuccess{this};
};

} // namespace TansyGame
