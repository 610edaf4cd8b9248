#include "game/features/activities/NetActivityManager.h"

#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/messages/ActivityMessages.h"
#include "game/net/GameTime.h"
#include "game/net/Send.h"
#include "game/signals/ItemSignals.h"
#include "game/signals/MonthlyCardSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/MonthlyCard.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

using namespace OrvenKit;
using Engine::Shared;

namespace {

/// Why a card's purchase is refused, from -1 down: no such card, too little of its price, too many days still left.

} // namespace

void NetActivityManager::RequestMonthlyCardBuy(int32_t id)
{
    Send<Msg::U2G_MonthlyCardBuy>({.id = static_cast<int8_t>(id)});
}

int32_t NetActivityManager::GetMonthCardLeftTime(int32_t id) const
{
    const int32_t* end = m_MonthlyCards.Find(id);
    return end ? std::max(*end - GameTime::GetServerTime(false), 0) : 0;
}

void NetActivityManager::OnMonthlyCardInfo(const Msg::G2U_MonthlyCardInfo& msg)
{
    m_MonthlyCards.Clear();
    for (const Shared<Msg::MonthlyCardInfo>& card : msg.m_list) {
        m_MonthlyCards.Set(card->m_id, card->m_endTime);
    }
    if (NetPlayer::valid()) {
        NetPlayer::sharedInstance().playerData().CaculateMonthlyCardEffect();
    }
    Sig().MonthlyCard.MonthlyCardBuy.Raise();
}

// The card itself comes in the card list that the server sends before this answer.
void NetActivityManager::OnMonthlyCardBuyResult(const Msg::G2U_MonthlyCardBuyResult& msg)
{
    if (msg.m_result == 0) {
        if (DBConfig::MonthlyCard::Get(msg.m_id)) {
            Sig().MonthlyCard.MonthlyCardBuy.Raise();
            Sig().Item.CoinChange.Raise();
        }
        return;
    }
    if (const ResultTip* refusal = Msg::MonthlyCardRefusal::Find(msg.m_result)) {
        CommonUtils::ShowTips(refusal->tip);
        ULogFile::sharedInstance().Log(kCardRefusedLine, refusal->logged);
        return;
    }
    ULogFile::sharedInstance().LogError(kCardRefusedLine, int32_t{msg.m_result});
}

} // namespace TansyGame
