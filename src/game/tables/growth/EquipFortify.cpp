/*
 * Finds fortify rows by an id computed as slot * 100000 + level: slot 2 at level 15 is row 200015.
 */
#include "game/tables/growth/EquipFortify.h"

namespace DBConfig {

namespace {

constexpr int32_t kIdsPerSlot = 100000;

} // namespace

Row<EquipFortify> EquipFortify::GetCurCfg(int32_t slot, int32_t lv)
{
    return Get(slot * kIdsPerSlot + lv);
}

Row<EquipFortify> EquipFortify::GetNextLvCfg(int32_t slot, int32_t lv)
{
    return GetCurCfg(slot, lv + 1);
}

Row<EquipFortify> EquipFortify::GetNextStageCfg(int32_t slot, int32_t lv)
{
    const Row<EquipFortify> current = GetCurCfg(slot, lv);
    if (!current) {
        return nullptr;
    }
    Row<EquipFortify> reached;
    // The walk relies on a slot's ids being consecutive: the first missing id ends it, and the
    // last row seen is returned, or null if there was none.
    for (Row<EquipFortify> next = Get(current->id + 1); next; next = Get(next->id + 1)) {
        reached = next;
        if (reached->Stage > current->Stage) {
            break;
        }
    }
    return reached;
}

} // namespace DBConfig
