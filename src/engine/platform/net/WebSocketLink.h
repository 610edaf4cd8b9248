#pragma once

#include "engine/platform/net/Link.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

/// A link to a "ws://" or "wss://" address. Text messages are ignored. Private to this folder.
std::unique_ptr<Link> OpenWebSocket(const std::string& address, Link::Listener& listener);

/// Where a WebSocket link goes, as its address tells it.
struct WebSocketAddress {
    explicit WebSocketAddress(const std::string& text);

    bool isSecure;
    std::string authority;
    std::string host;
    int32_t port;
    std::string path;
};

/// The link over plain TCP and over TLS. Each is compiled in a source of its own, since the stream's code for one
/// transport takes longer to compile than most sources do in all.
std::unique_ptr<Link> OpenPlainWebSocket(WebSocketAddress address, Link::Listener& listener);
std::unique_ptr<Link> OpenSecureWebSocket(WebSocketAddress address, Link::Listener& listener);

} // namespace Engine
