#include "game/net/GlobalNetHandlers.h"

#include "game/messages/CommonMessages.h"
#include "game/messages/LoginMessages.h"
#include "game/net/Heartbeater.h"
#include "game/net/NetShell.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/net/reconnect/NetReconnector.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/time/Clock.h"

namespace TansyGame {

using namespace OrvenKit;

namespace {

constexpr int32_t kTipNotServed = 1010722;

void OnClientMsgKey(const Msg::G2U_ClientMsgKey& msg)
{
    Networker::sharedInstance().SetSignedKey(msg.m_key);
    Heartbeater::sharedInstance().Send();
    NetReconnector::SetEnable(true, "游戏服务器连接成功，开启自动重连", NetReconnector::Status::Connected);
}

void OnRefreshClientMsgKey(const Msg::G2U_RefreshClientMsgKey& msg)
{
    ULogFile::sharedInstance().Log("G2U_RefreshClientMsgKey");
    Networker& net = Networker::sharedInstance();
    if (UDebug::Ensure(net.isConnected())) {
        // The server changes keys at the acknowledgement, which is thus the last frame under the old one.
        Send<Msg::U2G_ClientMsgKeySetSuccess>({});
        net.SetSignedKey(msg.m_key);
    }
}

void OnPing(const Msg::G2U_Ping& msg)
{
    if (!NetReconnector::valid()) {
        return;
    }
    const Shared<PendingMessage> request = NetReconnector::sharedInstance()->GetRequest(msg.m_serial);
    if (msg.m_type == NetReconnector::kLatencyPing && request) {
        ULogFile::sharedInstance().Log("[Ping] network latency: {0}/ms",
                                       Utils::GetSystemTicksMS() - request->timestampInMS);
    } else {
        ULogFile::sharedInstance().Log("[Ping] type = {0}, value = {1}", msg.m_type, msg.m_serial);
    }
}

void OnErrorMsgId(const Msg::G2U_ErrorMsgId& msg)
{
    ULogFile::sharedInstance().Log("Net error code: {0}, version: {1}", msg.m_id, msg.m_versionId);
    // The development server's code is the id of the request that it could not serve.
    if (NetReconnector::valid()) {
        NetReconnector::sharedInstance()->EndRefused(static_cast<MessageType>(msg.m_id));
    }
    // It answers a request of the player's that the server refused whole, such as a mail whose gold would pass the
    // most that a purse holds: the tap that sent it is told so, where it would otherwise hear nothing. Told once the
    // request has ended, so that the tip finds its place among the buttons as they are again.
    CommonUtils::ShowTips(kTipNotServed);
}

} // namespace

void RegisterGlobalNetHandlers()
{
    NetMessageReg reg;
    reg.Bind([](const Msg::G2U_AppUpdate&) { NetShell::current().PromptForAppUpdate(); });
    reg.Bind(OnPing);
    reg.Bind(OnClientMsgKey);
    reg.BindDummy<Msg::G2U_ReconectSign>();
    reg.BindDummy<Msg::G2U_ReconectResult>();
    reg.Bind(OnRefreshClientMsgKey);
    reg.Bind(OnErrorMsgId);
    reg.Dismiss();
}

} // namespace TansyGame
