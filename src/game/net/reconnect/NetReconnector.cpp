/*
 * Keeps what a reconnection needs, such as the address, the account and the reconnect sign, and
 * switches reconnecting on and off. SaveConnectionInfo stores the address and account and enables
 * the component, which then listens to the traffic; a kick-out or a return to login disables it
 * through SetEnable, which also closes the link and clears the pending list. The message handlers
 * stay bound from initialization to the end, the traffic hooks only while it is enabled. Several
 * entry points test valid() first, since the component may not exist when they are called.
 */
#include "game/net/reconnect/NetReconnector.h"

#include "engine/core/Application.h"
#include "engine/core/types/Register.h"
#include "engine/platform/Json.h"
#include "game/login/LoginMode.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/LoginMessages.h"
#include "game/net/NetShell.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/net/WindowLink.h"
#include "game/net/reconnect/Markers.h"
#include "game/tools/UITexts.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"

namespace TansyGame {

using namespace OrvenKit;

namespace {

constexpr float kNetStatusPeriod = 5;
constexpr float kResponsePeriod = 1;
constexpr int64_t kMinuteMS = 60'000;

constexpr int32_t kTextLostAtLogin = 1010164;
constexpr int32_t kTextLostInGame = 1000053;

/// What a kick-out tells the player: its reason in words where it is known, else its code.
WindowLink::Text KickOutText(int32_t reason)
{
    // A known reason shows its tip alone. For an unknown one the code itself is passed along as
    // the argument of the tip's text.
    const int32_t tip = Msg::KickOutReason::TipOf(reason);
    return Msg::KickOutReason::Find(reason) != nullptr ? WindowLink::Text{tip} : WindowLink::Text{tip, reason};
}

// A count rather than a flag lets scopes overlap: with two open, closing one leaves 1 and isOpen()
// still holds.
struct OpenDisableScopes {
    int32_t count = 0;
};

bool IsGuest(int32_t accountType)
{
    const auto type = static_cast<GameServerAccountType>(accountType);
    return type == GameServerAccountType::Guest_Android || type == GameServerAccountType::Guest_iOS;
}

} // namespace

ENGINE_REGISTER(NetReconnector)
{
    type.Method("IsNetworkConnected", &NetReconnector::IsNetworkConnected);
    type.Method("Disconnect", &NetReconnector::Disconnect);
    type.Method("DisconnectToLogin", &NetReconnector::DisconnectToLogin);
    type.Method("SendRequest", &NetReconnector::SendRequest);
}

NetReconnector::DisableScope::DisableScope()
{
    ++Service<OpenDisableScopes>().count;
}

NetReconnector::DisableScope::~DisableScope()
{
    --Service<OpenDisableScopes>().count;
}

bool NetReconnector::DisableScope::isOpen()
{
    return Service<OpenDisableScopes>().count > 0;
}

void NetReconnector::OnInitialize()
{
    m_requestDefs.Reload(ApplicationStreamingAssetsLoader::Config::global());
    CallEvery(0, kNetStatusPeriod, [this] { CheckNetStatus(false); });
    CallEvery(0, kResponsePeriod, [this] { CheckResponses(); });
    // Without a Networker the timers still run, but no message or disconnect reaches this
    // component.
    if (Networker::valid()) {
        m_beginDisconnect =
            Networker::sharedInstance().onBeginDisconnect.Subscribe(this, &NetReconnector::OnBeginDisconnect);
        // Bound here and not in OnEnabled, so that kick-outs, signs and bind results are handled
        // while reconnecting is off too.
        m_reg.Bind(this, &NetReconnector::OnKickOut, &NetReconnector::OnReconectSign,
                   &NetReconnector::OnBindTokenResult);
    }
    // It starts switched off, and stays so until SaveConnectionInfo or SetEnable turns it on.
    SetEnable(false, "NetReconnector is disabled after initialization finish.");
}

void NetReconnector::OnUninitialize()
{
    m_beginDisconnect.Reset();
    m_attemptReg.Dispose();
    m_reg.Dispose();
}

void NetReconnector::OnEnabled()
{
    if (Networker::valid()) {
        m_hooks.push_back(
            Networker::sharedInstance().postMessageHook.Subscribe(this, &NetReconnector::OnNetMessageSend));
        m_hooks.push_back(
            Networker::sharedInstance().handleMessageHook.Subscribe(this, &NetReconnector::OnRecvMessage));
    }
}

void NetReconnector::OnDisabled()
{
    EndTapWaits();
    Stop(Marker::SwitchedOff);
    // Dropping the subscriptions here keeps a later OnEnabled from hooking each message twice.
    m_hooks.clear();
}

void NetReconnector::SetEnable(bool enable, std::string_view logText, std::optional<Status> status,
                               bool disconnectNetworkWhenDisable)
{
    // This comes before the valid() test, so a requested disconnect happens even when there is no
    // reconnector to disable.
    if (!enable && disconnectNetworkWhenDisable && Networker::valid()) {
        Networker::sharedInstance().Disconnect(true, true);
    }
    if (!valid()) {
        return;
    }
    NetReconnector& self = *sharedInstance();
    self.SetEnabled(enable);
    // Enabling without a status keeps the present one. Disabling sets Disabled whatever status was
    // passed.
    self.m_status = enable ? status.value_or(self.m_status) : Status::Disabled;
    // In the log, -1 means that nothing was cleared because this was an enable, while 0 means a
    // disable that found the list empty.
    const int32_t dropped = enable ? -1 : self.ClearPendingList();
    ULogFile::sharedInstance().Log(
        "[NetReconnector] enabled = {0}, status = {1}, msg = '{2}', cancel re-send pending messages, count = {3}",
        enable, self.m_status, logText.empty() ? "..." : logText, dropped);
}

void NetReconnector::Reload()
{
    // When the text does not parse, the request definitions loaded before stay in force.
    if (const std::optional<Value> cfg = Json::TryParse(StreamingAssetsLoader::LoadText("Global.cfg"))) {
        m_requestDefs.Reload(*cfg);
    }
}

void NetReconnector::SaveConnectionInfo(const std::string& ip, int32_t port, bool connected, int32_t accountType,
                                        const std::string& account, int64_t userId)
{
    if (valid()) {
        NetReconnector& self = *sharedInstance();
        self.m_ip = ip;
        self.m_port = port;
        self.m_accountType = accountType;
        self.m_account = account;
        self.m_userId = userId;
        // Enabled last, so that whatever this starts finds the new address and account already in
        // place.
        self.SetEnabled(true);
    }
    // A guest's account id is all that it takes to log in as that guest.
    ULogFile::sharedInstance().Log("[NetReconnector] Save Connection Info( address: '{0}:{1}', account: '{2}', userId: "
                                   "{3}, connected: {4} ) => {5}",
                                   ip, port, IsGuest(accountType) ? "***" : account, userId, connected, valid());
}

void NetReconnector::SaveReconnectSign(const std::string& sign)
{
    if (valid()) {
        sharedInstance()->RefreshReconnectSign(sign);
    } else {
        ULogFile::sharedInstance().Log("[NetReconnector] A reconnect sign has arrived, and nobody keeps it.");
    }
}

void NetReconnector::RefreshReconnectSign(const std::string& sign)
{
    const int64_t now = Utils::NowUnixTimeMS();
    // Whole minutes since the last sign, rounded down: 150,000 ms gives 2. The first sign has no
    // earlier time, so it counts from now and gives 0.
    const int64_t minutes = (now - m_reconnectSignTimeMS.value_or(now)) / kMinuteMS;
    m_reconnectSign = sign;
    m_reconnectSignTimeMS = now;
    ULogFile::sharedInstance().Log("[NetReconnector] The reconnect sign is renewed after {0} minutes.", minutes);
    // The sign is also handed to the shell, besides the copy kept here.
    NetShell::current().SaveConnectSign(sign);
}

void NetReconnector::OnReconectSign(const Msg::G2U_ReconectSign& msg)
{
    // The sign is stored before the empty answer goes out, so the server hears back only once it
    // is kept.
    RefreshReconnectSign(msg.m_sign);
    Send<Msg::U2G_ReconectSign>({});
    ULogFile::sharedInstance().Log("[NetReconnector] A reconnect sign has arrived.");
}

void NetReconnector::ResetKickOutState(bool value)
{
    if (valid()) {
        sharedInstance()->m_kickout = value ? 1 : 0;
        ULogFile::sharedInstance().Log("[NetReconnector] 重置踢下线标记");
    }
}

void NetReconnector::OnKickOut(const Msg::G2U_KickOut& msg)
{
    const std::string why = "被踢下线，关闭自动重连";
    // Set before the link closes, so that code reacting to the disconnect can already see the
    // kick-out.
    m_kickout = 1;
    // No status is needed for a disable. The last argument closes the link as well.
    SetEnable(false, why, {}, true);
    WindowLink::Get().ShowTips(KickOutText(msg.m_reason), true);
    // These two also sign the player out.
    const bool signsOut =
        msg.m_reason == Msg::KickOutReason::kSignedOut || msg.m_reason == Msg::KickOutReason::kAccountDeleted;
    ShowReturnToLoginStateMessageBox(why, signsOut, msg.m_reason);
}

void NetReconnector::ShowReturnToLoginStateMessageBox(const std::string& msg, bool logOutSDK,
                                                      std::optional<int32_t> kickoutCode)
{
    WindowLink& windows = WindowLink::Get();
    // Only one confirm window at a time: a second loss leaves the open one, with its text and its
    // action, as it is.
    if (windows.isConfirmWindowOpen()) {
        return;
    }
    // Taken when the window opens. It chooses the text and also what the button does later.
    const bool isAtLogin = NetShell::current().curStateId() == GameStateId::Login;
    const int32_t lost = isAtLogin ? kTextLostAtLogin : kTextLostInGame;
    // The button is pressed after this method has returned, so the callback holds copies,
    // including one of the string that `msg` refers to.
    windows.OpenConfirmWindow({.title = UITexts::kNotice,
                               .content = kickoutCode ? KickOutText(*kickoutCode) : WindowLink::Text{lost},
                               .yes = UITexts::kNoticeOk,
                               .onYes = [=] {
                                   // A player who was at login already has nowhere to return to,
                                   // so the button just closes the notice.
                                   if (!isAtLogin) {
                                       TryReturnToLoginState(msg, logOutSDK);
                                   }
                               }});
}

bool NetReconnector::TryReturnToLoginState(const std::string& msg, bool logOutSDK)
{
    const GameStateId state = NetShell::current().curStateId();
    // False means that nothing was done: the player is at login already, or the game has no state
    // yet, which Ensure checks for.
    if (!UDebug::Ensure(state != GameStateId::None) || state == GameStateId::Login) {
        return false;
    }
    // Reconnecting goes off before the state changes, so that it does not try to restore the link
    // that the game is leaving.
    SetEnable(false, msg, {}, true);
    NetShell::current().ChangeStateToLogin(logOutSDK);
    return true;
}

void NetReconnector::DisconnectToLogin()
{
    if (Networker::valid()) {
        // Closed here too, because TryReturnToLoginState gives up early at login and would leave
        // the link open.
        Networker::sharedInstance().Disconnect(true, true);
    }
    TryReturnToLoginState("手动退登录", false);
}

bool NetReconnector::IsGuestAccount() const
{
    return IsGuest(m_accountType);
}

bool NetReconnector::RequestGuestAccountBindingToken(int32_t accountType)
{
    // It takes a live link, an enabled reconnector and a guest login. Otherwise false is returned,
    // and a token saved earlier is left alone.
    if (!IsNetworkConnected() || !enabled() || !IsGuestAccount()) {
        return false;
    }
    // The old token goes before the new one is asked for, so that a request that gets no answer
    // leaves none behind rather than a stale one.
    NetShell::current().DeleteGuestBindingToken();
    Send<Msg::U2G_BindToken>({.accountType = accountType});
    return true;
}

void NetReconnector::OnBindTokenResult(const Msg::G2U_BindTokenResult& msg)
{
    // A result other than 0 removes the saved token. A result of 0 saves the new one together with
    // the address from SaveConnectionInfo, and changes nothing when the token is empty.
    if (msg.m_result != 0) {
        NetShell::current().DeleteGuestBindingToken();
    } else if (!msg.m_bindToken.empty()) {
        NetShell::current().SaveGuestBindingToken(msg.m_bindToken, msg.m_accountType, m_ip, m_port);
    }
    ULogFile::sharedInstance().Log("[NetReconnector] Bind token: result = {0}, accountType = {1}", msg.m_result,
                                   msg.m_accountType);
}

bool NetReconnector::IsNetworkConnected()
{
    return Networker::valid() && Networker::sharedInstance().isConnected();
}

bool NetReconnector::IsReconnectableGameState()
{
    const GameStateId state = NetShell::current().curStateId();
    return state == GameStateId::Lobby || state == GameStateId::World;
}

void NetReconnector::Ping(int32_t delayInMS)
{
    if (Networker::valid()) {
        // The id is allocated up front because it is used twice, as the serial inside the message
        // and as the instance id of the send, and both must carry the same number.
        const ID32 id = Networker::AllocInstanceId();
        Send<Msg::U2G_Ping>({.type = kLatencyPing, .serial = id.Value()}, {.instanceId = id, .delayInMS = delayInMS});
    }
}

void NetReconnector::Disconnect()
{
    if (Networker::valid()) {
        // Unlike DisconnectToLogin, this leaves the reconnector enabled and the game in its
        // present state.
        Networker::sharedInstance().Disconnect(false, false);
    }
}

void NetReconnector::ShowDebugTips(const std::string& text)
{
    // Outside the editor, with debugging off, the text is neither logged nor shown.
    if (UDebug::enabled() || Application::profile().isEditor) {
        ULogFile::sharedInstance().Log("[NetReconnector] NetReconnect debug tips: " + text);
        NetShell::current().ShowDebugTips(text);
    }
}

void NetReconnector::SendRequest()
{
    Send<Msg::U2G_EquipFastMix>({});
}

} // namespace TansyGame
