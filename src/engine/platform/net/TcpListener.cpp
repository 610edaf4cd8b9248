/*
 * Opens a listening IPv4 socket on the loopback address and hands each accepted connection out as
 * an object that owns its descriptor. A connection's reads and writes go through the Descriptors
 * helpers. One thread loops in Accept until Shutdown, called from another thread or by the
 * destructor, sets a flag and wakes it with a null result.
 */
#include "engine/platform/net/TcpListener.h"

#include "engine/platform/net/Descriptors.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace Engine {

namespace {

using Descriptors::ThrowSystemError;

} // namespace

TcpStream::~TcpStream()
{
    close(m_descriptor);
}

size_t TcpStream::Read(std::span<uint8_t> buffer) const
{
    return Descriptors::ReadSome(m_descriptor, buffer);
}

void TcpStream::Write(ByteView bytes) const
{
    Descriptors::WriteAll(m_descriptor, bytes);
}

void TcpStream::Shutdown() const
{
    shutdown(m_descriptor, SHUT_RDWR);
}

TcpListener::TcpListener(int32_t port, int32_t backlog)
{
    if (!std::in_range<uint16_t>(port)) {
        throw std::out_of_range("There is no port " + std::to_string(port));
    }
    m_descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_descriptor < 0) {
        ThrowSystemError(errno);
    }
    const int on = 1;
    setsockopt(m_descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{
        .sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port)), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    // getsockname replaces the port asked for with the one bound, which is how port 0 becomes a
    // real number. A constructor that throws runs no destructor, so a failure here closes the
    // descriptor itself, after saving errno, which close may overwrite.
    if (bind(m_descriptor, reinterpret_cast<const sockaddr*>(&address), size) != 0 ||
        listen(m_descriptor, backlog) != 0 ||
        getsockname(m_descriptor, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        const int error = errno;
        close(m_descriptor);
        ThrowSystemError(error);
    }
    m_port = ntohs(address.sin_port);
}

TcpListener::~TcpListener()
{
    Shutdown();
    close(m_descriptor);
}

std::unique_ptr<TcpStream> TcpListener::Accept()
{
    // Shutdown sets the flag before it shuts the socket down, so a woken accept finds it set and
    // returns null instead of throwing. A connection that slips in at that moment is closed.
    while (!m_isShutDown) {
        const int connection = accept4(m_descriptor, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            if (m_isShutDown) {
                close(connection);
                break;
            }
            return std::make_unique<TcpStream>(connection);
        }
        if (m_isShutDown) {
            break;
        }
        if (errno != EINTR && errno != ECONNABORTED) {
            ThrowSystemError(errno);
        }
    }
    return nullptr;
}

void TcpListener::Shutdown()
{
    // A blocked accept wakes only once the socket is shut down; closing it alone would leave it waiting.
    if (!m_isShutDown.exchange(true)) {
        shutdown(m_descriptor, SHUT_RDWR);
    }
}

} // namespace Engine
