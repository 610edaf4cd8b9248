/*
 * Decides whether a piece can pay for this recipe, by the rule that CostType selects.
 */
#include "game/tables/growth/EquipMix.h"

#include "game/tables/Equip.h"
#include "game/tables/Item.h"

namespace DBConfig {

bool EquipMix::IsMaterial(int32_t cfgId) const
{
    if (!Get(cfgId)) {
        return false;
    }
    switch (CostType) {
    case kBySelf:
        return cfgId == id;
    case kByItem:
        return cfgId == CostPara1;
    case kByQualityAndRank: {
        // The slot is in the equipment row, quality and rank in the item row of the same id, so a
        // piece that lacks either row does not match.
        const Row<Equip> equip = Equip::Get(cfgId);
        const Row<Item> item = Item::Get(cfgId);
        return equip && item && equip->Slot == CostPara2 && item->Quality == CostPara1 && item->Rank == CostPara3;
    }
    default:
        return false;
    }
}

} // namespace DBConfig
