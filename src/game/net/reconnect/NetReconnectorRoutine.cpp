/*
 * Restores a lost session in one routine: close the old link, connect, check the server's key, ask
 * to resume with the stored sign, then replay what is pending. The routine advances frame by
 * frame, and the handlers bound in Connect talk to it through m_attempt, whose step goes from
 * AwaitingKey over HasKey and AwaitingResult to HasResult. A restored session stops the routine
 * from the result handler; otherwise Reconnect tries again, asks the player, or goes back to the
 * login. Stop and EndTask both release the handlers and the waiting indicator.
 */
#include "game/net/reconnect/NetReconnector.h"

#include "game/messages/LoginMessages.h"
#include "game/net/NetShell.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/net/WindowLink.h"
#include "game/net/reconnect/Markers.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/base/runtime/time/Clock.h"

namespace TansyGame {

using namespace OrvenKit;

namespace {

// Tries after the first one, so four links are tried (3, 2, 1, 0 left) before the player is asked.
constexpr int32_t kReconnectRetries = 3;
constexpr int32_t kReconnectTimeoutMS = 14000;
constexpr int32_t kServerPatienceSec = 10;
constexpr int32_t kPlayerPatienceSec = 11;
constexpr int32_t kDelayStepMS = 100;

constexpr int32_t kErrorNoWayBack = -4;

constexpr int32_t kTextRestored = 1010045;
constexpr int32_t kTextRetrying = 1010129;
constexpr int32_t kTextLostTitle = 1000134;
constexpr int32_t kTextLostQuestion = 1000135;
constexpr int32_t kTextBackToLogin = 1000136;
constexpr int32_t kTextRetry = 1000137;

// Switches off before the box opens: CheckNetStatus and CheckResponses do nothing while switched
// off, so neither starts another reconnection behind it.
void GiveUp(const std::string& why)
{
    NetReconnector::SetEnable(false, why, {}, true);
    NetReconnector::ShowReturnToLoginStateMessageBox(why, false);
}

} // namespace

bool NetReconnector::StartReconnect(int32_t delayInMS, int32_t blockUIDelayInMS, int32_t startTimeInMS)
{
    const bool hasStarted = TryStartReconnect(delayInMS, blockUIDelayInMS, startTimeInMS);
    ULogFile::sharedInstance().Log("[NetReconnector] Start -> {0}", hasStarted);
    return hasStarted;
}

bool NetReconnector::TryStartReconnect(int32_t delayInMS, int32_t blockUIDelayInMS, int32_t startTimeInMS)
{
    if (isReconnecting()) {
        // The running task keeps reading both values, so a more urgent caller shortens the wait:
        // with 500 ms left and a new delay of 0, Task leaves its delay loop at the next step.
        m_blockUIDelayInMS = std::min(m_blockUIDelayInMS, blockUIDelayInMS);
        m_taskDelayInMS = std::min(m_taskDelayInMS, delayInMS);
        return false;
    }
    if (Networker::valid() && !Networker::sharedInstance().hasConnectionInfo()) {
        ULogFile::sharedInstance().Log("[NetReconnector] 主动断开连接后，无法通过重连方式重新建立连接！");
        return false;
    }
    if (!Root::coro() || m_account.empty()) {
        return false;
    }
    Stop(Marker::Restarted);
    m_coroTaskPosition = Marker::None;
    m_taskDelayInMS = delayInMS;
    m_blockUIDelayInMS = blockUIDelayInMS;
    m_task = StartRoutine(Task(startTimeInMS));
    return true;
}

Routine NetReconnector::Task(int32_t startTimeInMS)
{
    // ReSendPendingMessages compares this number with the one stored in a message, so a new number
    // lets the message go out once more in this run.
    ++m_taskId;
    m_status = Status::Disabled;
    m_attempt = {};
    ULogFile::sharedInstance().Log("[NetReconnector] begin...");
    co_await EndOfFrame();
    // Waits in short steps because TryStartReconnect may lower the rest meanwhile. A delay of 250
    // ms goes to 150, 50 and 0: three steps, about 300 ms.
    while (m_taskDelayInMS > 0) {
        co_await Seconds(Utils::TimeMSToSec(kDelayStepMS));
        m_taskDelayInMS = std::max(m_taskDelayInMS - kDelayStepMS, 0);
    }
    try {
        co_await Reconnect(startTimeInMS > 0 ? startTimeInMS : Utils::GetSystemTicksMS());
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogException(error);
    }
    EndTask();
}

Routine NetReconnector::Reconnect(int32_t startTimeInMS)
{
    if (m_blockUIDelayInMS < 1) {
        ShowWaitingUI();
    }
    if (IsNetworkConnected()) {
        co_await Wait(Marker::StillConnected);
    }
    for (m_retriesLeft = kReconnectRetries;;) {
        co_await Connect();
        co_await AwaitResult(startTimeInMS);
        if (m_attempt.succeeded) {
            co_await Wait(Marker::Finished);
            co_return;
        }
        if (m_retriesLeft > 0) {
            --m_retriesLeft;
            WindowLink::Get().ShowTips({kTextRetrying}, true);
        } else {
            co_await AskPlayer();
            // An empty answer, left when the player's time ran out, counts as no retry too.
            if (m_wantsRetry != true) {
                break;
            }
            m_retriesLeft = kReconnectRetries;
            ShowWaitingUI();
            // Requests without a replay left would make the next restored session count as failed
            // again.
            ResetRetryCountForAllRequests();
        }
        ULogFile::sharedInstance().Log("[NetReconnector] retry[{0}/{1}]...", m_retriesLeft, kReconnectRetries);
    }
    if (!TryReturnToLoginState("无法重连成功，退登录并关闭自动重连", false)) {
        RaiseError(kErrorNoWayBack, Marker::NoWayBack);
    }
}

// Order matters. The old link is closed and updated once more before m_attempt is reset and the
// handlers are bound, so what that update delivers is not taken for this attempt's key or result.
// AsyncConnect comes after the binding, so the new key finds its handler in place.
Routine NetReconnector::Connect()
{
    Networker& net = Networker::sharedInstance();
    co_await Wait(Marker::BeforeAttempt);
    net.Disconnect(true, false);
    co_await Wait(Marker::Disconnected);
    net.Update(0);
    co_await Wait(Marker::Drained);

    m_attempt = {};
    m_attemptReg.Dispose();
    m_attemptReg.Bind([this](const Msg::G2U_ClientMsgKey& msg) {
        m_attempt.step = Attempt::Step::HasKey;
        m_attempt.msgKey = msg.m_key;
    });
    m_attemptReg.Bind(this, &NetReconnector::OnReconectResult);

    UDebug::Ensure(net.hasConnectionInfo() && net.ip() == m_ip && net.port() == m_port);
    net.SetIPAddress(m_ip, m_port);
    net.AsyncConnect(kReconnectTimeoutMS);
    m_status = Status::Connecting;
    co_await Wait(Marker::Connecting);
}

Routine NetReconnector::AwaitResult(int32_t startTimeInMS)
{
    int32_t deadline = Utils::GetSystemTicksSec() + kServerPatienceSec;
    // The last attempt gets twice the time, if it has a link.
    bool mayExtend = m_retriesLeft == 0;
    for (;;) {
        co_await Wait(Marker::AwaitingServer);
        // Counted from the start time the caller gave, which for a late request is when it was
        // sent: sent at 5000 with a delay of 2000, the indicator shows from 7000 on.
        if (Utils::GetSystemTicksMS() - startTimeInMS >= m_blockUIDelayInMS) {
            ShowWaitingUI();
        }
        if (m_attempt.step == Attempt::Step::HasResult) {
            co_return;
        }
        if (Utils::GetSystemTicksSec() > deadline) {
            if (!std::exchange(mayExtend, false) || !IsNetworkConnected()) {
                co_return;
            }
            deadline += kServerPatienceSec;
        }
        if (m_attempt.step == Attempt::Step::HasKey && IsNetworkConnected()) {
            co_await Wait(Marker::HasKey);
            Networker::sharedInstance().CheckSignedKey(m_attempt.msgKey);
            co_await Wait(Marker::KeyChecked);
            RequestReconnect(false);
            deadline = Utils::GetSystemTicksSec() + kServerPatienceSec;
            // Leaves HasKey, or the next frame would check the key and send the request again.
            m_attempt.step = Attempt::Step::AwaitingResult;
        }
    }
}

Routine NetReconnector::AskPlayer()
{
    if (IsNetworkConnected()) {
        Networker::sharedInstance().Disconnect(true, false);
        co_await Wait(Marker::GivenUp);
    }
    // An answer left from an earlier question would end the wait below at once.
    m_wantsRetry.reset();
    WindowLink::Get().OpenConfirmWindow({.title = kTextLostTitle,
                                         .content = {kTextLostQuestion},
                                         .yes = kTextBackToLogin,
                                         .no = kTextRetry,
                                         .onYes = Delegate<>(this, [this] { m_wantsRetry = false; }),
                                         .onNo = Delegate<>(this, [this] { m_wantsRetry = true; })});
    const int32_t askedAt = Utils::GetSystemTicksSec();
    while (!m_wantsRetry.has_value()) {
        if (Utils::GetSystemTicksSec() - askedAt >= kPlayerPatienceSec) {
            WindowLink::Get().CloseConfirmWindow();
            co_return;
        }
        co_await Wait(Marker::AwaitingPlayer);
    }
}

void NetReconnector::RequestReconnect(bool isRefresh) const
{
    const std::string deviceId = NetShell::current().deviceId();
    ULogFile::sharedInstance().Log("[NetReconnector] Reconnect: deviceId = {0}, userId = {1}", deviceId, m_userId);
    Send<Msg::U2G_Reconect>({.deviceId = deviceId, .userId = m_userId, .sign = m_reconnectSign, .refresh = isRefresh});
}

// Any failure sets the retries to zero, so a task that still runs goes straight to the player's
// question instead of trying more links.
void NetReconnector::OnReconectResult(const Msg::G2U_ReconectResult& msg)
{
    UDebug::Ensure(m_attempt.step == Attempt::Step::AwaitingResult);
    const int32_t failures = OnNetMessage_ReconnectResult(msg);
    m_attempt.step = Attempt::Step::HasResult;
    m_attempt.succeeded = failures == 0;
    if (failures > 0) {
        m_retriesLeft = 0;
    }
}

/// Returns 0 when the session is restored and nothing is left unsent.
int32_t NetReconnector::OnNetMessage_ReconnectResult(const Msg::G2U_ReconectResult& msg)
{
    const int8_t result = msg.m_result;
    if (result == 0) {
        // Established has to come first, because ReSendPendingMessages sends nothing in another
        // status.
        SetEnable(true, "游戏服务器重连成功，开启完整的重连重发机制", Status::Established);
        WindowLink::Get().ShowTips({kTextRestored}, false);
        ULogFile::sharedInstance().Log("[NetReconnector] 重连验证通过");
        const int32_t exhausted = IsNetworkConnected() ? ReSendPendingMessages(Marker::Replay) : 0;
        if (exhausted == 0) {
            Stop(Marker::Restored);
        }
        return exhausted;
    }
    // A code without a tip counts as a kick-out and gives up. A negative code with a tip shows it
    // and gives up. A positive one with a tip leaves the choice to the player.
    const int32_t tip = Msg::ReconnectRefusal::TipOf(result);
    if (tip == 0) {
        m_kickout = result;
        GiveUp(StringUtils::Format("重连错误：{0}，关闭自动重连", result));
        return 1;
    }
    WindowLink::Get().ShowTips({tip, result}, true);
    if (result < 0) {
        ULogFile::sharedInstance().Log("[NetReconnector] 重连签名验证失败: '{0}'", result);
        GiveUp("重连签名验证失败");
    }
    return 1;
}

Wait NetReconnector::Wait(Marker marker)
{
    // AwaitResult and AskPlayer pass the same marker each frame, so only a change is logged. With
    // First at 10 and Last at 60, a marker at 35 logs 25 * 100 / 50 = 50%.
    if (std::exchange(m_coroTaskPosition, marker) != marker) {
        const auto sinceFirst = [](Marker at) {
            return static_cast<int32_t>(at) - static_cast<int32_t>(Marker::First);
        };
        ULogFile::sharedInstance().Log("[NetReconnector] Task: {0}%, __LINE__ = {1}",
                                       sinceFirst(marker) * 100 / sinceFirst(Marker::Last),
                                       static_cast<int32_t>(marker));
    }
    return EndOfFrame();
}

void NetReconnector::RaiseError(int32_t code, Marker marker)
{
    ULogFile::sharedInstance().LogError("[NetReconnector] error: {0}, message: '{1}' at line: ({2})", code, "",
                                        static_cast<int32_t>(marker));
    m_coroTaskPosition = Marker::None;
    Stop(Marker::Failed);
}

void NetReconnector::EndTask()
{
    const bool wasRunning = std::exchange(m_task, {}).isRunning();
    if (wasRunning && m_attempt.succeeded && IsNetworkConnected()) {
        ReSendPendingMessages(Marker::ClosingReplay);
    }
    m_attemptReg.Dispose();
    HideWaitingUI(m_waitingWnd);
    ULogFile::sharedInstance().Log("[NetReconnector] end...");
}

void NetReconnector::Stop(Marker marker)
{
    HideWaitingUI(m_waitingWnd);
    if (std::exchange(m_task, {}).Stop()) {
        ULogFile::sharedInstance().Log("[NetReconnector] canceled. at line: ({0})", static_cast<int32_t>(marker));
    }
    m_attemptReg.Dispose();
}

void NetReconnector::ShowWaitingUI()
{
    if (m_waitingWnd == 0) {
        m_waitingWnd = NetShell::current().ShowWaitingUI();
    }
}

// Zeroes the token as it hides, so a second call does nothing. Pending requests keep their own
// tokens and use this too.
void NetReconnector::HideWaitingUI(int32_t& token)
{
    if (token > 0) {
        NetShell::current().HideWaitingUI(std::exchange(token, 0));
    }
}

} // namespace TansyGame
