/*
 * Holds the current main task as the server's own message object and moves it along as results
 * arrive. A snapshot replaces the object, a change writes its progress, and a granted reward steps
 * it to the next task without waiting for a new snapshot. Listeners hear of the last two through
 * MainTaskChange.
 */
#include "game/features/tasks/NetMainTask.h"

#include "game/features/tasks/TaskCondChecker.h"
#include "game/messages/TaskMessages.h"
#include "game/net/GameTime.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/signals/MainTaskSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Cond.h"
#include "game/tables/Maintask.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

void NetMainTask::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    m_Reg.Bind(this, &NetMainTask::OnMainTaskInfo, &NetMainTask::OnMainTaskInfoChange,
               &NetMainTask::OnMainTaskRewardResult);
}

void NetMainTask::OnUninitialize()
{
    m_Reg.Dispose();
    m_Net = nullptr;
}

void NetMainTask::RequestMainTaskReward()
{
    OrvenKit::ULogFile::sharedInstance().Log("Send RequestMainTaskReward");
    Send<Msg::U2G_MainTaskReward>({});
}

// Creates the record on first use, so that a change or a reward result has somewhere to write
// before any snapshot. Do not keep the reference across OnMainTaskInfo, which puts another object
// in its place.
Msg::G2U_MainTaskInfo& NetMainTask::mainTaskInfo()
{
    if (!m_MainTaskInfo) {
        m_MainTaskInfo = Engine::MakeShared<Msg::G2U_MainTaskInfo>();
    }
    return *m_MainTaskInfo;
}

int32_t NetMainTask::GetMainTaskProgress() const
{
    if (!m_MainTaskInfo) {
        return 0;
    }
    // A progress of 0 counts as not reported, so the client's measure is used, as happens right
    // after a reward is granted.
    if (m_MainTaskInfo->m_mainTaskProcess > 0) {
        return m_MainTaskInfo->m_mainTaskProcess;
    }
    const Row<DBConfig::Maintask> task = DBConfig::Maintask::Get(m_MainTaskInfo->m_mainTaskId);
    const Row<DBConfig::Cond> cond = task ? DBConfig::Cond::Get(task->CondId) : nullptr;
    if (!cond) {
        return 0;
    }
    return TaskCondChecker::GetTaskProgress(cond->Type, cond->Value1, cond->Value2);
}

void NetMainTask::OnMainTaskInfo(const Engine::Shared<Msg::G2U_MainTaskInfo>& msg)
{
    // The message is kept, not copied; later handlers write into this same object.
    m_MainTaskInfo = msg;
    OrvenKit::ULogFile::sharedInstance().Log("G2U_MainTaskInfo m_mainTaskBeginTime:{0},m_mainTaskId:{1},"
                                             "m_mainTaskProcess:{2}",
                                             msg->m_mainTaskBeginTime, int32_t{msg->m_mainTaskId},
                                             msg->m_mainTaskProcess);
}

void NetMainTask::OnMainTaskInfoChange(const Msg::G2U_MainTaskInfoChange& msg)
{
    mainTaskInfo().m_mainTaskProcess = msg.m_count;
    Sig().MainTask.MainTaskChange.Raise();
}

void NetMainTask::OnMainTaskRewardResult(const Msg::G2U_MainTaskRewardResult& msg)
{
    if (msg.m_result == 0) {
        Msg::G2U_MainTaskInfo& info = mainTaskInfo();
        // The next task is taken to be the next id: after task 12 comes 13, with its progress at
        // 0. All three fields are set before the signal, so listeners never see the new id with
        // the old progress.
        ++info.m_mainTaskId;
        info.m_mainTaskBeginTime = GameTime::GetServerTime(false);
        info.m_mainTaskProcess = 0;
        Sig().MainTask.MainTaskChange.Raise();
    } else if (const int32_t tip = Msg::MainTaskRefusal::TipOf(msg.m_result); tip != 0) {
        CommonUtils::ShowTips(tip, false);
    }
    OrvenKit::ULogFile::sharedInstance().Log("OnMainTaskRewardResult result:{0}", int32_t{msg.m_result});
}

} // namespace TansyGame
