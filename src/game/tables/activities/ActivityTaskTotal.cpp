/*
 * Looks up an activity's rows sorted by `Index`, an order that must stay stable because claimed
 * flags are matched by position.
 */
#include "game/tables/activities/ActivityTaskTotal.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

const List<Row<ActivityTaskTotal>>& ActivityTaskTotal::GetTaskTotalByActivityId(int32_t activityId)
{
    return RowsWith<ActivityTaskTotal, &ActivityTaskTotal::ActivityId, &ActivityTaskTotal::Index>(activityId);
}

} // namespace DBConfig
