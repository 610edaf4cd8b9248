/*
 * Answers HTTP requests one after another on a single thread. Serve accepts a connection, reads
 * the request's head, passes it to Answer and writes back the text that Compose made. Answer takes
 * the first route that fits both path and method, and Run calls its handler in place or posts it
 * to the main thread and waits. Serve and a waiting Run both look at m_isStopping, which Stop
 * sets. The routes are read without a lock, so they must be complete before Start.
 */
#include "engine/platform/net/HttpServer.h"

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/platform/net/TcpListener.h"

#include <chrono>
#include <future>

namespace Engine {

namespace {

/// A request whose head grows past this is not one that these tools send.
constexpr size_t kLongestHead = 16 * 1024;
// How often a waiting Run looks at m_isStopping, and so about how long Stop may be held up by a
// main-thread route.
constexpr auto kHttpServerGlance = std::chrono::milliseconds(10);

std::string_view ReasonOf(int32_t status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 405:
        return "Method Not Allowed";
    default:
        return "Not Found";
    }
}

// Content-Length gives the size of the content even when the body is left out, as an answer to
// HEAD should.
std::string Compose(const HttpRouteResponse& response, bool withBody)
{
    std::string text = "HTTP/1.1 " + std::to_string(response.status) + " " + std::string(ReasonOf(response.status)) +
                       "\r\nContent-Type: " + response.contentType +
                       "\r\nContent-Length: " + std::to_string(response.content.size()) +
                       "\r\nConnection: close\r\n\r\n";
    if (withBody) {
        text += response.content;
    }
    return text;
}

} // namespace

HttpServer::HttpServer() = default;

HttpServer::~HttpServer()
{
    Stop();
}

void HttpServer::AddRoute(const std::string& pattern, const std::string& methods, bool onMainThread, Handler handler)
{
    // A malformed pattern throws std::regex_error here, not at the first request. The order of
    // adding counts, since Answer takes the first fit.
    m_routes.push_back({std::regex(pattern), std::regex(methods), onMainThread, std::move(handler)});
}

void HttpServer::Start(int32_t port)
{
    Stop();
    m_listener = std::make_unique<TcpListener>(port);
    // Cleared before the thread exists: an earlier Stop left it set, and Run would then give up on
    // main-thread routes.
    m_isStopping = false;
    m_thread = std::thread([this] { Serve(); });
}

void HttpServer::Stop()
{
    if (!m_listener) {
        return;
    }
    // The flag comes before the shutdown, so that Serve takes a failing Accept for the end and Run
    // stops waiting. The listener is freed only after the join, because Serve uses it until then.
    m_isStopping = true;
    m_listener->Shutdown();
    m_thread.join();
    m_listener.reset();
}

int32_t HttpServer::port() const
{
    return m_listener ? m_listener->port() : 0;
}

void HttpServer::Serve()
{
    try {
        while (const std::unique_ptr<TcpStream> connection = m_listener->Accept()) {
            try {
                std::string head;
                uint8_t buffer[4096];
                // The search covers the whole head each time, since the blank line may be split
                // between two reads. The size is tested before a read, so a head can reach 16383 +
                // 4096 = 20479 bytes.
                while (head.find("\r\n\r\n") == std::string::npos && head.size() < kLongestHead) {
                    const size_t count = connection->Read(buffer);
                    if (count == 0) {
                        break;
                    }
                    head.append(reinterpret_cast<const char*>(buffer), count);
                }
                const std::string answer = Answer(head);
                connection->Write({reinterpret_cast<const uint8_t*>(answer.data()), answer.size()});
                connection->Shutdown();
            } catch (const std::exception& error) {
                // A failure here, a handler's exception included, costs only this connection; one
                // from Accept ends the loop.
                Log::Warning(std::string("HttpServer: ") + error.what());
            }
        }
    } catch (const std::exception& error) {
        if (!m_isStopping) {
            Log::Error(std::string("HttpServer: ") + error.what());
        }
    }
}

std::string HttpServer::Answer(std::string_view request) const
{
    HttpRouteResponse response;
    const size_t lineEnd = request.find("\r\n");
    const std::string_view line = request.substr(0, lineEnd);
    const size_t first = line.find(' ');
    const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (lineEnd == std::string_view::npos || second == std::string_view::npos) {
        response.status = 400;
        return Compose(response, true);
    }
    // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so the method is "GET" and the path the 2
    // characters from 4, "/a".
    HttpRouteRequest parsed{
        std::string(line.substr(0, first)), std::string(line.substr(first + 1, second - first - 1)), {}};
    bool methodRefused = false;
    for (const Route& route : m_routes) {
        std::smatch match;
        // The pattern may match any part of the path unless it is anchored, while the method must
        // match in full.
        if (!std::regex_search(parsed.path, match, route.pattern)) {
            continue;
        }
        if (!std::regex_match(parsed.method, route.methods)) {
            // A later route may still accept the method; 405 is the answer only if none does.
            methodRefused = true;
            continue;
        }
        parsed.match.assign(match.begin(), match.end());
        Run(route, parsed, response);
        return Compose(response, parsed.method != "HEAD");
    }
    response.status = methodRefused ? 405 : 404;
    return Compose(response, true);
}

void HttpServer::Run(const Route& route, const HttpRouteRequest& request, HttpRouteResponse& response) const
{
    // On the main thread the handler runs directly, since waiting for a posted task there would
    // block the thread that has to run it.
    if (!route.onMainThread || Dispatcher::IsMainThread()) {
        route.handler(request, response);
        return;
    }
    // Run may return before the task has run, so the task shares the promise and holds its own
    // copies of the request and handler.
    auto done = std::make_shared<std::promise<HttpRouteResponse>>();
    std::future<HttpRouteResponse> answer = done->get_future();
    Dispatcher::Post([done, request, handler = route.handler] {
        HttpRouteResponse response;
        try {
            handler(request, response);
        } catch (...) {
            done->set_exception(std::current_exception());
            return;
        }
        done->set_value(std::move(response));
    });
    while (answer.wait_for(kHttpServerGlance) != std::future_status::ready) {
        if (m_isStopping) {
            // The response keeps its default status, 404.
            return;
        }
    }
    // Rethrows here what the handler threw on the main thread.
    response = answer.get();
}

} // namespace Engine
