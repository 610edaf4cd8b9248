/*
 * Keeps the medal's level and the progress of its three conditions in step with the server, and
 * answers the windows from that state. The requests only send: level and progress change when an
 * answer reaches one of the handlers bound in `OnInitialize`. A progress of 0 means that the
 * server sent none, and `GetProgress` then measures on the client. Handlers store first and raise
 * signals or red point checks afterwards, so that listeners read the new values.
 */
#include "game/features/growth/NetMedal.h"

#include "game/features/tasks/TaskCondChecker.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/MedalMessages.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/net/messages/ClaimedProgress.h"
#include "game/signals/MedalSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Medal.h"
#include "game/tools/CommonUtils.h"

namespace TansyGame {

NetMedal::NetMedal() = default;
NetMedal::~NetMedal() = default;

void NetMedal::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    m_Reg.Bind(this, &NetMedal::OnMedalInfo, &NetMedal::OnMedalCond1Change, &NetMedal::OnMedalCond2Change,
               &NetMedal::OnMedalCond3Change, &NetMedal::OnMedalCondRewardResult, &NetMedal::OnMedalUpLvResult);
}

// The handlers are bound to this object, so their registrations go before the object does.
void NetMedal::OnUninitialize()
{
    m_Reg.Dispose();
    m_Net = nullptr;
}

void NetMedal::Init()
{
    m_MedalInfo = nullptr;
    for (int32_t& progress : m_TaskCondProgress) {
        progress = 0;
    }
}

void NetMedal::RequestMedalCondReward(int32_t type)
{
    Send<Msg::U2G_MedalCondReward>({.type = type});
}

void NetMedal::RequestMedalUpLv()
{
    Send<Msg::U2G_MedalUpLv>({});
}

// Takes the table's last row as the highest level, so the rows must ascend. With ten levels, level
// 4 gives (4, 5) and level 10 gives (10, 10); an empty table gives a next of 0.
std::pair<int32_t, int32_t> NetMedal::GetLevel() const
{
    const int32_t current = m_MedalInfo ? m_MedalInfo->m_level : 0;
    const auto rows = DBConfig::Medal::All();
    const int32_t highest = rows.Count() > 0 ? rows.Back()->Level : 0;
    return {current, std::min(current + 1, highest)};
}

int32_t NetMedal::GetProgress(int32_t index) const
{
    if (index >= 0 && index < kConditions && m_TaskCondProgress[index] != 0) {
        return m_TaskCondProgress[index];
    }
    // The client measures the conditions of the next level's row, not the current one's.
    const Row<DBConfig::Medal> next = DBConfig::Medal::Get(GetLevel().second);
    if (!next || index < 0 || index >= kConditions) {
        return 0;
    }
    const int32_t condId = index == 0 ? next->Cond1Id : index == 1 ? next->Cond2Id : next->Cond3Id;
    return TaskCondChecker::GetTaskProgress(condId);
}

void NetMedal::OnMedalInfo(const Engine::Shared<Msg::G2U_MedalInfo>& msg)
{
    // The message itself becomes the record, and a later upgrade writes its new level into this
    // same object.
    m_MedalInfo = msg;
    m_TaskCondProgress[0] = msg->m_cond1;
    m_TaskCondProgress[1] = msg->m_cond2;
    m_TaskCondProgress[2] = msg->m_cond3;
}

void NetMedal::OnMedalCond1Change(const Msg::G2U_MedalCond1Change& msg)
{
    m_TaskCondProgress[0] = msg.m_cond;
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::MedalTaskReward);
}

void NetMedal::OnMedalCond2Change(const Msg::G2U_MedalCond2Change& msg)
{
    m_TaskCondProgress[1] = msg.m_cond;
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::MedalTaskReward);
}

void NetMedal::OnMedalCond3Change(const Msg::G2U_MedalCond3Change& msg)
{
    m_TaskCondProgress[2] = msg.m_cond;
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::MedalTaskReward);
}

void NetMedal::OnMedalCondRewardResult(const Msg::G2U_MedalCondRewardResult& msg)
{
    if (msg.m_result != 0) {
        return;
    }
    // Types count from 1 and the list from 0: type 3 marks index 2. The range check keeps another
    // type from writing outside the list.
    if (msg.m_type >= 1 && msg.m_type <= kConditions) {
        m_TaskCondProgress[msg.m_type - 1] = Msg::kClaimedProgress;
    }
    Sig().Medal.MedalRefresh.Raise();
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::MedalUpLevel);
}

void NetMedal::OnMedalUpLvResult(const Msg::G2U_MedalUpLvResult& msg)
{
    if (msg.m_result == 0) {
        // The new level is worked out here from the old one, so this must come before the record
        // changes. Without a record the level counts as 0, and a first upgrade gives 1.
        const int32_t next = GetLevel().second;
        if (!m_MedalInfo) {
            m_MedalInfo = Engine::MakeShared<Msg::G2U_MedalInfo>();
        }
        m_MedalInfo->m_level = static_cast<int8_t>(next);
        // The old progress belonged to the level just reached. At 0, `GetProgress` measures the
        // new conditions until the server reports them.
        for (int32_t& progress : m_TaskCondProgress) {
            progress = 0;
        }
        Sig().Medal.MedalRefresh.Raise();
        RedPointSystem::sharedInstance().TriggerCondCheck(CondType::MedalUpLevel);
        return;
    }
    if (const int32_t tip = Msg::MedalUpgradeRefusal::TipOf(msg.m_result); tip != 0) {
        CommonUtils::ShowTips(tip, false);
    }
}

} // namespace TansyGame
