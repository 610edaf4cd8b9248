#include "game/net/transport/Inbox.h"

#include "kit/base/pools/SimplePool.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/base/runtime/time/Clock.h"

namespace TansyGame {

using namespace OrvenKit;

void Inbox::OnOpened()
{
    const std::lock_guard lock(m_mutex);
    m_hasOpened = true;
}

void Inbox::OnReceived(ByteView bytes)
{
    const std::lock_guard lock(m_mutex);
    if (m_closeReason) {
        return;
    }
    const auto size = static_cast<int32_t>(bytes.size());
    if (m_bytes.Count() + size > m_bytes.Capacity()) {
        m_bytes.SetCapacity(2 * (m_bytes.Count() + size));
    }
    m_bytes.Write(bytes);
    m_totalRecvBytes += size;
    try {
        Cut(bytes);
    } catch (const std::length_error& error) {
        m_closeReason = error.what();
    }
}

void Inbox::Cut(ByteView bytes)
{
    const int32_t now = Utils::GetSystemTicksMS();
    while (const std::optional<DataHeader> header = m_cutter.Next(bytes, now)) {
        m_headers.push_back(*header);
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
    if (!m_closeReason) {
        m_closeReason = std::move(error);
    }
}

Inbox::News Inbox::news() const
{
    const std::lock_guard lock(m_mutex);
    return {m_hasOpened, m_closeReason.has_value(), !m_headers.empty(), m_closeReason.value_or("")};
}

bool Inbox::hasClosed() const
{
    const std::lock_guard lock(m_mutex);
    return m_closeReason.has_value();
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
    for (const DataHeader& header : m_headers) {
        MessageData& frame = *frames.emplace_back(SimplePool<MessageData>::sharedInstance().Allocate());
        frame.id = MessageType{header.id};
        frame.timeStamp = header.timeStamp;
        frame.data.resize(header.size);
        std::array<uint8_t, FrameCutter::kHeaderSize> skipped;
        m_bytes.Read(skipped);
        m_bytes.Read(frame.data);
    }
    m_headers.clear();
}

void Inbox::Trim()
{
    const std::lock_guard lock(m_mutex);
    if (m_bytes.Capacity() > DefaultReceiveBufferSize && m_bytes.Capacity() > 2 * m_bytes.Count()) {
        m_bytes.SetCapacity(m_bytes.Count());
    }
}

std::string Inbox::Reset()
{
    const std::lock_guard lock(m_mutex);
    std::string dump = Dump();
    m_cutter = {};
    m_bytes.Clear();
    m_headers.clear();
    m_totalRecvBytes = 0;
    m_hasOpened = false;
    m_closeReason.reset();
    return dump;
}

std::string Inbox::Dump()
{
    if (m_bytes.Count() == 0) {
        return {};
    }
    std::string text =
        StringUtils::Format("Socket: dump internal buffers info:\nRingBuffer size = {0}\n", m_bytes.Count());
    if (!m_headers.empty()) {
        text += StringUtils::Format("HeaderQueue size = {0}\n", m_headers.size());
    }
    for (const DataHeader& header : m_headers) {
        text += StringUtils::Format("id: {0}, size: {1}\n", MessageType{header.id}, header.size);
    }
    return text + "\nSocket: dump internal buffers end.";
}

void Inbox::AddFrameListener(const void* owner, FrameListener listener)
{
    const std::lock_guard lock(m_mutex);
    m_frameListeners[owner] = std::move(listener);
}

void Inbox::RemoveFrameListener(const void* owner)
{
    const std::lock_guard lock(m_mutex);
    m_frameListeners.erase(owner);
}

} // namespace TansyGame
