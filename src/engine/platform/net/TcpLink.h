#pragma once

#include "engine/platform/net/Link.h"
#include "engine/platform/net/TcpSocket.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace Engine {

/// A link over TCP, with a thread that connects and receives and another that sends. Private to this folder.
class TcpLink final : public Link {
public:
    /// A write that waits `sendTimeout` for a peer that takes nothing in fails, and the link closes with its error.
    TcpLink(std::string host, int32_t port, Listener& listener,
            std::chrono::milliseconds sendTimeout = TcpSocket::kSendTimeout);
    ~TcpLink() override;

    void Send(ByteView bytes, int32_t delayMs) override;

private:
    /// Two of these change places between the sender and its thread, so that steady sending allocates nothing.
    struct Batch {
        struct Pause {
            size_t offset;
            std::chrono::milliseconds length;
        };

        Bytes bytes;
        std::vector<Pause> pauses;
    };

    void Receive(const std::string& host, int32_t port);
    void SendAll();
    bool TakeQueued(Batch& batch);
    void Write(const Batch& batch);

    Listener& m_listener;
    TcpSocket m_socket;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    Batch m_queued;
    std::string m_sendError;
    bool m_isClosing = false;

    /// Last, so that they start after and end before all that they use.
    std::jthread m_sendThread;
    std::jthread m_recvThread;
};

} // namespace Engine
