/*
 * Answers a group's rows through an index keyed on Groupid and ordered by Sort.
 */
#include "game/tables/system/Show.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

const List<Row<Show>>& Show::GetListWithGroup(int32_t group)
{
    return RowsWith<Show, &Show::Groupid, &Show::Sort>(group);
}

} // namespace DBConfig
