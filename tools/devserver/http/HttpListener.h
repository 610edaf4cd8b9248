#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace DevServer {

struct WebRequest {
    std::string method;
    /// Unescaped, without the query.
    std::string path;
    std::string query;
    /// By lower-case name.
    std::map<std::string, std::string> headers;
    std::string body;

    /// Empty when absent.
    std::string Header(const std::string& lowerCaseName) const;
};

struct WebReply {
    int32_t status = 200;
    std::string body;
    std::map<std::string, std::string> headers;
    /// Announces the whole body but sends only this much of it, and then closes the connection.
    std::optional<size_t> sendOnly;
    /// With `sendOnly`: keeps the connection open and silent until the client gives up.
    bool stall = false;
};

/// Speaks HTTP/1.1 on the loopback interface, on a thread of its own, for as long as it lives.
class HttpListener {
public:
    /// Called on the listener's thread. An exception is answered with status 500.
    using Handler = std::function<WebReply(const WebRequest&)>;

    /// Port 0 takes a free one. Throws when the port is in use.
    HttpListener(uint16_t port, Handler handler);
    ~HttpListener();

    uint16_t port() const;

private:
    class Loop;
    std::unique_ptr<Loop> m_loop;
};

} // namespace DevServer
