/*
 * Tells whether a host answers by having libcurl open a connection without sending a request, one
 * non-blocking step at each Poll.
 */
#include "engine/platform/net/Ping.h"

#include "engine/platform/net/Connection.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>

namespace Engine {

std::string Ping::UrlOf(std::string_view address, int32_t port)
{
    const bool bareIpv6 = std::ranges::count(address, ':') > 1 && !address.starts_with('[');
    if (bareIpv6) {
        return fmt::format("http://[{}]:{}", address, port);
    }
    const bool hasPort = address.find(':') != std::string_view::npos && !address.ends_with(']');
    return hasPort ? fmt::format("http://{}", address) : fmt::format("http://{}:{}", address, port);
}

Ping::Ping(std::string_view address, int32_t port) : m_connection(std::make_unique<Connection>(UrlOf(address, port)))
{
    m_connection->Set(CURLOPT_CONNECT_ONLY, 1L);
    // An empty proxy overrides the environment's, which would otherwise answer in the host's
    // place.
    m_connection->Set(CURLOPT_PROXY, "");
    Poll();
}

Ping::~Ping() = default;

bool Ping::Poll()
{
    if (const std::optional<CURLcode> outcome = m_connection ? m_connection->Step() : std::nullopt) {
        m_answered = *outcome == CURLE_OK || m_connection->Get<long>(CURLINFO_OS_ERRNO) == ECONNREFUSED;
        // Later polls skip the step and return the stored answer.
        m_connection.reset();
    }
    return m_answered;
}

} // namespace Engine
