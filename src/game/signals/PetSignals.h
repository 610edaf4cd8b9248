#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Pet_SigGroup : SigGroup {
    Event<int32_t /*petId*/> PetActive{this};
    Event<> PetFightStateChanged{this};
    Event<int32_t /*petId*/> PetLevelUpSuccess{this};
    Event<int32_t /*petId*/> PetBreakSuccess{this};
    Event<int32_t /*petId*/, int32_t /*pos*/, int32_t /*effectId*/> PetSlotSetEffectSuccess{this};
    Event<int32_t /*petId*/, int32_t /*pos*/> PetSlotSaveEffectSuccess{this};
    Event<int32_t /*petId*/, int32_t /*pos*/> PetSlotLevelUpSuccess{this};
    Event<int32_t /*id*/> PetGachaBegin{this};
    Event<int32_t /*id*/, int32_t /*gachaGroupId*/> PetGachaRewards{this};
    /// Follows the signal of the change itself.
    Event<> UpdatePetProperty{this};
};

} // namespace TansyGame
