#pragma once

#include "devserver/game/realm/Packet.h"

#include <optional>

// The server's side of the framing. Like the codec, it shares no code with the client's.
namespace DevServer {

/// Length, id and the body under the client's receive key.
Engine::Bytes ServerFrame(const Packet& packet, Engine::ByteView receiveKey);

/// Cuts a client's stream into requests.
class RequestCutter {
public:
    struct Request {
        Packet packet;
        /// False when the checksum does not match, as under a wrong key.
        bool isIntact;
    };

    void Add(Engine::ByteView bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }

    /// Nothing while the next frame is incomplete. Throws at an impossible length.
    std::optional<Request> Next(Engine::ByteView sessionKey);

private:
    Engine::Bytes m_bytes;
};

} // namespace DevServer
