#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Connection;

/// Probes a host by opening a TCP connection, which needs no privilege. A refusal is an answer too.
class Ping {
public:
    /// `address` is a host's name or number, and may end in a ":port" that replaces `port`.
    explicit Ping(std::string_view address, int32_t port = 80);
    ~Ping();

    /// Advances the probe without blocking; true once the host has answered.
    /// It stays false for a host that never does: the caller decides how long to wait.
    bool Poll();

    /// What a probe connects to: "http://HOST:PORT", with a bare IPv6 address put in brackets.
    static std::string UrlOf(std::string_view address, int32_t port);

private:
    std::unique_ptr<Connection> m_connection;
    bool m_answered = false;
};

} // namespace Engine
