#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct RoleTalent_SigGroup : SigGroup {
    Signal<Engine::Ref<Engine::Transform> /*item*/, const DBConfig::RoleTalent&, int32_t /*index*/> TalentTipsShow{
        this};
    Signal<> TalentRefresh{this};
    Signal<> TalentTipsClose{this};
    Signal<int32_t /*cid*/> TalentLevelUp{this};
    /// The list should scroll to this index to make room for the tips.
    Signal<int32_t /*index*/> TalentTipsOutOfBounds{this};
};

} // namespace TansyGame
