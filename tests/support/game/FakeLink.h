#pragma once

#include "devserver/game/sessions/Frames.h"
#include "engine/platform/net/Link.h"

namespace Testing {

/// Takes the place of the sockets for the rest of the run, without threads: a link opens at once, what the client
/// writes collects here, and the test plays the server.
class FakeLink {
public:
    /// The run's one, installed at the first call.
    static FakeLink& current();

    FakeLink();

    bool isOpen() const { return m_listener != nullptr; }

    /// The client finds them at its next update. These throw when it has no link.
    void Deliver(Engine::ByteView bytes) const;
    /// Masked as the development server masks it.
    void Deliver(const DevServer::Packet& packet) const;
    void Close(std::string error = {}) const;

    /// Takes the requests out of `written`.
    std::vector<DevServer::Packet> TakeRequests();

    Engine::Bytes written;
    int32_t lastDelayMs = 0;
    int32_t timesOpened = 0;
    /// When false, a link stays connecting.
    bool accepts = true;

private:
    class End;

    Engine::Link::Listener& listener() const;

    Engine::Link::Listener* m_listener = nullptr;
};

} // namespace Testing
