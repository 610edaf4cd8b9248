/*
 * Holds the task progress of activities and the claimed flags of their total rewards. A full info
 * message builds a record anew, a change message updates one task, and the two claim results mark
 * a task or a total reward as claimed. The queries read these records, and task progress falls
 * back to the general condition checker when no record has the task. Queries match by activity id
 * alone, while the change and claim handlers also match the type.
 */
#include "game/features/activities/NetActivityManager.h"

#include "game/features/activities/ActivityRefusal.h"
#include "game/features/tasks/TaskCondChecker.h"
#include "game/messages/ActivityMessages.h"
#include "game/net/messages/ClaimedProgress.h"
#include "game/signals/Sig.h"
#include "game/signals/TaskSignals.h"
#include "game/tables/activities/ActivityTask.h"
#include "game/tables/activities/ActivityTaskTotal.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

using namespace OrvenKit;
using Engine::Shared;

namespace {

// The total rewards come as one bit each in a value read as uint32_t; a shift by 32 or more would
// be undefined.
constexpr int32_t kBitsOfTotals = 32;

} // namespace

// The server's count wins when the task is in a record. Otherwise the value is worked out from the
// condition of the row. A claimed task gives the claim marker here and not a real count, so
// callers must handle it.
int32_t NetActivityManager::GetActivityTaskProgress(Row<DBConfig::ActivityTask> row) const
{
    for (const Shared<ActivityTaskInfos>& record : m_ActivityTaskInfos) {
        if (record->id != row->ActivityId) {
            continue;
        }
        if (const Shared<Msg::ActivityTaskInfo>* task = record->tasks.Find(row->id)) {
            return (*task)->m_count;
        }
    }
    return TaskCondChecker::GetTaskProgress(row->CondId);
}

// Adds up the Total of the claimed tasks, not their progress. With claimed tasks worth 10 and 20
// and an unclaimed one worth 5, the result is 30. A claimed task whose table row is missing adds
// nothing.
int32_t NetActivityManager::GetActivityTaskTotalProgress(int32_t activityId) const
{
    for (const Shared<ActivityTaskInfos>& record : m_ActivityTaskInfos) {
        if (record->id != activityId) {
            continue;
        }
        int32_t total = 0;
        for (const auto& [cfgId, task] : record->tasks) {
            if (task->m_count == Msg::kClaimedProgress) {
                if (const Row<DBConfig::ActivityTask> row = DBConfig::ActivityTask::Get(cfgId)) {
                    total += row->Total;
                }
            }
        }
        return total;
    }
    return 0;
}

// A reward without a flag, like an activity without a record, counts as not claimed.
bool NetActivityManager::CheckActivityTaskTotalReceive(int32_t activityId, int32_t cfgId) const
{
    for (const Shared<ActivityTaskInfos>& record : m_ActivityTaskInfos) {
        if (record->id == activityId) {
            const bool* claimed = record->taskTotalRewards.Find(cfgId);
            return claimed != nullptr && *claimed;
        }
    }
    return false;
}

ActivityTaskInfos* NetActivityManager::FindTasks(int32_t id, int32_t type)
{
    for (const Shared<ActivityTaskInfos>& record : m_ActivityTaskInfos) {
        if (record->id == id && record->type == type) {
            return record.get();
        }
    }
    return nullptr;
}

// The list shares ownership of the record, so the returned reference outlives the local pointer.
// The cfgId is not filled in here.
ActivityTaskInfos& NetActivityManager::AddTasks(int32_t id, int32_t type)
{
    auto record = Engine::MakeShared<ActivityTaskInfos>();
    record->id = id;
    record->type = type;
    m_ActivityTaskInfos.Add(record);
    return *record;
}

