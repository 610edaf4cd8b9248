#pragma once

#include "engine/core/Bytes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

namespace Engine {

/// One accepted connection. Blocking; failures throw std::system_error.
class TcpStream {
public:
    explicit TcpStream(int descriptor) : m_descriptor(descriptor) {}
    ~TcpStream();
    TcpStream(const TcpStream&) = delete;
    TcpStream& operator=(const TcpStream&) = delete;

    /// The number of bytes read; 0 once the peer has closed its side.
    size_t Read(std::span<uint8_t> buffer) const;
    void Write(ByteView bytes) const;
    /// Ends both directions; the descriptor closes with the object.
    void Shutdown() const;

private:
    const int m_descriptor;
};

/// Listens for TCP connections on the loopback interface only, so that nothing outside this machine can reach what
/// it serves. `Accept` blocks; `Shutdown`, from any thread, wakes it.
class TcpListener {
public:
    /// Port 0 takes any free one. Throws std::system_error when the port is taken.
    explicit TcpListener(int32_t port, int32_t backlog = 10);
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    int32_t port() const { return m_port; }
    /// The next connection; null once shut down.
    std::unique_ptr<TcpStream> Accept();
    void Shutdown();
    bool isShutDown() const { return m_isShutDown; }

private:
    int m_descriptor = -1;
    int32_t m_port = 0;
    std::atomic<bool> m_isShutDown = false;
};

} // namespace Engine
