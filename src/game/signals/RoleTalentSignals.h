#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct RoleTalent_SigGroup : SigGroup {
    Event<Engine::Ref<Engine::Transform> /*item*/, const DBConfig::RoleTalent&, int32_t /*index*/> TalentTipsShow{this};
    Event<> TalentRefresh{this};
    Event<> TalentTipsClose{this};
    Event<int32_t /*cid*/> TalentLevelUp{this};
    /// The list should scroll to this index to make room for the tips.
    Event<int32_t /*index*/> TalentTipsOutOfBounds{this};
};

} // namespace TansyGame