void NetActivityManager::OnActivityTaskInfo(const Msg::G2U_ActivityTaskInfo& msg)
{
    // The old record is dropped by id whatever its type, and the new one goes to the end of the
    // list. A raw pointer from FindTasks must therefore not be held across this message.
    for (int32_t i = 0; i < m_ActivityTaskInfos.Count(); ++i) {
        if (m_ActivityTaskInfos[i]->id == msg.m_id) {
            m_ActivityTaskInfos.RemoveAt(i);
            break;
        }
    }
    auto record = Engine::MakeShared<ActivityTaskInfos>();
    record->type = msg.m_type;
    record->id = msg.m_id;
    if (const Shared<Msg::ActivityInfo>* running = m_ActivityInfos.Find(msg.m_id)) {
        record->cfgId = (*running)->m_cfgId;
    }
    for (const Shared<Msg::ActivityTaskInfo>& task : msg.m_list) {
        // The first entry of a repeated task is kept; later ones are logged and skipped.
        if (record->tasks.ContainsKey(task->m_cfgId)) {
            ULogFile::sharedInstance().LogError(kRepeatedTaskLine, task->m_cfgId);
            continue;
        }
        record->tasks.Add(task->m_cfgId, task);
    }
    // The activity whose totals apply is found through the row of the first task. With an empty
    // list or an unknown first task no flags are set, and the total rewards read as unclaimed.
    if (msg.m_list.Count() > 0) {
        if (const Row<DBConfig::ActivityTask> first = DBConfig::ActivityTask::Get(msg.m_list[0]->m_cfgId)) {
            const auto& totals = DBConfig::ActivityTaskTotal::GetTaskTotalByActivityId(first->ActivityId);
            // Bit k belongs to the k-th row of the totals, so the table's order matters. A value
            // of 5, binary 101, marks the first and third rewards as claimed and the second as
            // open. The cast to unsigned keeps the sign bit from spreading in the shift.
            for (int32_t k = 0; k < totals.Count() && k < kBitsOfTotals; ++k) {
                record->taskTotalRewards.Set(totals[k]->id,
                                             ((static_cast<uint32_t>(msg.m_totalReward) >> k) & 1U) != 0);
            }
        }
    }
    m_ActivityTaskInfos.Add(record);
}

void NetActivityManager::OnActivityTaskInfoChange(const Msg::G2U_ActivityTaskInfoChange& msg)
{
    if (!msg.m_value) {
        return;
    }
    ActivityTaskInfos* record = FindTasks(msg.m_id, msg.m_type);
    if (record == nullptr) {
        record = &AddTasks(msg.m_id, msg.m_type);
    }
    if (Shared<Msg::ActivityTaskInfo>* task = record->tasks.Find(msg.m_value->m_cfgId)) {
        (*task)->m_count = msg.m_value->m_count;
    } else {
        // The task object of the message is stored itself, so later changes are written into it.
        record->tasks.Add(msg.m_value->m_cfgId, msg.m_value);
    }
}

void NetActivityManager::OnActivityTaskGetResult(const Msg::G2U_ActivityTaskGetResult& msg)
{
    if (msg.m_result != 0) {
        ShowActivityRefusal(Msg::ActivityTaskRefusal::TipOf(msg.m_result), false);
        return;
    }
    ActivityTaskInfos* record = FindTasks(msg.m_id, msg.m_type);
    if (record == nullptr) {
        record = &AddTasks(msg.m_id, msg.m_type);
        if (const Shared<Msg::ActivityInfo>* running = m_ActivityInfos.Find(msg.m_id)) {
            record->cfgId = (*running)->m_cfgId;
        }
    }
    Shared<Msg::ActivityTaskInfo>& task = record->tasks.GetOrAdd(msg.m_cfgId);
    // A claim can succeed for a task that no message has listed yet, in which case the key is new
    // and its pointer null.
    if (!task) {
        task = Engine::MakeShared<Msg::ActivityTaskInfo>();
        task->m_cfgId = msg.m_cfgId;
    }
    // The count is overwritten, so from here on GetActivityTaskProgress returns -1 for this task
    // and the progress before the claim is gone.
    task->m_count = -1;
    Sig().Task.GetTaskReward.Raise();
    Sig().Task.GetTaskScore.Raise();
}

void NetActivityManager::OnActivityTaskTotalGetResult(const Msg::G2U_ActivityTaskTotalGetResult& msg)
{
    if (msg.m_result != 0) {
        CommonUtils::ShowRefusal(Msg::ActivityBoxRefusal::TipOf(msg.m_result), false);
        return;
    }
    // Sets flags that the info message has laid out and adds no new ones. The signal below is
    // raised even when nothing matched.
    for (const Shared<ActivityTaskInfos>& record : m_ActivityTaskInfos) {
        if (record->id == msg.m_id && record->type == msg.m_type) {
            if (bool* claimed = record->taskTotalRewards.Find(msg.m_cfgId)) {
                *claimed = true;
            }
        }
    }
    Sig().Task.GetTaskScore.Raise();
}

} // namespace TansyGame
