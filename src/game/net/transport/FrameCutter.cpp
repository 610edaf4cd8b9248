/*
 * Follows the byte stream with a small state machine: it gathers a header, then counts the payload
 * down without copying it. The state survives between calls, so a frame may be split anywhere.
 */
#include "game/net/transport/FrameCutter.h"

#include "kit/base/data/FastestBinaryReader.h"

#include <fmt/format.h>

namespace TansyGame {

std::optional<DataHeader> FrameCutter::Next(Engine::ByteView& bytes, int32_t now)
{
    // If 4 bytes came last time, 2 are taken now; while a payload is under way the count is
    // already 6 and this step is skipped.
    if (m_headerCount < kHeaderSize) {
        const size_t count = std::min(kHeaderSize - m_headerCount, bytes.size());
        std::copy_n(bytes.begin(), count, m_headerBytes.begin() + m_headerCount);
        bytes = bytes.subspan(count);
        m_headerCount += count;
        if (m_headerCount < kHeaderSize) {
            return std::nullopt;
        }
        ReadHeader(now);
    }
    const size_t count = std::min(m_payloadLeft, bytes.size());
    bytes = bytes.subspan(count);
    m_payloadLeft -= count;
    if (m_payloadLeft > 0) {
        return std::nullopt;
    }
    m_headerCount = 0;
    return m_frame;
}

void FrameCutter::ReadHeader(int32_t now)
{
    OrvenKit::FastestBinaryReader reader(m_headerBytes);
    const auto length = reader.ReadValue<uint32_t>();
    // A length below 6 would wrap around in the subtraction below. Exactly 6 is a frame with an
    // empty payload.
    if (length < kHeaderSize || length > kLongestFrame) {
        throw std::length_error(fmt::format("received a frame of impossible length {}", length));
    }
    m_frame = {.size = length - kHeaderSize, .id = reader.ReadValue<uint16_t>(), .timeStamp = now};
    m_payloadLeft = m_frame.size;
}

} // namespace TansyGame
