#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace Engine {

class TcpListener;

/// A request to one of the routes of an `HttpServer`.
struct HttpRouteRequest {
    std::string method;
    std::string path;
    /// The route pattern's match of the path: the whole path first, then the captures.
    std::vector<std::string> match;
};

/// What a route answers. A route that sends nothing answers 404.
struct HttpRouteResponse {
    void Send(std::string body, std::string type = "text/plain")
    {
        status = 200;
        content = std::move(body);
        contentType = std::move(type);
    }

    int32_t status = 404;
    std::string contentType = "text/plain";
    std::string content;
};

/// A small HTTP/1.1 server for development tools: GET and HEAD on routes matched by regular expressions, one request a
/// connection. It listens on the loopback interface only, on a thread of its own; routes that touch the game run on
/// the main thread, at its next frame.
class HttpServer {
public:
    using Handler = std::function<void(const HttpRouteRequest&, HttpRouteResponse&)>;

    HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// Routes are added before `Start`. `methods` is a pattern too, such as "(GET|HEAD)".
    void AddRoute(const std::string& pattern, const std::string& methods, bool onMainThread, Handler handler);

    /// Port 0 takes any free one. Throws std::system_error when the port is taken.
    void Start(int32_t port);
    /// Waits for the request in progress; a main-thread route that has not run by then is abandoned.
    void Stop();
    ~HttpServer();

    bool isRunning() const { return m_listener != nullptr; }
    int32_t port() const;

    /// The answer to one request, as it would be sent: for tests, and for the server's own thread.
    std::string Answer(std::string_view request) const;

private:
    struct Route {
        std::regex pattern;
        std::regex methods;
        bool onMainThread = false;
        Handler handler;
    };

    void Serve();
    void Run(const Route& route, const HttpRouteRequest& request, HttpRouteResponse& response) const;

    std::vector<Route> m_routes;
    std::unique_ptr<TcpListener> m_listener;
    std::thread m_thread;
    std::atomic<bool> m_isStopping = false;
};

} // namespace Engine
