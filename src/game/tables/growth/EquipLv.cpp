/*
 * Serves the level rows of a group from a cached index, and picks a single level out of that list
 * by its Lv column.
 */
#include "game/tables/growth/EquipLv.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

const List<Row<EquipLv>>& EquipLv::GetListByGroupId(int32_t group)
{
    return RowsWith<EquipLv, &EquipLv::GroupId>(group);
}

Row<EquipLv> EquipLv::GetWithGroupAndLv(int32_t group, int32_t lv)
{
    return FirstWith(GetListByGroupId(group), &EquipLv::Lv, lv);
}

} // namespace DBConfig
