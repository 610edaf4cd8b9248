/*
 * Splits a WebSocket address into its parts and opens the link over TLS or plain TCP, as the
 * scheme asks.
 */
#include "engine/platform/net/WebSocketLink.h"

#include "engine/core/Text.h"

namespace Engine {

namespace {

constexpr int32_t kPlainPort = 80;
constexpr int32_t kSecurePort = 443;

} // namespace

WebSocketAddress::WebSocketAddress(const std::string& text) : isSecure(text.starts_with("wss://"))
{
    const size_t start = text.find("//") + 2;
    const size_t slash = text.find('/', start);
    authority = text.substr(start, slash - start);
    path = slash == std::string::npos ? "/" : text.substr(slash);

    const size_t colon = authority.find(':');
    host = authority.substr(0, colon);
    port = isSecure ? kSecurePort : kPlainPort;
    if (colon != std::string::npos) {
        port = Text::ParseInt32(authority.substr(colon + 1)).value_or(-1);
    }
}

std::unique_ptr<Link> OpenWebSocket(const std::string& address, Link::Listener& listener)
{
    WebSocketAddress parsed(address);
    if (parsed.isSecure) {
        return OpenSecureWebSocket(std::move(parsed), listener);
    }
    return OpenPlainWebSocket(std::move(parsed), listener);
}

} // namespace Engine
