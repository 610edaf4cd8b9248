#pragma once

#include "engine/core/Bytes.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {

/// A lasting stream of bytes to a server, served by threads of its own. Destroying it closes it, drops what has not
/// been sent, and joins the threads.
class Link {
public:
    /// Called on one of the link's threads, in this order, and no more once the link is destroyed.
    class Listener {
    public:
        virtual ~Listener() = default;

        virtual void OnOpened() = 0;
        virtual void OnReceived(ByteView bytes) = 0;
        /// After the last bytes, or in place of `OnOpened`. `error` is empty when the peer has closed in good order.
        virtual void OnClosed(std::string error) = 0;
    };

    using Opener = std::function<std::unique_ptr<Link>(const std::string& host, int32_t port, Listener& listener)>;

    /// Starts to connect: by WebSocket to "<host>:<port>" when the host begins "ws://" or "wss://", otherwise by TCP.
    /// The certificate of a "wss://" server must be trusted and must name the host. Main thread only.
    static std::unique_ptr<Link> Open(const std::string& host, int32_t port, Listener& listener);
    /// Has `Open` call this for the rest of the run: for a port to another platform, or a test.
    static void Install(Opener opener);

    virtual ~Link() = default;

    /// Queues a copy of the bytes; a WebSocket sends them as one binary message. On TCP they, and all behind them, wait
    /// for `delayMs` of real time first.
    virtual void Send(ByteView bytes, int32_t delayMs) = 0;
};

} // namespace Engine
