#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Master_SigGroup : SigGroup {
    Event<> MasterLevelUp{this};
    Event<int32_t /*masterId*/> MasterUnlock{this};
    Event<int32_t /*masterId*/, int32_t /*skillPos*/> MasterSkillLevelUp{this};
    Event<int32_t /*masterId*/> MasterSkillReset{this};
    Event<int32_t /*masterId*/> FightMasterSet{this};
    /// Follows the signal of the change itself.
    Event<> UpdateMasterProperty{this};
    Event<int32_t /*cfgId*/> MasterTrammalLevelUp{this};
};

} // namespace TansyGame
