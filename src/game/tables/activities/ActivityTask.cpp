/*
 * Groups the tasks by activity and then by unlock day, and hands out the days of one activity from
 * that index.
 */
#include "game/tables/activities/ActivityTask.h"

#include "game/tables/runtime/Indexes.h"
#include "kit/base/logging/LogFile.h"

namespace DBConfig {

namespace {

Dictionary<int32_t, ActivityTask::TasksByDay> GroupByActivityAndDay()
{
    Dictionary<int32_t, ActivityTask::TasksByDay> activities;
    for (const Row<ActivityTask> task : ActivityTask::All()) {
        // Tasks 1, 2 and 3 of one activity with unlock days 1, 2 and 1 give day 1 the list {1, 3}
        // and day 2 the list {2}.
        activities.GetOrAdd(task->ActivityId).GetOrAdd(task->UnlockDay).Add(task);
    }
    return activities;
}

} // namespace

const ActivityTask::TasksByDay& ActivityTask::GetTasksByActivityId(int32_t activityId)
{
    const TasksByDay& days = EntryOrEmpty(Indexed<GroupByActivityAndDay>(), activityId);
    // An activity enters the index only together with a task, so empty days mean that it has none.
    // The caller still gets a valid, empty dictionary.
    if (days.empty()) {
        OrvenKit::ULogFile::sharedInstance().LogError(kNoRowLine, activityId);
    }
    return days;
}

} // namespace DBConfig
