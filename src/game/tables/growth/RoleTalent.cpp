/*
 * Hands out a group's talents straight from the index on the group column.
 */
#include "game/tables/growth/RoleTalent.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

const List<Row<RoleTalent>>& RoleTalent::GetListByGroup(int32_t group)
{
    return RowsWith<RoleTalent, &RoleTalent::Group>(group);
}

} // namespace DBConfig
