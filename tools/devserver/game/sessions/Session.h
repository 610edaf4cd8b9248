#pragma once

#include "devserver/game/sessions/Frames.h"
#include "devserver/game/sessions/GameListener.h"

#include <deque>

namespace DevServer {

/// One client's connection: its frames, its keys, and whose it is.
class Session {
public:
    /// Sends the first key.
    Session(std::weak_ptr<Peer> peer, Engine::Bytes receiveKey, bool trickles);

    bool isOpen() const { return !m_peer.expired(); }

    void Receive(Engine::ByteView bytes) { m_cutter.Add(bytes); }
    /// The next complete request. Throws when the stream makes no sense.
    std::optional<Packet> NextRequest();

    /// In one write, unless it trickles.
    void Send(std::span<const Packet> packets) const;
    void Send(const Packet& packet) const { Send({&packet, 1}); }
    /// The new key holds from the client's acknowledgement on.
    void RefreshKey();
    void Kick(int8_t reason);
    void Close();

    /// 0 until a login or a reconnect.
    int64_t userId = 0;
    /// A request that is being delayed, and all behind it with it, until that time of the server's clock.
    std::optional<Packet> heldRequest;
    int64_t heldUntilMs = 0;

private:
    std::weak_ptr<Peer> m_peer;
    Engine::Bytes m_receiveKey;
    bool m_trickles;
    RequestCutter m_cutter;
    /// The one in force, and then those that await their acknowledgement.
    std::deque<Engine::Bytes> m_keys;
};

} // namespace DevServer
