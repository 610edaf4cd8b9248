#include "engine/platform/net/WebSocketLink.h"

#include "engine/core/Text.h"
#include "engine/platform/net/TcpSocket.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <fcntl.h>

#include <array>
#include <mutex>
#include <thread>

namespace Engine {

namespace {

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using asio::ip::tcp;
using TlsSocket = asio::ssl::stream<tcp::socket>;

constexpr size_t kLongestRead = 8192;
constexpr int32_t kPlainPort = 80;
constexpr int32_t kSecurePort = 443;

struct Address {
    explicit Address(const std::string& text) : isSecure(text.starts_with("wss://"))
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

    bool isSecure;
    std::string authority;
    std::string host;
    int32_t port;
    std::string path;
};

struct PlainTransport {
    explicit PlainTransport(asio::io_context& context) : stream(context) {}
    asio::awaitable<void> Secure(const std::string&) { co_return; }

    websocket::stream<tcp::socket, false> stream;
};

struct SecureTransport {
    explicit SecureTransport(asio::io_context& context) : stream(context, tls) {}

    asio::awaitable<void> Secure(const std::string& host)
    {
        tls.set_default_verify_paths();
        TlsSocket& socket = stream.next_layer();
        socket.set_verify_mode(asio::ssl::verify_peer);
        socket.set_verify_callback(asio::ssl::host_name_verification(host));
        SSL_set_min_proto_version(socket.native_handle(), TLS1_2_VERSION);
        SSL_set_tlsext_host_name(socket.native_handle(), host.c_str());
        co_await socket.async_handshake(TlsSocket::client, asio::use_awaitable);
    }

    asio::ssl::context tls{asio::ssl::context::tls_client};
    websocket::stream<TlsSocket, false> stream;
};

/// All but `Send` and the destructor runs on the link's one thread.
template <class Transport>
class WebSocketLink final : public Link {
public:
    WebSocketLink(Address address, Listener& listener) : m_address(std::move(address)), m_listener(listener)
    {
        asio::co_spawn(m_context, Converse(), asio::detached);
        m_thread = std::jthread([this] { m_context.run(); });
    }

    ~WebSocketLink() override
    {
        if (!m_isOpen) {
            m_socket.Interrupt();
        }
        // The farewell goes out if it can at once. Nobody waits for its answer.
        asio::post(m_context, [this] {
            if (stream().is_open()) {
                stream().async_close(websocket::close_code::normal, asio::detached);
            }
            m_context.stop();
        });
    }

    void Send(ByteView bytes, int32_t) override
    {
        bool isIdle = false;
        {
            const std::lock_guard lock(m_mutex);
            m_queued.bytes.insert(m_queued.bytes.end(), bytes.begin(), bytes.end());
            m_queued.ends.push_back(m_queued.bytes.size());
            isIdle = !std::exchange(m_isWriting, true);
        }
        if (isIdle) {
            asio::post(m_context, [this] { asio::co_spawn(m_context, WriteOutbox(), asio::detached); });
        }
    }

private:
    auto& stream() { return m_transport.stream; }

    asio::awaitable<void> Converse()
    {
        std::string error;
        try {
            co_await Connect();
            co_await ReadForEver();
        } catch (const boost::system::system_error& failure) {
            const boost::system::error_code code = failure.code();
            const bool hasPeerLeft = code == websocket::error::closed || code == asio::error::eof ||
                                     code == asio::ssl::error::stream_truncated;
            error = m_isOpen && hasPeerLeft ? "" : code.message();
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        m_listener.OnClosed(std::move(error));
    }

    asio::awaitable<void> Connect()
    {
        m_socket.Connect(m_address.host, m_address.port);
        boost::beast::get_lowest_layer(stream()).assign(tcp::v4(), fcntl(m_socket.descriptor(), F_DUPFD_CLOEXEC, 0));
        co_await m_transport.Secure(m_address.host);
        co_await stream().async_handshake(m_address.authority, m_address.path, asio::use_awaitable);
        stream().binary(true);
        stream().auto_fragment(false);
        m_isOpen = true;
        m_listener.OnOpened();
    }

    asio::awaitable<void> ReadForEver()
    {
        std::array<uint8_t, kLongestRead> buffer;
        for (;;) {
            const size_t count = co_await stream().async_read_some(asio::buffer(buffer), asio::use_awaitable);
            if (stream().got_binary()) {
                m_listener.OnReceived({buffer.data(), count});
            }
        }
    }

    /// A write that fails ends the stream, which the reader then reports.
    asio::awaitable<void> WriteOutbox()
    {
        while (TakeQueued()) {
            const ByteView bytes = m_writing.bytes;
            size_t start = 0;
            for (const size_t end : m_writing.ends) {
                co_await stream().async_write(asio::buffer(bytes.data() + start, end - start), asio::use_awaitable);
                start = end;
            }
        }
    }

    bool TakeQueued()
    {
        m_writing.bytes.clear();
        m_writing.ends.clear();
        const std::lock_guard lock(m_mutex);
        std::swap(m_writing, m_queued);
        m_isWriting = !m_writing.ends.empty();
        return m_isWriting;
    }

    const Address m_address;
    Listener& m_listener;
    TcpSocket m_socket;
    asio::io_context m_context;
    Transport m_transport{m_context};
    /// Two of these change places between the sender and the link's thread, so that steady sending allocates nothing.
    struct Batch {
        Bytes bytes;
        /// Where each message ends.
        std::vector<size_t> ends;
    };

    std::mutex m_mutex;
    Batch m_queued;
    bool m_isWriting = false;
    Batch m_writing;
    std::atomic<bool> m_isOpen = false;
    std::jthread m_thread;
};

} // namespace

std::unique_ptr<Link> OpenWebSocket(const std::string& address, Link::Listener& listener)
{
    const Address parsed(address);
    if (parsed.isSecure) {
        return std::make_unique<WebSocketLink<SecureTransport>>(parsed, listener);
    }
    return std::make_unique<WebSocketLink<PlainTransport>>(parsed, listener);
}

} // namespace Engine
