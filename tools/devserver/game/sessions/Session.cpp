/*
 * Runs one client's connection over a weakly held peer. Incoming bytes gather in the cutter, and
 * NextRequest takes complete requests from them with the key at the front of the queue. New keys
 * join at the back as they are sent out, and the client's acknowledgement moves the queue on.
 * Outgoing packets are framed with the separate receive key, and once the peer is gone sending
 * does nothing.
 */
#include "devserver/game/sessions/Session.h"

#include "devserver/game/realm/Secrets.h"
#include "devserver/wire/LoginWire.h"

namespace DevServer {

using namespace Engine;

namespace {

constexpr size_t kKeyBytes = 8;

template <class Message>
Packet NewKey(std::deque<Bytes>& keys)
{
    const Bytes& key = keys.emplace_back(Secrets::RandomBytes(kKeyBytes));
    return Packet::Of(Message{.key = {key.begin(), key.end()}});
}

} // namespace

Session::Session(std::weak_ptr<Peer> peer, Bytes receiveKey, bool trickles)
    : m_peer(std::move(peer)), m_receiveKey(std::move(receiveKey)), m_trickles(trickles)
{
    Send(NewKey<Wire::G2U_ClientMsgKey>(m_keys));
}

std::optional<Packet> Session::NextRequest()
{
    while (std::optional<RequestCutter::Request> request = m_cutter.Next(m_keys.front())) {
        // The first key's acknowledgement finds a queue of one and drops nothing. After RefreshKey
        // the queue is [old, new], so the acknowledgement leaves [new], and the next call of the
        // cutter reads with that.
        if (request->packet.Is<Wire::U2G_ClientMsgKeySetSuccess>() && m_keys.size() > 1) {
            m_keys.pop_front();
        }
        if (request->isIntact) {
            return std::move(request->packet);
        }
        // Before the login it was only sent ahead of the key, and would not have been served anyway.
        if (userId != 0) {
            throw std::runtime_error("a wrong checksum in " + request->packet.name());
        }
    }
    return std::nullopt;
}

void Session::Send(std::span<const Packet> packets) const
{
    const std::shared_ptr<Peer> peer = m_peer.lock();
    if (!peer || packets.empty()) {
        return;
    }
    Bytes stream;
    for (const Packet& packet : packets) {
        AppendingTo(stream)(ServerFrame(packet, m_receiveKey));
    }
    if (m_trickles) {
        for (const uint8_t byte : stream) {
            peer->Send({byte});
        }
    } else {
        peer->Send(std::move(stream));
    }
}

void Session::RefreshKey()
{
    Send(NewKey<Wire::G2U_RefreshClientMsgKey>(m_keys));
}

void Session::Kick(int8_t reason)
{
    Send(Packet::Of(Wire::G2U_KickOut{.reason = reason}));
    Close();
}

void Session::Close()
{
    // Emptying the member first makes isOpen false at once, and a second Close finds no peer.
    if (const std::shared_ptr<Peer> peer = std::exchange(m_peer, {}).lock()) {
        peer->Close();
    }
}

} // namespace DevServer
