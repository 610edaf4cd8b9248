/*
 * Builds the server's frames and cuts the client's byte stream into requests. A frame's length
 * counts its own header, and in both directions only the body is masked with the key.
 */
#include "devserver/game/sessions/Frames.h"

#include <numeric>

namespace DevServer {

using namespace Engine;

namespace {

constexpr uint32_t kServerHeaderSize = 6;
// Four bytes of length, two of id and one of checksum, which the server's header lacks.
constexpr uint32_t kClientHeaderSize = 7;
constexpr uint32_t kLongestRequest = 40960;

// XOR undoes itself, so one function both masks and unmasks; an empty key changes nothing.
void Mask(std::span<uint8_t> body, ByteView key)
{
    for (size_t i = 0; i < body.size() && !key.empty(); ++i) {
        body[i] ^= key[i % key.size()];
    }
}

} // namespace

Bytes ServerFrame(const Packet& packet, ByteView receiveKey)
{
    Bytes frame = Wire::Encode(static_cast<uint32_t>(kServerHeaderSize + packet.body.size()));
    std::ranges::copy(Wire::Encode(packet.id), std::back_inserter(frame));
    std::ranges::copy(packet.body, std::back_inserter(frame));
    Mask(std::span(frame).subspan(kServerHeaderSize), receiveKey);
    return frame;
}

std::optional<RequestCutter::Request> RequestCutter::Next(ByteView sessionKey)
{
    if (m_bytes.size() < kClientHeaderSize) {
        return std::nullopt;
    }
    const auto length = Wire::Decode<uint32_t>(m_bytes);
    // Refused before waiting for the rest; with a length below 7 the body would end before it
    // starts.
    if (length < kClientHeaderSize || length > kLongestRequest) {
        throw std::length_error("a frame of impossible length " + std::to_string(length));
    }
    if (m_bytes.size() < length) {
        return std::nullopt;
    }
    const auto end = m_bytes.begin() + length;
    Packet packet{.id = Wire::Decode<uint16_t>(std::span(m_bytes).subspan(sizeof length)),
                  .body = {m_bytes.begin() + kClientHeaderSize, end}};
    Mask(packet.body, sessionKey);
    // Sums the unmasked body and keeps the low 8 bits: 200 + 100 gives 300, kept as 44.
    const auto sum = static_cast<uint8_t>(std::accumulate(packet.body.begin(), packet.body.end(), 0));
    const bool isIntact = sum == m_bytes[kClientHeaderSize - 1];
    // A damaged frame is removed too, so the next call starts at the following one.
    m_bytes.erase(m_bytes.begin(), end);
    return Request{std::move(packet), isIntact};
}

} // namespace DevServer
