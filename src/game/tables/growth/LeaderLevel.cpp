/*
 * Finds the row of a leader level through the index on the level column, not by id.
 */
#include "game/tables/growth/LeaderLevel.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

Row<LeaderLevel> LeaderLevel::GetCfgByLv(int32_t lv)
{
    const List<Row<LeaderLevel>>& rows = RowsWith<LeaderLevel, &LeaderLevel::Level>(lv);
    return rows.empty() ? nullptr : rows[0];
}

} // namespace DBConfig
