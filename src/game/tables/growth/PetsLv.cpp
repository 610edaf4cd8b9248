/*
 * Finds a group's level rows, one by a computed id and the highest by its column.
 */
#include "game/tables/growth/PetsLv.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

Row<PetsLv> PetsLv::GetByGroupIdAndLv(int32_t group, int32_t lv)
{
    // Group 4 at level 25 is id 4025.
    return Get(group * kIdsPerGroup + lv);
}

Row<PetsLv> PetsLv::GetMaxLevelCfg(int32_t group)
{
    return Highest(RowsWith<PetsLv, &PetsLv::GroupId>(group), &PetsLv::Lv);
}

} // namespace DBConfig
