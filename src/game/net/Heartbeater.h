#pragma once

#include "engine/core/Event.h"
#include "game/net/NetMessageReg.h"
#include "game/net/transport/SocketStatus.h"
#include "kit/base/runtime/singletons/Singleton.h"

#include <atomic>

namespace TansyGame {

/// Keeps the link alive and the server's clock true, and drops a link that has gone silent. Make the `Networker` first.
class Heartbeater final : public OrvenKit::Singleton<Heartbeater> {
public:
    static constexpr int32_t Check_Interval = 2000;
    static constexpr int32_t Send_Interval = 10000;

    /// Both do nothing without a connection. `Send` sends a beat at once, and starts the heartbeat if need be.
    void Start();
    void Send();

    /// Every frame, after the networker's.
    void Update();

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void OnNetStatusChanged(SocketStatus status);
    void Beat(int32_t now);
    void Examine(int32_t now);
    bool IsLinkLost(int32_t now) const;
    void Stop(std::string_view why);

    NetMessageReg m_reg;
    bool m_enable = false;
    int32_t m_lastTickTimeMS = 0;
    int32_t m_lastSendTimeMS = 0;
    /// Set by the receiving thread, so that an answer counts even while the dispatch is paused.
    std::shared_ptr<std::atomic<int32_t>> m_lastRecvTimeMS = std::make_shared<std::atomic<int32_t>>(0);
    /// Countdowns, in milliseconds.
    int32_t m_checkInterval = Check_Interval;
    int32_t m_lastSendDelayTimeMS = Send_Interval;
    Engine::Subscription m_netStatus;
};

} // namespace TansyGame
