/*
 * Runs a WebSocket link as coroutines on one io_context, driven by a thread that the constructor
 * starts. One coroutine connects, tells the listener and then reads until an exception ends it,
 * which becomes the single OnClosed. Send may be called from other threads: it appends to a queue
 * under the mutex and starts a writing coroutine if none is at work. The Transport parameter
 * supplies the stream, its securing step and its own test for a peer that has left.
 */
#pragma once

// The WebSocket link over a transport, for the transport's source to compile.

#include "engine/platform/net/TcpSocket.h"
#include "engine/platform/net/WebSocketLink.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <fcntl.h>

#include <array>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine::WebSocket {

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using asio::ip::tcp;

constexpr size_t kLongestRead = 8192;

/// All but `Send` and the destructor runs on the link's one thread.
template <class Transport>
class Stream final : public Link {
public:
    Stream(WebSocketAddress address, Listener& listener) : m_address(std::move(address)), m_listener(listener)
    {
        asio::co_spawn(m_context, Converse(), asio::detached);
        m_thread = std::jthread([this] { m_context.run(); });
    }

    ~Stream() override
    {
        // Until the link is open its thread may be blocked in TcpSocket::Connect, where no posted
        // handler can run, so the socket is interrupted first.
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
            // The flag changes only under the mutex, here and in TakeQueued, so at most one
            // WriteOutbox runs. Beast allows no second write on a stream while one is pending.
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
            // A peer that leaves an open link is a normal end and gives an empty error. The same
            // code before the link is open is a failed connection and keeps its message.
            const bool hasPeerLeft =
                code == websocket::error::closed || code == asio::error::eof || Transport::HasPeerLeft(code);
            error = m_isOpen && hasPeerLeft ? "" : code.message();
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        m_listener.OnClosed(std::move(error));
    }

    asio::awaitable<void> Connect()
    {
        m_socket.Connect(m_address.host, m_address.port);
        // Asio gets a duplicate because it closes what it is given, while m_socket closes its own
        // descriptor. Both name the same socket, so Interrupt still reaches it.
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
            // This returns whatever part of a message has arrived, so a message of 10000 bytes
            // reaches the listener in at least two pieces, with no mark of where it ends.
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
            // Messages of 3 and 5 bytes leave ends of 3 and 8, and go out as bytes 0 to 3 and 3 to
            // 8, one WebSocket message each.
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
        // The emptied batch goes to the senders with its capacity. If nothing was queued, the flag
        // falls under the same lock, so the next Send starts a new writer.
        std::swap(m_writing, m_queued);
        m_isWriting = !m_writing.ends.empty();
        return m_isWriting;
    }

    const WebSocketAddress m_address;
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
    // Last, so that it is joined before the context, the transport and the queues it uses are
    // destroyed.
    std::jthread m_thread;
};

} // namespace Engine::WebSocket
