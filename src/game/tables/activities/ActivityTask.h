#pragma once

#include "game/tables/columns/ActivityTaskColumns.h"
#include "kit/base/collections/Dictionary.h"

#include <string_view>

namespace DBConfig {

class ActivityTask final : public ActivityTaskColumns {
public:
    /// The tasks of each day by ascending id, and the days in the order of their lowest task.
    using TasksByDay = OrvenKit::Dictionary<int32_t, List<Row<ActivityTask>>>;

    /// The error of an activity without tasks, with its id.
    static constexpr std::string_view kNoRowLine = "没找到ActivityTask配置！活动id：{0}";

    /// An activity without tasks is logged.
    static const TasksByDay& GetTasksByActivityId(int32_t activityId);
};

} // namespace DBConfig
