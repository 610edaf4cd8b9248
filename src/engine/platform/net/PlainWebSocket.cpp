/*
 * Supplies the unencrypted transport for WebSocket::Stream and opens links with it. It has the
 * same members as its TLS counterpart, but Secure finishes at once and no error code counts as the
 * peer having left.
 */
#include "engine/platform/net/WebSocketStream.h"

namespace Engine {

namespace WebSocket {
namespace {

struct PlainTransport {
    explicit PlainTransport(asio::io_context& context) : stream(context) {}
    asio::awaitable<void> Secure(const std::string&) { co_return; }
    static bool HasPeerLeft(const boost::system::error_code&) { return false; }

    websocket::stream<tcp::socket, false> stream;
};

} // namespace
} // namespace WebSocket

std::unique_ptr<Link> OpenPlainWebSocket(WebSocketAddress address, Link::Listener& listener)
{
    return std::make_unique<WebSocket::Stream<WebSocket::PlainTransport>>(std::move(address), listener);
}

} // namespace Engine
