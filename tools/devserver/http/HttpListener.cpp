/*
 * Accepts loopback connections and turns each HTTP request into a WebRequest for the handler, then
 * writes its WebReply back. One thread runs the io_context, with a coroutine that accepts and one
 * more for each connection. A connection serves its requests in turn until the client leaves, asks
 * to close, or gets a deliberately shortened reply.
 */
#include "devserver/http/HttpListener.h"

#include "engine/core/Text.h"
#include "engine/platform/net/Url.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <fmt/format.h>

#include <thread>

namespace DevServer {

namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using asio::ip::tcp;

constexpr uint64_t kMaxRequestBody = 64 * 1024 * 1024;
constexpr int32_t kStatusInternalError = 500;

WebRequest Convert(const http::request<http::string_body>& message)
{
    const std::string target(message.target());
    const size_t mark = target.find('?');
    WebRequest request{.method = std::string(message.method_string()),
                       .path = Engine::Url::Unescape(target.substr(0, mark)),
                       .query = mark == std::string::npos ? "" : target.substr(mark + 1),
                       .body = message.body()};
    for (const auto& field : message) {
        request.headers[Engine::Text::ToLower(std::string(field.name_string()))] = std::string(field.value());
    }
    return request;
}

// The length announced is that of the whole body, even if less follows: with 10 bytes and a
// `sendOnly` of 4, the header says 10 and 4 are sent. HEAD gets the same headers and no body. A
// limit beyond the body sends all of it.
std::string Serialise(const WebReply& reply, bool withBody)
{
    const std::string reason(http::obsolete_reason(http::int_to_status(reply.status)));
    std::string text = fmt::format("HTTP/1.1 {} {}\r\nContent-Length: {}\r\n", reply.status, reason, reply.body.size());
    for (const auto& [name, value] : reply.headers) {
        text += fmt::format("{}: {}\r\n", name, value);
    }
    text += "\r\n";
    return text.append(reply.body, 0, withBody ? reply.sendOnly.value_or(reply.body.size()) : 0);
}

} // namespace

std::string WebRequest::Header(const std::string& lowerCaseName) const
{
    const auto found = headers.find(lowerCaseName);
    return found == headers.end() ? "" : found->second;
}

class HttpListener::Loop {
public:
    Loop(uint16_t port, Handler handler)
        : m_handler(std::move(handler)),
          m_acceptor(m_context, {asio::ip::address_v4::loopback(), port}),
          m_port(m_acceptor.local_endpoint().port())
    {
        // Queued before the thread starts, because run() returns at once when the context has no
        // work.
        asio::co_spawn(m_context, Accept(), asio::detached);
        m_thread = std::jthread([this] { m_context.run(); });
    }

    // Makes run() return. The thread is the last member and so is destroyed first, which joins it
    // before the context and the handler go.
    ~Loop() { m_context.stop(); }

    uint16_t port() const { return m_port; }

private:
    asio::awaitable<void> Accept()
    {
        for (;;) {
            boost::system::error_code error;
            tcp::socket socket = co_await m_acceptor.async_accept(asio::redirect_error(asio::use_awaitable, error));
            if (!error) {
                asio::co_spawn(m_context, Serve(std::move(socket)), asio::detached);
            }
        }
    }

    /// Ends with an exception, which closes the socket, when the client leaves or sends nonsense.
    asio::awaitable<void> Serve(tcp::socket socket)
    {
        // Outlives each parser, as a read may already have taken in the beginning of the next
        // request.
        boost::beast::flat_buffer buffer;
        for (bool open = true; open;) {
            http::request_parser<http::string_body> parser;
            parser.body_limit(kMaxRequestBody);
            co_await http::async_read(socket, buffer, parser, asio::use_awaitable);

            const WebReply reply = Answer(Convert(parser.get()));
            const std::string text = Serialise(reply, parser.get().method() != http::verb::head);
            co_await asio::async_write(socket, asio::buffer(text), asio::use_awaitable);
            if (reply.stall) {
                char ignored = 0;
                // Waits until the client sends something or disconnects; a disconnection throws
                // and ends the coroutine.
                co_await socket.async_read_some(asio::buffer(&ignored, 1), asio::use_awaitable);
            }
            // After a shortened body the client still counts on the missing bytes, so another
            // reply on this connection would be taken for them.
            open = parser.get().keep_alive() && !reply.sendOnly;
        }
    }

    // Runs on the one thread that drives all connections, so handlers never overlap and a slow one
    // delays everybody. Without the catch, an exception would end the connection with no reply.
    WebReply Answer(const WebRequest& request) const
    {
        try {
            return m_handler(request);
        } catch (const std::exception& error) {
            return {kStatusInternalError, error.what()};
        }
    }

    Handler m_handler;
    asio::io_context m_context;
    tcp::acceptor m_acceptor;
    uint16_t m_port;
    std::jthread m_thread;
};

HttpListener::HttpListener(uint16_t port, Handler handler) : m_loop(std::make_unique<Loop>(port, std::move(handler))) {}

// Defined here, where Loop is complete, as the unique_ptr needs that to delete it.
HttpListener::~HttpListener() = default;

uint16_t HttpListener::port() const
{
    return m_loop->port();
}

} // namespace DevServer
