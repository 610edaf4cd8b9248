#pragma once

#include "engine/core/Bytes.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <string>

namespace Engine {

/// A blocking IPv4 socket that another thread can interrupt. Failures throw. Private to this folder.
class TcpSocket {
public:
    /// How long a write may wait for a peer that takes nothing in before it fails.
    static constexpr std::chrono::milliseconds kSendTimeout{std::chrono::seconds(60)};

    explicit TcpSocket(std::chrono::milliseconds sendTimeout = kSendTimeout);

    /// Looks up a host's name: its IPv4 address in network order, or nothing for a name that is unknown. It may take
    /// as long as the system's resolver does.
    using Resolver = std::optional<uint32_t> (*)(const std::string& host);
    /// Puts another in the system's place for every socket, or the system's back for null: for a test.
    static void SetResolver(Resolver resolver);
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    int descriptor() const { return m_descriptor; }

    void Connect(const std::string& host, int32_t port);
    /// The number of bytes read; 0 at the end of the stream.
    size_t Read(std::span<uint8_t> buffer) const;
    void Write(ByteView bytes) const;

    /// Ends the calls in progress and all later ones. What has arrived can still be read.
    void Interrupt();

private:
    uint32_t LookUp(const std::string& host) const;
    void AwaitConnection() const;
    void ThrowIfInterrupted() const;

    const int m_descriptor;
    std::atomic<bool> m_isInterrupted = false;
};

} // namespace Engine
