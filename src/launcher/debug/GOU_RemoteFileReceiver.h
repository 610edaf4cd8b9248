#pragma once

#include "engine/scene/Behaviour.h"
#include "launcher/Launcher.h"

#include <atomic>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>

namespace Engine {
class TcpListener;
class TcpStream;
} // namespace Engine

namespace GOUtility {

using namespace OrvenKit;

/// One message of the file receiver: a 32-bit total length, the relative path and the command as 16-bit counted
/// UTF-8 texts, a 32-bit data size and the data. Little-endian.
struct RemoteFileMessage {
    /// A declared length outside these is no message, and its connection is closed at once.
    static constexpr int32_t kShortest = 12;
    static constexpr int32_t kLongest = 64 << 20;

    /// Whether the length at the start of a message can be one.
    static bool IsPlausibleLength(int32_t length) { return length >= kShortest && length <= kLongest; }
    /// Null when the fields do not fit in the bytes.
    static std::optional<RemoteFileMessage> Parse(std::span<const uint8_t> message);

    std::string path;
    /// Lower-cased.
    std::string command;
    int32_t dataSize = 0;
    /// Whatever follows the data size.
    std::span<const uint8_t> content;
};

/// Lets a developer's machine write, delete or look at files of the persistent data folder while the game runs: one
/// message a connection, on a thread of its own, on the loopback interface. It answers nothing.
class GOU_RemoteFileReceiver final : public Behaviour {
    ENGINE_TYPE(GOU_RemoteFileReceiver, Behaviour);

public:
    enum class Status : int32_t { None, Accepting, Receiving, Done };

    static constexpr int32_t kDefaultPort = 32415;

    GOU_RemoteFileReceiver();
    ~GOU_RemoteFileReceiver() override;

    std::string status() const;
    /// The port it listens on; 0 while it does not.
    int32_t livePort() const { return m_livePort; }

    /// 0 takes a free one.
    int32_t Port = kDefaultPort;

    /// Carries out one message against `root`. Public for tests.
    static void Handle(const RemoteFileMessage& message, const std::string& root);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Receive();
    /// The whole message, or nothing when the peer closed early or declared an impossible length.
    std::optional<std::vector<uint8_t>> ReadMessage(const Engine::TcpStream& connection);

    std::thread m_recvThread;
    std::unique_ptr<Engine::TcpListener> m_socket;
    std::atomic<Status> m_status = Status::None;
    std::atomic<bool> m_exit = false;
    std::atomic<int32_t> m_livePort = 0;
    std::string m_root;
};

} // namespace GOUtility
