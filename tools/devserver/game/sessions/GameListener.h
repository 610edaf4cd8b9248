#pragma once

#include "engine/core/Bytes.h"

#include <chrono>
#include <memory>

namespace DevServer {

/// A client's connection. For the listener's thread only.
class Peer {
public:
    virtual ~Peer() = default;

    /// One write, or one binary message.
    virtual void Send(Engine::Bytes bytes) = 0;
    /// Ends the connection once all has been written. Nothing more is sent or received.
    virtual void Close() = 0;
};

/// Takes TCP and WebSocket clients on the loopback interface, on a thread of its own, for as long as it lives. The two
/// need a port each, because on TCP the server speaks first.
class GameListener {
public:
    /// Told of a new client, which expires when it has left. Gives the sink for its bytes.
    using Greeter = std::function<Engine::ByteSink(std::weak_ptr<Peer>)>;

    /// Port 0 takes a free one. Throws when a port is in use.
    GameListener(uint16_t tcpPort, uint16_t webSocketPort, Greeter greeter);
    ~GameListener();

    uint16_t tcpPort() const;
    uint16_t webSocketPort() const;

    /// From another thread: runs `work` on the listener's, waits for it, and throws what it threw.
    void Run(const std::function<void()>& work);
    /// From the listener's thread.
    void RunAfter(std::chrono::milliseconds delay, std::function<void()> work);

private:
    class Loop;
    std::unique_ptr<Loop> m_loop;
};

} // namespace DevServer
