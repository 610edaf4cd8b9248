// The arena's fund: the steps held and claimed, and the counts of their conditions.

#include "game/features/social/NetArena.h"

#include "game/guides/RedPointSystem.h"
#include "game/messages/ArenaMessages.h"
#include "game/net/Send.h"
#include "game/signals/ActivitySignals.h"
#include "game/signals/Sig.h"
#include "game/tables/ArenaFund.h"
#include "game/tables/ArenaFundList.h"
#include "game/tools/CommonUtils.h"

namespace TansyGame {

using namespace OrvenKit;
using Engine::Shared;

// Sends only for a step that is in the tables and whose fund is there too; otherwise it returns
// silently.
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
    return m_funds.IsClaimed(cid, index);
}

int32_t NetArena::GetFundProgress(int32_t fundId) const
{
    return m_funds.Progress(fundId);
}

void NetArena::OnArenaFundInfo(const Msg::G2U_ArenaFundInfo& msg)
{
    // The message replaces the whole state. Without clearing first, steps absent from the new list
    // could linger from an earlier one.
    m_funds.Clear();
    m_funds.Hold(msg.m_list);
    m_funds.Count(msg.m_cond);
}

void NetArena::OnArenaFundCondInfoChange(const Msg::G2U_ArenaFundCondInfoChange& msg)
{
    // Passes on a changed count alone, with no clearing, unlike the full message above.
    m_funds.Recount(msg.m_value);
}

void NetArena::OnArenaFundRewardResult(const Msg::G2U_ArenaFundRewardResult& msg)
{
    if (msg.m_result != 0) {
        // A tip of 0 means that this result has no text, so the refusal passes without a message.
        if (const int32_t tip = Msg::ArenaFundRefusal::TipOf(msg.m_result); tip != 0) {
            CommonUtils::ShowTips(tip, false);
        }
        return;
    }
    // When the claim isn't taken, neither the red point nor the windows are told, since there is
    // nothing new to show.
    if (!m_funds.Claim(msg.m_cfgId)) {
        return;
    }
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::FundGroup);
    Sig().Activity.RefreshFund.Raise();
}

void NetArena::OnArenaFundBuyResult(const Msg::G2U_ArenaFundBuyResult& msg)
{
    // A refused purchase must not make the fund look held.
    if (msg.m_result != 0) {
        return;
    }
    // Recorded before the signal, so that listeners reading the fund find the purchase already
    // there.
    m_funds.Buy(msg.m_cfgId);
    Sig().Activity.RefreshFund.Raise();
}

} // namespace TansyGame
