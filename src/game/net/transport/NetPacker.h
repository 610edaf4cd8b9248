#pragma once

#include "engine/core/Bytes.h"

namespace TansyGame {

/// Masks payloads: the client's with the session key, the server's with the receive key. Without a key they are plain.
///
/// A client's frame is its whole length (32 bits), the message id (16 bits), the sum of the plain payload's bytes
/// (8 bits) and the payload.
class NetPacker {
public:
    static constexpr size_t kPayloadOffset = 7;

    static uint8_t CheckSum(Engine::ByteView frame);

    const Engine::Bytes& GetSessionKey() const { return m_sessionKey; }
    /// Both ignore an empty key.
    void SetKey(Engine::ByteView key);
    void SetDecodeKey(Engine::ByteView key);
    /// Forgets the session key.
    void Clear() { m_sessionKey.clear(); }

    /// Takes a whole frame of the client.
    void Pack(std::span<uint8_t> frame) const;
    /// Takes the payload of a frame of the server.
    void Unpack(std::span<uint8_t> payload) const;

private:
    Engine::Bytes m_sessionKey;
    Engine::Bytes m_recvDecodeKey;
};

} // namespace TansyGame
