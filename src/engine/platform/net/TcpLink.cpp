/*
 * Runs a TCP link on two threads, one that connects and reads and one that writes what Send has
 * queued. m_mutex guards the queue, the closing flag and the send error, and m_wake rouses the
 * sender. The receiving thread alone calls the listener, so a failed write is left in m_sendError
 * for it to report.
 */
#include "engine/platform/net/TcpLink.h"

#include <pthread.h>

#include <array>

namespace Engine {

namespace {

constexpr size_t kLongestRead = 8192;

} // namespace

TcpLink::TcpLink(std::string host, int32_t port, Listener& listener, std::chrono::milliseconds sendTimeout)
    : m_listener(listener),
      m_socket(sendTimeout),
      m_sendThread([this] { SendAll(); }),
      m_recvThread([this, host = std::move(host), port] { Receive(host, port); })
{}

TcpLink::~TcpLink()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the lock, so that the sender cannot miss it between testing the flag and
        // falling asleep.
        m_isClosing = true;
    }
    m_wake.notify_one();
    m_socket.Interrupt();
}

void TcpLink::Send(ByteView bytes, int32_t delayMs)
{
    {
        const std::lock_guard lock(m_mutex);
        if (delayMs > 0) {
            // The pause is stored as a position in the queue: with 10 bytes waiting, it falls at
            // offset 10, before the new ones.
            m_queued.pauses.push_back({m_queued.bytes.size(), std::chrono::milliseconds(delayMs)});
        }
        m_queued.bytes.insert(m_queued.bytes.end(), bytes.begin(), bytes.end());
    }
    m_wake.notify_one();
}

void TcpLink::Receive(const std::string& host, int32_t port)
{
    pthread_setname_np(pthread_self(), "Socket.Recv");
    std::string error;
    try {
        m_socket.Connect(host, port);
        m_listener.OnOpened();
        std::array<uint8_t, kLongestRead> buffer;
        while (const size_t count = m_socket.Read(buffer)) {
            m_listener.OnReceived({buffer.data(), count});
        }
        const std::lock_guard lock(m_mutex);
        // SendAll stores its error before it interrupts the socket, so it is already here when
        // that ends the reading.
        error = m_sendError;
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    m_listener.OnClosed(std::move(error));
}

void TcpLink::SendAll()
{
    pthread_setname_np(pthread_self(), "Socket.Send");
    try {
        for (Batch batch; TakeQueued(batch);) {
            Write(batch);
        }
    } catch (const std::exception& failure) {
        // The receiving thread reports it, once it has handed over the peer's last words.
        const std::lock_guard lock(m_mutex);
        m_sendError = failure.what();
        m_socket.Interrupt();
    }
}

bool TcpLink::TakeQueued(Batch& batch)
{
    batch.bytes.clear();
    batch.pauses.clear();
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return m_isClosing || !m_queued.bytes.empty(); });
    // Takes the whole queue at once and leaves the emptied batch in its place, so Send is not held
    // up while the bytes are written.
    std::swap(batch, m_queued);
    return !m_isClosing;
}

void TcpLink::Write(const Batch& batch)
{
    const ByteView bytes = batch.bytes;
    size_t written = 0;
    for (const Batch::Pause& pause : batch.pauses) {
        // With 15 bytes and a pause at 10, this writes the first 10, waits, and leaves the last 5
        // for the final write.
        m_socket.Write(bytes.subspan(written, pause.offset - written));
        written = pause.offset;
        std::unique_lock lock(m_mutex);
        // The lock is released during the wait, so Send can go on queuing. Its notification does
        // not shorten the pause; only closing does, and the rest is then dropped.
        if (m_wake.wait_for(lock, pause.length, [this] { return m_isClosing; })) {
            return;
        }
    }
    m_socket.Write(bytes.subspan(written));
}

} // namespace Engine
