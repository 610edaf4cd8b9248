// The arena's tasks: their progress as the server counts it, and their rewards.

#include "game/features/social/NetArena.h"

#include "game/messages/ArenaMessages.h"
#include "game/net/Send.h"
#include "game/signals/ArenaSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/system/Language.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

using namespace OrvenKit;
using Engine::Shared;

void NetArena::ReqArenaTaskReward(int32_t cfgId)
{
    Send<Msg::U2G_ArenaTaskReward>({.cfgId = cfgId});
}

// Gives 0 both for a task without progress and for one the server has not reported, and -1 once
// the reward has been claimed.
int32_t NetArena::GetTaskProgress(int32_t cfgId) const
{
    const Shared<Msg::ArenaTaskInfo>* task = m_taskList.Find(cfgId);
    return task != nullptr ? (*task)->m_count : 0;
}

void NetArena::OnArenaTaskInfo(const Msg::G2U_ArenaTaskInfo& msg)
{
    // The message replaces the whole list, so tasks missing from it are forgotten. If it names a
    // task twice, the first entry stays.
    m_taskList.Clear();
    for (const Shared<Msg::ArenaTaskInfo>& task : msg.m_list) {
        if (!m_taskList.ContainsKey(task->m_cfgId)) {
            m_taskList.Add(task->m_cfgId, task);
        }
    }
}

void NetArena::OnArenaTaskChange(const Msg::G2U_ArenaTaskChange& msg)
{
    if (!msg.m_task) {
        return;
    }
    // A known task is changed in place and takes over just the count. An unknown one is added as
    // it came.
    if (Shared<Msg::ArenaTaskInfo>* task = m_taskList.Find(msg.m_task->m_cfgId)) {
        (*task)->m_count = msg.m_task->m_count;
    } else {
        m_taskList.Add(msg.m_task->m_cfgId, msg.m_task);
    }
    Sig().Arena.ArenaTaskChange.Raise(msg.m_task->m_cfgId);
}

void NetArena::OnArenaTaskRewardResult(const Msg::G2U_ArenaTaskRewardResult& msg)
{
    if (msg.m_result == 0) {
        // A count of -1 marks the reward as claimed. A task not yet in the list gets an entry too,
        // or GetTaskProgress would still answer 0 for it.
        if (Shared<Msg::ArenaTaskInfo>* task = m_taskList.Find(msg.m_cfgId)) {
            (*task)->m_count = -1;
        } else {
            auto claimed = Engine::MakeShared<Msg::ArenaTaskInfo>();
            claimed->m_cfgId = msg.m_cfgId;
            claimed->m_count = -1;
            m_taskList.Add(msg.m_cfgId, claimed);
        }
        Sig().Arena.ArenaTaskGetReward.Raise(msg.m_cfgId);
        return;
    }
    // A tip of 0 means there is no text for this result; the error is logged either way.
    if (const int32_t tip = Msg::ArenaTaskRefusal::TipOf(msg.m_result); tip != 0) {
        CommonUtils::ShowTips(DBConfig::Language::GetString(tip));
    }
    ULogFile::sharedInstance().LogError("G2U_ArenaTaskRewardResult: {0}", int32_t{msg.m_result});
}

} // namespace TansyGame
