#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct MainStage_SigGroup : SigGroup {
    Event<> StageMainBegin{this};
    /// The server has answered the end of a battle of any kind, won or not.
    Event<int32_t /*result*/, const OrvenKit::List<Engine::Shared<Msg::Item>>& /*rewards*/> StageMainEnd{this};
    Event<> StageAwardChange{this};
    Event<> RefreshPatrolReward{this};
    Event<> SelectStage{this};
    /// A main stage was won. `StageMainEnd` follows.
    Event<int32_t /*stageId*/> StageSuccess{this};
};

} // namespace TansyGame
