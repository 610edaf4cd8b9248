/*
 * Finds the robots of a group through the shared RowsWith lookup on GroupId.
 */
#include "game/tables/social/ArenaRobot.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

const List<Row<ArenaRobot>>& ArenaRobot::GetListWithGroup(int32_t group)
{
    return RowsWith<ArenaRobot, &ArenaRobot::GroupId>(group);
}

} // namespace DBConfig
