/*
 * Tracks the daily and weekly tasks by a count for each task, a claimed flag for each score box
 * and a running score for the day and the week. OnTaskInfo rebuilds all of it from a snapshot, and
 * the other handlers adjust it as progress and claims come in. A claimed task keeps no count:
 * kClaimedProgress takes its place, and its points go to the score. The signals for a new day and
 * a new week reset their own share of the state.
 */
#include "game/features/tasks/NetTask.h"

#include "game/features/tasks/TaskCondChecker.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/TaskMessages.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/net/messages/ClaimedProgress.h"
#include "game/signals/MainSignals.h"
#include "game/signals/Sig.h"
#include "game/signals/TaskSignals.h"
#include "game/tables/Cond.h"
#include "game/tables/Task.h"
#include "game/tables/TaskTotal.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

namespace {

constexpr int32_t kWeekly = 1;

// Index counts from 1 and one outside 1 to 8 reads as unset. Mask 5 is binary 101, so indexes 1
// and 3 are set and 2 is not.
bool IsBitSet(int8_t mask, int32_t index)
{
    constexpr int32_t kBitsInMask = 8;
    return index >= 1 && index <= kBitsInMask && ((static_cast<uint8_t>(mask) >> (index - 1)) & 1U) != 0;
}

} // namespace

void NetTask::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    m_Reg.Bind(this, &NetTask::OnTaskInfo, &NetTask::OnTaskInfoChange, &NetTask::OnTaskRewardResult,
               &NetTask::OnTaskTotalRewardResult);
    m_theNextDay = Sig().Main.TheNextDay.Subscribe(this, &NetTask::TheNextDay);
    m_theNextWeek = Sig().Main.TheNextWeek.Subscribe(this, &NetTask::TheNextWeek);
}

void NetTask::OnUninitialize()
{
    m_Reg.Dispose();
    m_theNextDay.Reset();
    m_theNextWeek.Reset();
    m_Net = nullptr;
}

void NetTask::Init()
{
    m_TaskInfos.Clear();
    m_DayReward.Clear();
    m_WeekReward.Clear();
    m_DayTaskScore = 0;
    m_WeekTaskScore = 0;
}

void NetTask::RequestTaskReward(int32_t id)
{
    Send<Msg::U2G_TaskReward>({.cfgId = id});
    OrvenKit::ULogFile::sharedInstance().Log("RequestTaskReward id:{0},", id);
}

void NetTask::RequestTaskTotalReward(int32_t id)
{
    Send<Msg::U2G_TaskTotalReward>({.cfgId = id});
    OrvenKit::ULogFile::sharedInstance().Log("RequestTaskTotalReward id:{0},", id);
}

int32_t NetTask::GetTaskProgress(int32_t cfgId) const
{
    const Row<DBConfig::Task> task = DBConfig::Task::Get(cfgId);
    const Row<DBConfig::Cond> cond = task ? DBConfig::Cond::Get(task->CondId) : nullptr;
    if (!cond) {
        return 0;
    }
    // A stored value wins even when it is 0 or the claimed mark; the client measures only tasks
    // that have no entry.
    if (const int32_t* count = m_TaskInfos.Find(cfgId)) {
        return *count;
    }
    return TaskCondChecker::GetTaskProgress(cond->Type, cond->Value1, cond->Value2);
}

// Adds the task's Total to the day's score for a daily task and to the week's for any other type.
// An id without a row adds nothing.
void NetTask::AddScore(int32_t taskId)
{
    if (const Row<DBConfig::Task> task = DBConfig::Task::Get(taskId)) {
        (task->Type != kDaily ? m_WeekTaskScore : m_DayTaskScore) += task->Total;
    }
}

void NetTask::OnTaskInfo(const Msg::G2U_TaskInfo& msg)
{
    // The snapshot holds every claim of the day and the week, so the scores are summed from nothing.
    m_TaskInfos.Clear();
    m_DayTaskScore = 0;
    m_WeekTaskScore = 0;
    for (const auto& info : msg.m_list) {
        m_TaskInfos.Set(info->m_cfgId, info->m_count);
        // The score is not read from the message but summed from the tasks marked as claimed: two
        // claimed daily tasks with a Total of 10 and 20 give a day score of 30.
        if (info->m_count == Msg::kClaimedProgress) {
            AddScore(info->m_cfgId);
        }
    }
    m_DayReward.Clear();
    m_WeekReward.Clear();
    // The message carries the box claims as two bit masks, so the table is walked to turn them
    // into a flag for each box id, with Type choosing the mask and Index the bit.
    for (const int32_t id : DBConfig::TaskTotal::GetKeys()) {
        const Row<DBConfig::TaskTotal> box = DBConfig::TaskTotal::Get(id);
        if (box->Type == kDaily) {
            m_DayReward.Add(id, IsBitSet(msg.m_dayReward, box->Index));
        } else {
            m_WeekReward.Add(id, IsBitSet(msg.m_weekReward, box->Index));
        }
    }
}

// Tasks that the message does not name keep their count, and the scores stay as they are; a reward
// result adds to those.
void NetTask::OnTaskInfoChange(const Msg::G2U_TaskInfoChange& msg)
{
    for (const auto& info : msg.m_list) {
        m_TaskInfos.Set(info->m_cfgId, info->m_count);
    }
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::DayTask);
}

void NetTask::OnTaskRewardResult(const Msg::G2U_TaskRewardResult& msg)
{
    if (msg.m_result != 0) {
        return;
    }
    AddScore(msg.m_cfgId);
    // The claimed mark replaces the count before the signal is raised, so listeners find the task
    // claimed and its points in the score.
    m_TaskInfos.Set(msg.m_cfgId, Msg::kClaimedProgress);
    CommonUtils::OpenIconFlyWindow();
    Sig().Task.GetTaskReward.Raise();
}

void NetTask::OnTaskTotalRewardResult(const Msg::G2U_TaskTotalRewardResult& msg)
{
    if (msg.m_result != 0) {
        return;
    }
    if (const Row<DBConfig::TaskTotal> box = DBConfig::TaskTotal::Get(msg.m_cfgId)) {
        (box->Type != kDaily ? m_WeekReward : m_DayReward).Set(msg.m_cfgId, true);
    }
    Sig().Task.GetTaskTotalReward.Raise();
}

// Counts are set to 0 rather than removed, since a removed entry would make GetTaskProgress fall
// back to the client's measure. Tasks without an entry are left without one.
void NetTask::TheNextDay()
{
    for (const int32_t id : DBConfig::Task::GetKeys()) {
        int32_t* count = m_TaskInfos.Find(id);
        if (count != nullptr && DBConfig::Task::Get(id)->Type == kDaily) {
            *count = 0;
        }
    }
    // A box without an entry reads as unclaimed, so emptying the dictionary reopens the day's
    // boxes.
    m_DayReward.Clear();
    m_DayTaskScore = 0;
    Sig().Task.GetTaskScore.Raise();
    Sig().Task.GetTaskReward.Raise();
    Sig().Task.GetTaskTotalReward.Raise();
}

void NetTask::TheNextWeek()
{
    for (const int32_t id : DBConfig::Task::GetKeys()) {
        int32_t* count = m_TaskInfos.Find(id);
        if (count != nullptr && DBConfig::Task::Get(id)->Type == kWeekly) {
            *count = 0;
        }
    }
    m_WeekReward.Clear();
    m_WeekTaskScore = 0;
}

} // namespace TansyGame
