/*
 * Counts two timers down by each frame's length, one for sending a heartbeat and one for examining
 * the link. An answer is used twice: the receiving thread stamps its arrival, and the main
 * thread's dispatch sets the game clock from it. The examination compares that stamp with the last
 * send and disconnects a lost link. A new connection only rewinds the timers; `Start` or `Send`
 * must set the beat going.
 */
#include "game/net/Heartbeater.h"

#include "engine/platform/Device.h"
#include "game/messages/LoginMessages.h"
#include "game/net/GameTime.h"
#include "game/net/NetShell.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/net/reconnect/NetReconnector.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/time/Clock.h"

namespace TansyGame {

using namespace OrvenKit;

namespace {

constexpr int32_t kLongestSilenceMS = 60000;
/// After a frame as long as this, the present time says nothing about the link.
constexpr int32_t kStallMS = 4000;

} // namespace

void Heartbeater::OnInitialize()
{
    if (!Networker::valid()) {
        return;
    }
    m_reg.Bind([](const Msg::G2U_Heart& msg) { GameTime::SetServerTime(msg.m_utcTime); });
    Networker& net = Networker::sharedInstance();
    m_netStatus = net.onStateChanged().Subscribe(this, &Heartbeater::OnNetStatusChanged);
    // The listener holds its own share of the stamp, so the memory lives as long as the listener
    // does. Other traffic does not refresh it.
    net.AddNetMsgPackRecvCallback(this, [lastRecvTimeMS = m_lastRecvTimeMS](const DataHeader& frame) {
        if (MessageType{frame.id} == Msg::G2U_Heart::ID) {
            *lastRecvTimeMS = Utils::GetSystemTicksMS();
        }
    });
}

void Heartbeater::OnUninitialize()
{
    m_reg.Dispose();
    m_netStatus.Reset();
    if (Networker::valid()) {
        Networker::sharedInstance().RemoveNetMsgPackRecvCallback(this);
    }
}

void Heartbeater::Start()
{
    if (!NetReconnector::IsNetworkConnected()) {
        return;
    }
    const int32_t now = Utils::GetSystemTicksMS();
    m_enable = true;
    m_lastSendDelayTimeMS = Send_Interval;
    m_checkInterval = Check_Interval;
    // Both times begin at now, since a stamp left by an earlier link could make the first
    // examination drop this one.
    m_lastTickTimeMS = now;
    *m_lastRecvTimeMS = now;
    Beat(now);
    ULogFile::sharedInstance().Log("Heartbeater is enabled.");
}

void Heartbeater::Send()
{
    if (m_enable) {
        Beat(Utils::GetSystemTicksMS());
    } else {
        Start();
    }
}

void Heartbeater::Update()
{
    if (!m_enable) {
        return;
    }
    const int32_t now = Utils::GetSystemTicksMS();
    const int32_t elapsed = m_lastTickTimeMS == 0 ? 0 : now - m_lastTickTimeMS;
    m_lastTickTimeMS = now;

    m_checkInterval -= elapsed;
    if (m_checkInterval < 0) {
        m_checkInterval = Check_Interval;
        // After a stall, silence is measured up to the main thread's last recorded pulse, or up to
        // now when there is none.
        const int32_t pulse = elapsed >= kStallMS ? NetShell::current().lastMainThreadPulseMS() : 0;
        Examine(pulse > 0 ? pulse : now);
        return;
    }
    m_lastSendDelayTimeMS -= elapsed;
    if (m_lastSendDelayTimeMS < 0) {
        m_lastSendDelayTimeMS = Send_Interval;
        Beat(now);
    }
}

void Heartbeater::OnNetStatusChanged(SocketStatus status)
{
    if (status == SocketStatus::Disconnected && m_enable) {
        Stop("Network is disconnected, disable Heartbeat.");
    } else if (status == SocketStatus::Connected) {
        // Zero makes the next `Update` count no elapsed time, rather than the whole gap since the
        // earlier link.
        m_lastTickTimeMS = 0;
        m_checkInterval = Check_Interval;
        m_lastSendDelayTimeMS = Send_Interval;
    }
}

void Heartbeater::Beat(int32_t now)
{
    if (NetReconnector::IsNetworkConnected()) {
        m_lastSendTimeMS = now;
        TansyGame::Send<Msg::U2G_Heart>({});
    }
}

void Heartbeater::Examine(int32_t now)
{
    if (!NetReconnector::IsNetworkConnected()) {
        Stop("Heartbeat is disabled.");
    } else if (IsLinkLost(now)) {
        // Stopped first, so that the status change from the disconnect finds the heartbeat off
        // already. The address is kept.
        Stop("Heartbeat timeout disconnecting...");
        Networker::sharedInstance().Disconnect(true, false);
    }
}

bool Heartbeater::IsLinkLost(int32_t now) const
{
    const int32_t lastRecvTimeMS = *m_lastRecvTimeMS;
    if (now - lastRecvTimeMS > kLongestSilenceMS) {
        return true;
    }
    // With the last answer at 100000 and a beat at 110000, the beat counts as unanswered until
    // 120000. That alone is normal while an answer travels, so the device must also report no
    // network.
    const bool isUnanswered =
        m_lastSendTimeMS - lastRecvTimeMS >= Check_Interval && now - m_lastSendTimeMS < Send_Interval;
    if (isUnanswered && Device::current().reachability() == Reachability::NotReachable) {
        ULogFile::sharedInstance().Log("Heartbeat: internetReachability = NotReachable");
        return true;
    }
    return false;
}

void Heartbeater::Stop(std::string_view why)
{
    m_enable = false;
    ULogFile::sharedInstance().Log(why);
}

} // namespace TansyGame
