#include "game/features/activities/NetActivityManager.h"

#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/messages/ActivityMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/MonthlyCardSignals.h"
#include "game/signals/Sig.h"

namespace TansyGame {

using namespace OrvenKit;
using Engine::Shared;

int32_t NetActivityManager::GetMonthCardLeftTime(int32_t id) const
{
    const int32_t* end = m_MonthlyCards.Find(id);
    return end ? std::max(*end - GameTime::GetServerTime(false), 0) : 0;
}

void NetActivityManager::OnReceive_MonthlyCardInfo(const Msg::G2U_MonthlyCardInfo& msg)
{
    m_MonthlyCards.Clear();
    for (const Shared<Msg::MonthlyCardInfo>& card : msg.m_list) {
        m_MonthlyCards.Set(card->m_id, card->m_endTime);
    }
    if (NetPlayer::valid()) {
        NetPlayer::sharedInstance().playerData().CaculateMonthlyCardEffect();
    }
    Sig().MonthlyCard.MonthlyCardBuy.emit();
}

} // namespace TansyGame
