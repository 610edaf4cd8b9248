/*
 * Passes received bytes from the link's thread to the main thread under one mutex. Incoming bytes
 * go into a ring buffer, while the cutter records where the frames in them end; fetching then
 * reads the ring in step with those records. Openings, closings and frames carry stamps and become
 * visible once these are due. Reset must run between two links, since the cutter, the ring and the
 * records have to start together.
 */
#include "game/net/transport/Inbox.h"

#include "engine/core/Arrivals.h"

#include "kit/base/pools/SimplePool.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/base/runtime/time/Clock.h"

namespace TansyGame {

using namespace OrvenKit;

void Inbox::OnOpened()
{
    const std::lock_guard lock(m_mutex);
    m_openedStamp = Arrivals::Stamp();
}

void Inbox::OnReceived(ByteView bytes)
{
    const std::lock_guard lock(m_mutex);
    // After a close or a bad length the frame boundaries are lost, so further bytes are dropped.
    if (m_closeReason) {
        return;
    }
    const auto size = static_cast<int32_t>(bytes.size());
    // Grows to twice the need: 200000 bytes held and 10000 arriving exceed 204800, so the capacity
    // becomes 420000.
    if (m_bytes.Count() + size > m_bytes.Capacity()) {
        m_bytes.SetCapacity(2 * (m_bytes.Count() + size));
    }
    // The bytes go in before the cut, so a recorded frame is already whole in the ring.
    m_bytes.Write(bytes);
    m_totalRecvBytes += size;
    try {
        Cut(bytes);
    } catch (const std::length_error& error) {
        // Frames cut before the bad length stay in the queue and can still be fetched.
        m_closeReason = error.what();
        m_closedStamp = Arrivals::Stamp();
    }
}

void Inbox::Cut(ByteView bytes)
{
    const int32_t now = Utils::GetSystemTicksMS();
    while (const std::optional<DataHeader> header = m_cutter.Next(bytes, now)) {
        // Recorded before the listeners run, so one that throws cannot lose the frame.
        m_arrived.push_back({*header, Arrivals::Stamp()});
        for (const auto& [owner, listener] : m_frameListeners) {
            try {
                listener(*header);
            } catch (const std::exception&) {
                // No listener may cost the others their frames.
            }
        }
    }
}

void Inbox::OnClosed(std::string error)
{
    const std::lock_guard lock(m_mutex);
    // The first reason stands; a close that follows a bad length does not replace it.
    if (!m_closeReason) {
        m_closeReason = std::move(error);
        m_closedStamp = Arrivals::Stamp();
    }
}

Inbox::News Inbox::news() const
{
    const std::lock_guard lock(m_mutex);
    const bool hasClosed = hasClosedByNow();
    // The reason is given out together with the close, not while its stamp is still pending.
    return {m_openedStamp && Arrivals::IsDue(*m_openedStamp), hasClosed,
            !m_arrived.empty() && Arrivals::IsDue(m_arrived.front().stamp), hasClosed ? *m_closeReason : ""};
}

bool Inbox::hasClosed() const
{
    const std::lock_guard lock(m_mutex);
    return hasClosedByNow();
}

// Takes no lock: its callers already hold the mutex, which is not recursive.
bool Inbox::hasClosedByNow() const
{
    return m_closeReason && Arrivals::IsDue(m_closedStamp);
}

int32_t Inbox::totalRecvBytes() const
{
    const std::lock_guard lock(m_mutex);
    return m_totalRecvBytes;
}

int32_t Inbox::capacity() const
{
    const std::lock_guard lock(m_mutex);
    return m_bytes.Capacity();
}

void Inbox::TakeFrames(std::vector<Shared<MessageData>>& frames)
{
    const std::lock_guard lock(m_mutex);
    // In the order that they came in, which is the order of their stamps.
    size_t taken = 0;
    // Stops at the first frame that is not due. Skipping one would put the reads from the ring out
    // of step with the records.
    for (; taken < m_arrived.size() && Arrivals::IsDue(m_arrived[taken].stamp); ++taken) {
        const DataHeader& header = m_arrived[taken].header;
        MessageData& frame = *frames.emplace_back(SimplePool<MessageData>::sharedInstance().Allocate());
        frame.id = MessageType{header.id};
        frame.timeStamp = header.timeStamp;
        frame.data.resize(header.size);
        std::array<uint8_t, FrameCutter::kHeaderSize> skipped;
        // The ring holds the 6 header bytes too; they must be read away to reach the payload.
        m_bytes.Read(skipped);
        m_bytes.Read(frame.data);
    }
    m_arrived.erase(m_arrived.begin(), m_arrived.begin() + static_cast<std::ptrdiff_t>(taken));
}

void Inbox::Trim()
{
    const std::lock_guard lock(m_mutex);
    // At a capacity of 420000, 210000 held bytes leave it alone, being exactly half, while 100000
    // shrink it to that count.
    if (m_bytes.Capacity() > DefaultReceiveBufferSize && m_bytes.Capacity() > 2 * m_bytes.Count()) {
        m_bytes.SetCapacity(m_bytes.Count());
    }
}

std::string Inbox::Reset()
{
    const std::lock_guard lock(m_mutex);
    std::string dump = Dump();
    // Drops a header or payload that was cut short, which would otherwise swallow the next link's
    // first bytes. Frame listeners stay registered.
    m_cutter = {};
    m_bytes.Clear();
    m_arrived.clear();
    m_totalRecvBytes = 0;
    m_openedStamp.reset();
    m_closeReason.reset();
    return dump;
}

// Runs under the lock that Reset holds.
std::string Inbox::Dump()
{
    if (m_bytes.Count() == 0) {
        return {};
    }
    std::string text =
        StringUtils::Format("Socket: dump internal buffers info:\nRingBuffer size = {0}\n", m_bytes.Count());
    if (!m_arrived.empty()) {
        text += StringUtils::Format("HeaderQueue size = {0}\n", m_arrived.size());
    }
    for (const auto& [header, stamp] : m_arrived) {
        text += StringUtils::Format("id: {0}, size: {1}\n", MessageType{header.id}, header.size);
    }
    return text + "\nSocket: dump internal buffers end.";
}

void Inbox::AddFrameListener(const void* owner, FrameListener listener)
{
    const std::lock_guard lock(m_mutex);
    // One listener for each owner; adding again replaces the former.
    m_frameListeners[owner] = std::move(listener);
}

void Inbox::RemoveFrameListener(const void* owner)
{
    const std::lock_guard lock(m_mutex);
    m_frameListeners.erase(owner);
}

} // namespace TansyGame
