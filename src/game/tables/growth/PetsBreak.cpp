/*
 * Finds a pet's breakthrough rows, one by a computed id and the highest by its column.
 */
#include "game/tables/growth/PetsBreak.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

namespace {

constexpr int32_t kIdsPerPet = 100;

} // namespace

Row<PetsBreak> PetsBreak::GetByPetIdAndLv(int32_t petId, int32_t lv)
{
    // Pet 7 at level 3 is id 703, so levels must stay below 100.
    return Get(petId * kIdsPerPet + lv);
}

Row<PetsBreak> PetsBreak::GetMaxLevelCfg(int32_t petId)
{
    return Highest(RowsWith<PetsBreak, &PetsBreak::PetsId>(petId), &PetsBreak::Brek);
}

} // namespace DBConfig
