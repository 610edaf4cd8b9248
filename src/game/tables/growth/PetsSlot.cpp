/*
 * Finds a pet's slot by its position, and the row of a slot's level in a second table.
 */
#include "game/tables/growth/PetsSlot.h"

#include "game/tables/PetsSlotLv.h"
#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

namespace {

constexpr int32_t kLevelIdsPerSlot = 100;

} // namespace

Row<PetsSlot> PetsSlot::GetBySlotPos(int32_t petId, int32_t pos)
{
    return FirstWith(RowsWith<PetsSlot, &PetsSlot::PetsId>(petId), &PetsSlot::Order, pos);
}

Row<PetsSlotLv> PetsSlot::GetLevelCfg(int32_t slotId, int32_t level)
{
    // Slot 12 at level 5 is id 1205; level 100 would give 1300, which belongs to slot 13.
    return PetsSlotLv::Get(slotId * kLevelIdsPerSlot + level);
}

} // namespace DBConfig
