#include "game/features/lobby/NetGM.h"

#include "game/messages/GmMessages.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"

namespace TansyGame {

void NetGM::OnInitialize()
{
    m_Reg.Bind(this, &NetGM::OnGmOrderResult, &NetGM::OnGmLevel);
    m_Net = &Networker::sharedInstance();
}

void NetGM::OnUninitialize()
{
    m_Reg.Dispose();
    m_Net = nullptr;
}

void NetGM::SendOrder(int32_t type, std::string_view value)
{
    // The server reads a command's type in sixteen bits: a wider one is cut here, on purpose.
    Send<Msg::U2G_GmOrder>({.type = static_cast<int16_t>(type), .order = std::string(value)});
}

void NetGM::OnGmOrderResult(const Msg::G2U_GmOrderResult& /*msg*/) {}

void NetGM::OnGmLevel(const Msg::G2U_GmLevel& msg)
{
    m_GmLevel = msg.m_gmLevel;
}

} // namespace TansyGame
