/*
 * Finds the support rows of a group through the shared RowsWith lookup on GroupId.
 */
#include "game/tables/social/ArenaSupport.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

const List<Row<ArenaSupport>>& ArenaSupport::GetWithGroup(int32_t group)
{
    return RowsWith<ArenaSupport, &ArenaSupport::GroupId>(group);
}

} // namespace DBConfig
