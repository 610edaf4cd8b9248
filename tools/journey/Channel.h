#pragma once

#include "engine/core/Value.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

namespace Journey {

/// One end of the socket between the runner and its client. A message is one line of JSON.
class Channel {
public:
    /// The descriptor under which a client process finds its end.
    static constexpr int kClientDescriptor = 3;

    /// Takes the descriptor over.
    explicit Channel(int descriptor) : m_descriptor(descriptor) {}
    ~Channel();

    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    /// From any thread. Does nothing when the other end is gone; the next Receive says so.
    void Send(const Engine::Value& message);

    /// None when the other end is gone. Throws when it stays silent for longer than `patience`.
    std::optional<Engine::Value> Receive(std::optional<std::chrono::milliseconds> patience = std::nullopt);

private:
    int m_descriptor;
    std::mutex m_sending;
    std::string m_received;
};

} // namespace Journey
