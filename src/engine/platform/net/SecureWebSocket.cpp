/*
 * Supplies the TLS transport for WebSocket::Stream and opens links with it. Secure sets the checks
 * on the socket beneath the WebSocket stream and then performs the TLS handshake, so every setting
 * must come before it.
 */
#include "engine/platform/net/WebSocketStream.h"

#include <boost/asio/ssl.hpp>
#include <boost/beast/websocket/ssl.hpp>

namespace Engine {

namespace WebSocket {
namespace {

using TlsSocket = asio::ssl::stream<tcp::socket>;

struct SecureTransport {
    explicit SecureTransport(asio::io_context& context) : stream(context, tls) {}

    asio::awaitable<void> Secure(const std::string& host)
    {
        tls.set_default_verify_paths();
        TlsSocket& socket = stream.next_layer();
        socket.set_verify_mode(asio::ssl::verify_peer);
        // verify_peer alone checks the certificate's chain; this also requires the certificate to
        // name the host.
        socket.set_verify_callback(asio::ssl::host_name_verification(host));
        SSL_set_min_proto_version(socket.native_handle(), TLS1_2_VERSION);
        // Names the host in the handshake, so that a server with several certificates can choose
        // the right one.
        SSL_set_tlsext_host_name(socket.native_handle(), host.c_str());
        co_await socket.async_handshake(TlsSocket::client, asio::use_awaitable);
    }

    /// A peer that closes the connection without TLS's farewell.
    static bool HasPeerLeft(const boost::system::error_code& code)
    {
        return code == asio::ssl::error::stream_truncated;
    }

    // Declared before the stream, which is constructed from it.
    asio::ssl::context tls{asio::ssl::context::tls_client};
    websocket::stream<TlsSocket, false> stream;
};

} // namespace
} // namespace WebSocket

std::unique_ptr<Link> OpenSecureWebSocket(WebSocketAddress address, Link::Listener& listener)
{
    return std::make_unique<WebSocket::Stream<WebSocket::SecureTransport>>(std::move(address), listener);
}

} // namespace Engine
