#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

// The signals of what makes the hero stronger.

namespace TansyGame {

struct Item_SigGroup : SigGroup {
    Signal<const OrvenKit::Hashtable& /*items*/> GetItem{this};
    /// The bag has changed. The last of a reply's item signals.
    Signal<> ItemChange{this};
    Signal<> EquipUpLv{this};
    Signal<> EquipResetLv{this};
    Signal<> EquipMix{this};
    Signal<> EquipMixFailed{this};
    /// The currencies on show are due for a refresh.
    Signal<> CoinChange{this};
    Signal<> ItemUse{this};
};

struct Equip_SigGroup : SigGroup {
    Signal<int32_t /*slot*/> SelectRefineEquipSlot{this};
    Signal<int32_t /*slot*/> RefineEquipSlot{this};
};

struct RoleTalent_SigGroup : SigGroup {
    Signal<Engine::Ref<Engine::Transform> /*item*/, const DBConfig::RoleTalent&, int32_t /*index*/> TalentTipsShow{
        this};
    Signal<> TalentRefresh{this};
    Signal<> TalentTipsClose{this};
    Signal<int32_t /*cid*/> TalentLevelUp{this};
    /// The list should scroll to this index to make room for the tips.
    Signal<int32_t /*index*/> TalentTipsOutOfBounds{this};
};

struct Collection_SigGroup : SigGroup {
    Signal<> CollectionUpStar{this};
    Signal<> CollectionUpLevel{this};
    Signal<int32_t /*cfgId*/> CollectionTrammalLevelUp{this};
};

struct Partner_SigGroup : SigGroup {
    Signal<int32_t /*partnerId*/> PartnerLevelUp{this};
    Signal<int32_t /*partnerId*/> PartnerStarUp{this};
    /// Follows the signal of the change itself.
    Signal<> UpdatePartnerProperty{this};
    Signal<int32_t /*cfgId*/> PartnerTrammalLevelUp{this};
};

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

struct Medal_SigGroup : SigGroup {
    Signal<> MedalRefresh{this};
};

} // namespace TansyGame
