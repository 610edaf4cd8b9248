/*
 * Sends each message whole under a lock, and gathers received bytes in m_received until a newline
 * completes one. Receive takes no lock, so only one thread at a time may call it.
 */
#include "journey/Channel.h"

#include "engine/platform/Json.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace Journey {

using namespace Engine;

Channel::~Channel()
{
    close(m_descriptor);
}

void Channel::Send(const Value& message)
{
    const std::string line = Json::Write(message) + '\n';
    const std::scoped_lock lock(m_sending);
    for (std::string_view left = line; !left.empty();) {
        const ssize_t sent = send(m_descriptor, left.data(), left.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno != EINTR) {
            return;
        }
        // An interrupted send counts as 0 bytes and is tried again; 4000 sent of 10000 leaves
        // 6000.
        left.remove_prefix(std::max<ssize_t>(sent, 0));
    }
}

std::optional<Value> Channel::Receive(std::optional<std::chrono::milliseconds> patience)
{
    size_t end = 0;
    while ((end = m_received.find('\n')) == std::string::npos) {
        pollfd readable{m_descriptor, POLLIN, 0};
        // Each pass starts the patience afresh; -1 waits without limit.
        if (poll(&readable, 1, patience ? static_cast<int>(patience->count()) : -1) == 0) {
            throw std::runtime_error("the client hangs");
        }
        std::array<char, 4096> buffer;
        const ssize_t count = recv(m_descriptor, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) {
            return std::nullopt;
        }
        m_received.append(buffer.data(), std::max<ssize_t>(count, 0));
    }
    Value message = Json::Parse(std::string_view(m_received).substr(0, end));
    // Bytes after the newline stay for the next call, which may find a whole message without
    // polling.
    m_received.erase(0, end + 1);
    return message;
}

} // namespace Journey
