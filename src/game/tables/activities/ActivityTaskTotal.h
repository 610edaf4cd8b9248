#pragma once

#include "game/tables/columns/ActivityTaskTotalColumns.h"

namespace DBConfig {

class ActivityTaskTotal final : public ActivityTaskTotalColumns {
public:
    /// An activity's boxes by `Index`. A box's place in the list is the bit of its claimed flag.
    static const List<Row<ActivityTaskTotal>>& GetTaskTotalByActivityId(int32_t activityId);
};

} // namespace DBConfig
