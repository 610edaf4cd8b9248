/*
 * Connects an IPv4 socket in steps that look for an interruption every 10 ms, then turns it into a
 * blocking one for reads and writes. Connect resolves the host, starts the connection without
 * blocking and polls until it is settled. Interrupt, from another thread, sets a flag for the
 * waits that poll and shuts the socket down for the calls that block.
 */
#include "engine/platform/net/TcpSocket.h"

#include "engine/platform/net/Descriptors.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace Engine {

namespace {

/// How often a wait that cannot be woken looks for an interruption.
constexpr std::chrono::milliseconds kTcpSocketGlance(10);

using Descriptors::ThrowSystemError;

std::optional<uint32_t> AskResolver(const std::string& host)
{
    // Asking for AF_INET alone is what makes the cast to sockaddr_in below valid. The first
    // address found is copied out before the list is freed, and any failure of the lookup counts
    // as an unknown name.
    const addrinfo wanted{.ai_family = AF_INET, .ai_socktype = SOCK_STREAM};
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &wanted, &found) != 0) {
        return std::nullopt;
    }
    const uint32_t address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return address;
}

std::atomic<TcpSocket::Resolver> g_resolver{&AskResolver};

} // namespace

void TcpSocket::SetResolver(Resolver resolver)
{
    g_resolver = resolver ? resolver : &AskResolver;
}

TcpSocket::TcpSocket(std::chrono::milliseconds sendTimeout)
    : m_descriptor(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0))
{
    if (m_descriptor < 0) {
        ThrowSystemError(errno);
    }
    const int on = 1;
    setsockopt(m_descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // The timeout is split into whole seconds and the rest in microseconds: 1500 ms becomes 1 s
    // and 500000 us.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sendTimeout);
    const timeval timeout{.tv_sec = seconds.count(),
                          .tv_usec =
                              std::chrono::duration_cast<std::chrono::microseconds>(sendTimeout - seconds).count()};
    setsockopt(m_descriptor, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

TcpSocket::~TcpSocket()
{
    close(m_descriptor);
}

void TcpSocket::Connect(const std::string& host, int32_t port)
{
    if (!std::in_range<uint16_t>(port)) {
        throw std::out_of_range("There is no port " + std::to_string(port));
    }
    const sockaddr_in address{
        .sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port)), .sin_addr = {LookUp(host)}};
    if (connect(m_descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS) {
            ThrowSystemError(errno);
        }
        AwaitConnection();
    }
    // An Interrupt that came before the connection existed had nothing to shut down, so its flag
    // is checked once more here. One that comes later finds a connected socket, and its shutdown
    // takes effect. Clearing O_NONBLOCK then makes reads and writes wait, which the send timeout
    // needs.
    ThrowIfInterrupted();
    fcntl(m_descriptor, F_SETFL, fcntl(m_descriptor, F_GETFL) & ~O_NONBLOCK);
}

size_t TcpSocket::Read(std::span<uint8_t> buffer) const
{
    return Descriptors::ReadSome(m_descriptor, buffer);
}

void TcpSocket::Write(ByteView bytes) const
{
    Descriptors::WriteAll(m_descriptor, bytes);
}

void TcpSocket::Interrupt()
{
    m_isInterrupted = true;
    shutdown(m_descriptor, SHUT_RDWR);
}

uint32_t TcpSocket::LookUp(const std::string& host) const
{
    if (in_addr numeric{}; inet_pton(AF_INET, host.c_str(), &numeric) == 1) {
        return numeric.s_addr;
    }
    // This machine is always localhost, even on a bare system that has no hosts file to say so.
    if (host == "localhost") {
        return htonl(INADDR_LOOPBACK);
    }
    // A lookup cannot be cancelled, so it gets a thread that shares nothing and may be left behind.
    std::packaged_task<std::optional<uint32_t>()> lookUp([host, resolve = g_resolver.load()] { return resolve(host); });
    // A future from a packaged task does not wait in its destructor, so an interruption can leave
    // this function while the resolver is still busy.
    auto answer = lookUp.get_future();
    std::thread(std::move(lookUp)).detach();
    while (answer.wait_for(kTcpSocketGlance) != std::future_status::ready) {
        ThrowIfInterrupted();
    }
    const std::optional<uint32_t> address = answer.get();
    if (!address) {
        throw std::runtime_error("The host " + host + " is unknown");
    }
    return *address;
}

void TcpSocket::AwaitConnection() const
{
    pollfd writable{.fd = m_descriptor, .events = POLLOUT};
    // A poll that times out gives 0 and one broken by a signal gives -1; both look for an
    // interruption and wait again. Writable means only that the attempt is over, and SO_ERROR
    // tells whether it succeeded.
    while (poll(&writable, 1, static_cast<int>(kTcpSocketGlance.count())) <= 0) {
        ThrowIfInterrupted();
    }
    int error = 0;
    socklen_t size = sizeof error;
    getsockopt(m_descriptor, SOL_SOCKET, SO_ERROR, &error, &size);
    if (error != 0) {
        ThrowSystemError(error);
    }
}

void TcpSocket::ThrowIfInterrupted() const
{
    if (m_isInterrupted) {
        ThrowSystemError(ECANCELED);
    }
}

} // namespace Engine
