#pragma once

#include "engine/core/Event.h"
#include "game/net/transport/Inbox.h"
#include "game/net/transport/SocketStatus.h"

namespace TansyGame {

/// The one connection to the game server. Main thread only: what the link's threads learn takes effect at a `Tick`.
class SocketClient {
public:
    using Status = SocketStatus;

    static constexpr int32_t DefaultConnectingTimeoutMS = 10000;
    static constexpr int32_t BufferCheckInterval = 900;

    /// Raised by `Tick` with the status as it is then: several changes between two ticks make one report.
    Engine::Event<Status> onStatusChanged;

    Status status() const { return m_status; }
    bool connected() const { return m_status == Status::Connected; }
    /// The link has ended, but counts as connected until its last frames have been dealt with.
    bool isDraining() const { return connected() && m_inbox.hasClosed(); }
    Inbox& inbox() { return m_inbox; }

    /// Closes any link and starts another.
    void AsyncConnect(const std::string& host, int32_t port, int32_t timeoutInMS);
    /// False when there is no link to take the bytes.
    bool Write(Engine::ByteView frame, int32_t delayInMS);
    /// Drops all that is unsent and unread. Without `notify`, listeners never hear of it.
    void Close(bool notify);

    /// The end of a link waits for a tick at which its frames have all been fetched, and the caller has none left.
    void Tick(bool callerHasFrames = false);

private:
    void FollowLink(bool callerHasFrames);
    void CloseLink(Status status);
    void SetStatus(Status status);
    void TrimRingBuffer();

    Inbox m_inbox;
    /// After the inbox, to which its threads write until it is destroyed.
    std::unique_ptr<Engine::Link> m_link;
    Status m_status = Status::None;
    Status m_reportedStatus = Status::None;
    int32_t m_connectStartTimeMS = 0;
    int32_t m_connectTimeoutMS = 0;
    int32_t m_ringBufferCheckInterval = 0;
};

} // namespace TansyGame
