/*
 * Runs a TCP and a WebSocket server on one io_context and one thread. Two accept loops turn each
 * new socket into a Connection, whose Serve routine asks the greeter for a sink and feeds it the
 * bytes read, while Send queues bytes for a writer routine. Connections hold no locks, so other
 * threads have to go through Run to reach them. The thread starts only once the loop is wholly
 * built.
 */
#include "devserver/game/sessions/GameListener.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <array>
#include <deque>
#include <future>
#include <thread>

namespace DevServer {

using namespace Engine;

namespace {

namespace asio = boost::asio;
using asio::use_awaitable;
using asio::ip::tcp;
using WebSocket = boost::beast::websocket::stream<tcp::socket, false>;

constexpr size_t kLongestRead = 8192;

/// Its routines end with an exception when the client leaves, and it ends with the last of them.
template <class Stream>
class Connection final : public Peer, public std::enable_shared_from_this<Connection<Stream>> {
public:
    explicit Connection(tcp::socket socket) : m_stream(std::move(socket)) {}

    // Static with a shared pointer as its parameter, so the coroutine itself keeps the connection
    // alive while it waits. The greeter is given only a weak pointer.
    static asio::awaitable<void> Serve(std::shared_ptr<Connection> self, GameListener::Greeter greet)
    {
        if constexpr (kIsWebSocket) {
            // The handshake has to be done before the greeter runs, since the greeter may send at
            // once.
            co_await self->m_stream.async_accept(use_awaitable);
            self->m_stream.binary(true);
        }
        const ByteSink sink = greet(self);
        std::array<uint8_t, kLongestRead> buffer;
        // Reading goes on after a close, since unread bytes would turn it into a reset.
        for (;;) {
            const size_t count = co_await self->m_stream.async_read_some(asio::buffer(buffer), use_awaitable);
            if (!self->m_isClosing) {
                sink({buffer.data(), count});
            }
        }
    }

    void Send(Bytes bytes) override
    {
        if (m_isClosing) {
            return;
        }
        m_outbox.push_back(std::move(bytes));
        // The front stays queued until its write is done, so a size of 1 means that no writer was
        // running. A second Send finds 2 and only queues, which keeps writes from overlapping.
        if (m_outbox.size() == 1) {
            asio::co_spawn(m_stream.get_executor(), WriteOutbox(this->shared_from_this()), asio::detached);
        }
    }

    void Close() override
    {
        m_isClosing = true;
        // With bytes still queued only the flag is set, and WriteOutbox calls Close again once the
        // queue is empty. Only the sending half is shut, so Serve reads on until the client
        // leaves.
        if (m_outbox.empty()) {
            boost::system::error_code ignored;
            boost::beast::get_lowest_layer(m_stream).shutdown(tcp::socket::shutdown_send, ignored);
        }
    }

private:
    static constexpr bool kIsWebSocket = std::is_same_v<Stream, WebSocket>;

    static asio::awaitable<void> WriteOutbox(std::shared_ptr<Connection> self)
    {
        for (; !self->m_outbox.empty(); self->m_outbox.pop_front()) {
            const auto bytes = asio::buffer(self->m_outbox.front());
            if constexpr (kIsWebSocket) {
                co_await self->m_stream.async_write(bytes, use_awaitable);
            } else {
                co_await asio::async_write(self->m_stream, bytes, use_awaitable);
            }
        }
        if (self->m_isClosing) {
            self->Close();
        }
    }

    Stream m_stream;
    std::deque<Bytes> m_outbox;
    bool m_isClosing = false;
};

} // namespace

class GameListener::Loop {
public:
    Loop(uint16_t tcpPort, uint16_t webSocketPort, Greeter greeter)
        : tcpAcceptor(context, {asio::ip::address_v4::loopback(), tcpPort}),
          webSocketAcceptor(context, {asio::ip::address_v4::loopback(), webSocketPort})
    {
        asio::co_spawn(context, Accept<tcp::socket>(tcpAcceptor, greeter), asio::detached);
        asio::co_spawn(context, Accept<WebSocket>(webSocketAcceptor, greeter), asio::detached);
    }

    // Without the stop, the waiting accept loops would keep run from returning, and the join of
    // the thread would never end.
    ~Loop() { context.stop(); }

    asio::io_context context;
    tcp::acceptor tcpAcceptor;
    tcp::acceptor webSocketAcceptor;
    const uint16_t tcpPort = tcpAcceptor.local_endpoint().port();
    const uint16_t webSocketPort = webSocketAcceptor.local_endpoint().port();
    // Declared last so that it is destroyed, and thus joined, first, while the context and the
    // acceptors still exist.
    std::jthread thread;

private:
    template <class Stream>
    asio::awaitable<void> Accept(tcp::acceptor& acceptor, Greeter greeter)
    {
        for (;;) {
            // The error is taken as a value, so one failed accept does not end the loop with an
            // exception.
            boost::system::error_code error;
            tcp::socket socket = co_await acceptor.async_accept(asio::redirect_error(use_awaitable, error));
            if (!error) {
                socket.set_option(tcp::no_delay(true), error);
                const auto connection = std::make_shared<Connection<Stream>>(std::move(socket));
                asio::co_spawn(context, Connection<Stream>::Serve(connection, greeter), asio::detached);
            }
        }
    }
};

GameListener::GameListener(uint16_t tcpPort, uint16_t webSocketPort, Greeter greeter)
    : m_loop(std::make_unique<Loop>(tcpPort, webSocketPort, std::move(greeter)))
{
    m_loop->thread = std::jthread([&context = m_loop->context] { context.run(); });
}

GameListener::~GameListener() = default;

uint16_t GameListener::tcpPort() const
{
    return m_loop->tcpPort;
}

uint16_t GameListener::webSocketPort() const
{
    return m_loop->webSocketPort;
}

void GameListener::Run(const std::function<void()>& work)
{
    std::packaged_task<void()> task(work);
    std::future<void> outcome = task.get_future();
    asio::post(m_loop->context, [task = std::move(task)]() mutable { task(); });
    // Waits for the task and rethrows its exception. On the listener's own thread this would wait
    // for ever, since that thread would have to run the task.
    outcome.get();
}

void GameListener::RunAfter(std::chrono::milliseconds delay, std::function<void()> work)
{
    const auto timer = std::make_shared<asio::steady_timer>(m_loop->context, delay);
    // The handler holds its own timer, since destroying the timer would cancel the wait. Work
    // still waiting when the listener is destroyed is dropped.
    timer->async_wait([timer, work = std::move(work)](boost::system::error_code) { work(); });
}

} // namespace DevServer
