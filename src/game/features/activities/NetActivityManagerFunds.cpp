/*
 * Passes the server's fund messages to m_funds, which holds the claimed steps and the progress,
 * and answers queries from it. After a successful claim or purchase the state is changed first and
 * RefreshFund raised after, so listeners read the new state.
 */
#include "game/features/activities/NetActivityManager.h"

#include "game/features/activities/ActivityRefusal.h"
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

constexpr int32_t kTipFundBought = 1010305;

} // namespace

bool NetActivityManager::CheckIsReceivedFund(int32_t cid, int32_t index) const
{
    // The cid is the FundId of the step's track and the index its place there, as
    // CheckFundIsFinish passes them.
    return m_funds.IsClaimed(cid, index);
}

int32_t NetActivityManager::GetFundProgress(int32_t fundId) const
{
    return m_funds.Progress(fundId);
}

void NetActivityManager::OnActivityFundInfo(const Msg::G2U_ActivityFundInfo& msg)
{
    // An empty list leaves the funds already held, and their progress, untouched.
    if (msg.m_list.Count() == 0) {
        return;
    }
    m_funds.Hold(msg.m_list);
    m_funds.Count(msg.m_cond);
}

void NetActivityManager::OnActivityFundCondInfoChange(const Msg::G2U_ActivityFundCondInfoChange& msg)
{
    m_funds.Recount(msg.m_value);
}

void NetActivityManager::OnActivityFundRewardResult(const Msg::G2U_ActivityFundRewardResult& msg)
{
    if (msg.m_result != 0) {
        ShowActivityRefusal(Msg::ActivityFundRefusal::TipOf(msg.m_result), false);
        return;
    }
    // When the claim is not taken, neither the red points nor the listeners are woken.
    if (!m_funds.Claim(msg.m_cfgId)) {
        return;
    }
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::FundGroup);
    Sig().Activity.RefreshFund.Raise();
}

void NetActivityManager::OnActivityFundBuyResult(const Msg::G2U_ActivityFundBuyResult& msg)
{
    // A refused purchase ends here without a tip.
    if (msg.m_result != 0) {
        return;
    }
    m_funds.Buy(msg.m_cfgId);
    Sig().Activity.RefreshFund.Raise();
    CommonUtils::ShowTips(kTipFundBought, false);
}

} // namespace TansyGame
