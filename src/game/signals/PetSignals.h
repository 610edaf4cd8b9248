#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Pet_SigGroup : SigGroup {
    Signal<int32_t /*petId*/> PetActive{this};
    Signal<> PetFightStateChanged{this};
    Signal<int32_t /*petId*/> PetLevelUpSuccess{this};
    Signal<int32_t /*petId*/> PetBreakSuccess{this};
    Signal<int32_t /*petId*/, int32_t /*pos*/, int32_t /*effectId*/> PetSlotSetEffectSuccess{this};
    Signal<int32_t /*petId*/, int32_t /*pos*/> PetSlotSaveEffectSuccess{this};
    Signal<int32_t /*petId*/, int32_t /*pos*/> PetSlotLevelUpSuccess{this};
    Signal<int32_t /*id*/> PetGachaBegin{this};
    Signal<int32_t /*id*/, int32_t /*gachaGroupId*/> PetGachaRewards{this};
    /// Follows the signal of the change itself.
    Signal<> UpdatePetProperty{this};
};

} // namespace TansyGame
