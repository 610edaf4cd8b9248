/*
 * Chooses how a link to a server is made: an installed opener comes first, then the host's prefix
 * decides between WebSocket and TCP.
 */
#include "engine/platform/net/Link.h"

#include "engine/core/Service.h"
#include "engine/platform/net/TcpLink.h"
#include "engine/platform/net/WebSocketLink.h"

namespace Engine {

namespace {

struct InstalledOpener {
    Link::Opener open;
};

} // namespace

std::unique_ptr<Link> Link::Open(const std::string& host, int32_t port, Listener& listener)
{
    // An empty std::function tests false, so installing one brings back the built-in choice.
    if (const Opener& open = Service<InstalledOpener>().open) {
        return open(host, port, listener);
    }
    if (host.starts_with("ws://") || host.starts_with("wss://")) {
        return OpenWebSocket(host + ':' + std::to_string(port), listener);
    }
    return std::make_unique<TcpLink>(host, port, listener);
}

void Link::Install(Opener opener)
{
    Service<InstalledOpener>().open = std::move(opener);
}

} // namespace Engine
