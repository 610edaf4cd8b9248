#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Master_SigGroup : SigGroup {
    Signal<> MasterLevelUp{this};
    Signal<int32_t /*masterId*/> MasterUnlock{this};
    Signal<int32_t /*masterId*/, int32_t /*skillPos*/> MasterSkillLevelUp{this};
    Signal<int32_t /*masterId*/> MasterSkillReset{this};
    Signal<int32_t /*masterId*/> FightMasterSet{this};
    /// Follows the signal of the change itself.
    Signal<> UpdateMasterProperty{this};
    Signal<int32_t /*cfgId*/> MasterTrammalLevelUp{this};
};

} // namespace TansyGame
