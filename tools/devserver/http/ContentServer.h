#pragma once

#include "devserver/http/HttpListener.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace DevServer {

/// A way for the content server to misbehave.
struct HttpFault {
    enum class Kind {
        /// Closes the connection after `afterBytes` of the body.
        Cut,
        /// Goes silent after `afterBytes` of the body.
        Stall,
        /// Sends the right number of bytes, all of them wrong.
        WrongBytes,
        /// Answers with `status`.
        ErrorStatus,
        /// Sends the whole file to a request for a range.
        IgnoreRange,
    };

    static constexpr int32_t kAlways = std::numeric_limits<int32_t>::max();

    Kind kind = Kind::ErrorStatus;
    /// The fault strikes requests whose path contains this.
    std::string pathPart;
    /// How many of them it strikes.
    int32_t times = 1;
    size_t afterBytes = 0;
    int32_t status = 503;
};

/// Serves a folder over HTTP with byte ranges, on loopback only. Any thread may call it.
class ContentServer {
public:
    /// Port 0 takes a free one. Throws when the port is in use.
    explicit ContentServer(std::filesystem::path root, uint16_t port = 0);

    uint16_t port() const { return m_listener.port(); }
    /// The address of a path below the root; without one, of the root, which has no final slash.
    std::string Url(std::string_view path = {}) const;

    /// Answers requests for exactly this path, such as "/gather/dot", in place of a file. A path such as
    /// "*/ServerList.json" stands for that name in any folder.
    void Route(std::string path, HttpListener::Handler handler);

    /// A request meets at most one fault: the oldest that matches.
    void AddFault(HttpFault fault);
    void ClearFaults();

    /// The latest requests since the last call, oldest first.
    std::vector<WebRequest> TakeRequests();

private:
    WebReply Answer(const WebRequest& request);
    void Record(const WebRequest& request);
    std::optional<HttpFault> TakeFault(std::string_view path);
    HttpListener::Handler FindRoute(const std::string& path);

    const std::filesystem::path m_root;
    std::mutex m_mutex;
    std::map<std::string, HttpListener::Handler> m_routes;
    std::vector<HttpFault> m_faults;
    std::deque<WebRequest> m_requests;
    /// Last, so that it starts after and stops before all that it uses.
    HttpListener m_listener;
};

} // namespace DevServer
