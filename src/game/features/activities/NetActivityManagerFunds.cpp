#include "game/features/activities/NetActivityManager.h"

#include "game/features/activities/ActivityRefusal.h"
#include "game/features/tasks/TaskCondChecker.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/ActivityMessages.h"
#include "game/signals/ActivitySignals.h"
#include "game/signals/Sig.h"
#include "game/tables/ActivityFundList.h"
#include "game/tools/CommonUtils.h"

namespace TansyGame {

using namespace OrvenKit;
using Engine::Shared;

namespace {

constexpr int32_t kBitsOfFund = 64;
constexpr int32_t kTipFundBought = 1010305;

} // namespace

bool NetActivityManager::CheckIsReceivedFund(int32_t cid, int32_t index) const
{
    const Shared<Msg::ActivityFundInfo>* fund = m_FundInfo.Find(cid);
    if (fund == nullptr || index < 1 || index > kBitsOfFund) {
        return false;
    }
    return ((static_cast<uint64_t>((*fund)->m_reward) >> (index - 1)) & 1U) != 0;
}

int32_t NetActivityManager::GetFundProgress(int32_t fundId) const
{
    if (const Shared<Msg::ActivityFundCondInfo>* cond = m_FundCondInfo.Find(fundId)) {
        return (*cond)->m_count;
    }
    const Row<DBConfig::ActivityFundList> step = DBConfig::ActivityFundList::Get(fundId);
    return step ? TaskCondChecker::GetTaskProgress(step->CondId) : 0;
}

void NetActivityManager::OnReceive_FundInfo(const Msg::G2U_ActivityFundInfo& msg)
{
    if (msg.m_list.Count() == 0) {
        return;
    }
    m_FundInfo.Clear();
    for (const Shared<Msg::ActivityFundInfo>& fund : msg.m_list) {
        m_FundInfo.Set(fund->m_cfgId, fund);
    }
    for (const Shared<Msg::ActivityFundCondInfo>& cond : msg.m_cond) {
        m_FundCondInfo.Set(cond->m_cfgId, cond);
    }
}

void NetActivityManager::OnReceive_ActivityFundCondInfoChange(const Msg::G2U_ActivityFundCondInfoChange& msg)
{
    if (!msg.m_value) {
        return;
    }
    if (Shared<Msg::ActivityFundCondInfo>* cond = m_FundCondInfo.Find(msg.m_value->m_cfgId)) {
        (*cond)->m_count = msg.m_value->m_count;
    } else {
        m_FundCondInfo.Add(msg.m_value->m_cfgId, msg.m_value);
    }
}

void NetActivityManager::OnReceive_FundRewardResult(const Msg::G2U_ActivityFundRewardResult& msg)
{
    if (msg.m_result != 0) {
        ShowActivityRefusal(Msg::ActivityFundRefusal::TipOf(msg.m_result), false);
        return;
    }
    const Row<DBConfig::ActivityFundList> step = DBConfig::ActivityFundList::Get(msg.m_cfgId);
    if (!step) {
        return;
    }
    if (step->Index >= 1 && step->Index <= kBitsOfFund) {
        const uint64_t bit = uint64_t{1} << (step->Index - 1);
        Shared<Msg::ActivityFundInfo>& fund = m_FundInfo.GetOrAdd(step->FundId);
        if (!fund) {
            fund = Engine::MakeShared<Msg::ActivityFundInfo>();
            fund->m_cfgId = step->FundId;
        }
        fund->m_reward = static_cast<int64_t>(static_cast<uint64_t>(fund->m_reward) | bit);
    }
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::FundGroup);
    Sig().Activity.RefreshFund.emit();
}

void NetActivityManager::OnReceive_FundBuyResult(const Msg::G2U_ActivityFundBuyResult& msg)
{
    if (msg.m_result != 0) {
        return;
    }
    Shared<Msg::ActivityFundInfo>& fund = m_FundInfo.GetOrAdd(msg.m_cfgId);
    if (!fund) {
        fund = Engine::MakeShared<Msg::ActivityFundInfo>();
        fund->m_cfgId = msg.m_cfgId;
    }
    Sig().Activity.RefreshFund.emit();
    CommonUtils::ShowTips(kTipFundBought, false);
}

} // namespace TansyGame
