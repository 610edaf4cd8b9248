// The arena's fund: the steps held and claimed, and the counts of their conditions.

#include "game/features/social/NetArena.h"

#include "game/features/tasks/TaskCondChecker.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/ArenaMessages.h"
#include "game/net/Send.h"
#include "game/net/messages/FlagWords.h"
#include "game/signals/ActivitySignals.h"
#include "game/signals/Sig.h"
#include "game/tables/ArenaFund.h"
#include "game/tables/ArenaFundList.h"
#include "game/tools/CommonUtils.h"

namespace TansyGame {

using namespace OrvenKit;
using Engine::Shared;

void NetArena::RequestFundReward(int32_t cfgId)
{
    const Row<DBConfig::ArenaFundList> step = DBConfig::ArenaFundList::Get(cfgId);
    if (!step || !DBConfig::ArenaFund::Get(step->FundId)) {
        return;
    }
    Send<Msg::U2G_ArenaFundReward>({.cfgId = cfgId});
}

bool NetArena::CheckIsReceivedFund(int32_t cid, int32_t index) const
{
    const Shared<Msg::ArenaFundInfo>* fund = m_FundInfo.Find(cid);
    if (fund == nullptr || index < 1 || index > FlagWords::kFlagsInWord) {
        return false;
    }
    return ((static_cast<uint64_t>((*fund)->m_reward) >> (index - 1)) & 1U) != 0;
}

int32_t NetArena::GetFundProgress(int32_t fundId) const
{
    if (const Shared<Msg::ArenaFundCondInfo>* cond = m_FundCondInfo.Find(fundId)) {
        return (*cond)->m_count;
    }
    const Row<DBConfig::ArenaFundList> step = DBConfig::ArenaFundList::Get(fundId);
    return step ? TaskCondChecker::GetTaskProgress(step->CondId) : 0;
}

void NetArena::OnArenaFundInfo(const Msg::G2U_ArenaFundInfo& msg)
{
    m_FundInfo.Clear();
    m_FundCondInfo.Clear();
    for (const Shared<Msg::ArenaFundInfo>& fund : msg.m_list) {
        m_FundInfo.Set(fund->m_cfgId, fund);
    }
    for (const Shared<Msg::ArenaFundCondInfo>& cond : msg.m_cond) {
        m_FundCondInfo.Set(cond->m_cfgId, cond);
    }
}

void NetArena::OnArenaFundCondInfoChange(const Msg::G2U_ArenaFundCondInfoChange& msg)
{
    if (!msg.m_value) {
        return;
    }
    if (Shared<Msg::ArenaFundCondInfo>* cond = m_FundCondInfo.Find(msg.m_value->m_cfgId)) {
        (*cond)->m_count = msg.m_value->m_count;
    } else {
        m_FundCondInfo.Add(msg.m_value->m_cfgId, msg.m_value);
    }
}

void NetArena::OnArenaFundRewardResult(const Msg::G2U_ArenaFundRewardResult& msg)
{
    if (msg.m_result != 0) {
        if (const int32_t tip = Msg::ArenaFundRefusal::TipOf(msg.m_result); tip != 0) {
            CommonUtils::ShowTips(tip, false);
        }
        return;
    }
    const Row<DBConfig::ArenaFundList> step = DBConfig::ArenaFundList::Get(msg.m_cfgId);
    if (!step) {
        return;
    }
    if (step->Index >= 1 && step->Index <= FlagWords::kFlagsInWord) {
        const uint64_t bit = uint64_t{1} << (step->Index - 1);
        if (Shared<Msg::ArenaFundInfo>* fund = m_FundInfo.Find(step->FundId)) {
            (*fund)->m_reward = static_cast<int64_t>(static_cast<uint64_t>((*fund)->m_reward) | bit);
        } else {
            auto held = Engine::MakeShared<Msg::ArenaFundInfo>();
            held->m_cfgId = step->FundId;
            held->m_reward = static_cast<int64_t>(bit);
            m_FundInfo.Add(step->FundId, held);
        }
    }
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::FundGroup);
    Sig().Activity.RefreshFund.emit();
}

void NetArena::OnArenaFundBuyResult(const Msg::G2U_ArenaFundBuyResult& msg)
{
    // A refused purchase must not make the fund look held.
    if (msg.m_result != 0) {
        return;
    }
    if (!m_FundInfo.ContainsKey(msg.m_cfgId)) {
        auto held = Engine::MakeShared<Msg::ArenaFundInfo>();
        held->m_cfgId = msg.m_cfgId;
        m_FundInfo.Add(msg.m_cfgId, held);
    }
    Sig().Activity.RefreshFund.emit();
}

} // namespace TansyGame
