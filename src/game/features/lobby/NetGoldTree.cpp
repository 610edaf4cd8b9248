/*
 * Keeps the day's shake count in one shared record, which the server's info message replaces
 * whole, accepted shakes raise, and a new day or login sets to zero. A request only names the next
 * shake; the count moves when the answer comes.
 */
#include "game/features/lobby/NetGoldTree.h"

#include "game/messages/GoldTreeMessages.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/signals/GoldTreeSignals.h"
#include "game/signals/MainSignals.h"
#include "game/signals/Sig.h"

namespace TansyGame {

void NetGoldTree::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    m_Reg.Bind(this, &NetGoldTree::OnGoldInfo, &NetGoldTree::OnGoldShakeResult);
    m_theNextDay = Sig().Main.TheNextDay.Subscribe(this, &NetGoldTree::TheNextDay);
}

void NetGoldTree::OnUninitialize()
{
    m_Reg.Dispose();
    m_theNextDay.Reset();
    m_Net = nullptr;
}

void NetGoldTree::Init()
{
    TheNextDay();
}

void NetGoldTree::TheNextDay()
{
    if (m_GoldInfo) {
        m_GoldInfo->m_count = 0;
    }
}

Msg::G2U_GoldInfo& NetGoldTree::goldTreeInfo()
{
    if (!m_GoldInfo) {
        m_GoldInfo = Engine::MakeShared<Msg::G2U_GoldInfo>();
    }
    return *m_GoldInfo;
}

void NetGoldTree::RequestGoldShake()
{
    // With 2 shakes counted this asks for the 3rd, and a repeat before the answer asks for the 3rd
    // again.
    Send<Msg::U2G_GoldShake>({.count = goldTreeInfo().m_count + 1});
}

void NetGoldTree::OnGoldInfo(const Engine::Shared<Msg::G2U_GoldInfo>& msg)
{
    m_GoldInfo = msg;
}

void NetGoldTree::OnGoldShakeResult(const Msg::G2U_GoldShakeResult& msg)
{
    // A refused shake is not one of today's.
    if (msg.m_result == 0) {
        ++goldTreeInfo().m_count;
    }
    // Raised after a refusal as well.
    Sig().GoldTree.RefreshGoldTree.Raise();
}

} // namespace TansyGame
