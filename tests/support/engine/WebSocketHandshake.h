/*
 * Builds the handshake answer by hashing the client's key with the protocol's fixed suffix.
 */
#pragma once

#include "engine/core/Bytes.h"
#include "engine/platform/Base64.h"

#include <openssl/sha.h>

#include <array>
#include <regex>
#include <string>

namespace Testing {

/// A server's answer that accepts the WebSocket that `request` asks for.
inline std::string AcceptWebSocket(const std::string& request)
{
    std::smatch key;
    std::regex_search(request, key, std::regex("Sec-WebSocket-Key: (\\S+)"));
    // The key is joined as the text that was sent, not decoded first. If the request has no such
    // header, the key is empty and the suffix is hashed alone.
    const std::string challenge = key.str(1) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    std::array<uint8_t, SHA_DIGEST_LENGTH> digest;
    SHA1(Engine::AsBytes(challenge).data(), challenge.size(), digest.data());
    return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
           Engine::Base64::Encode(digest) + "\r\n\r\n";
}

} // namespace Testing
