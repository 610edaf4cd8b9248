/*
 * Masks payloads by XOR with a repeating key and sums their bytes. Masking twice with one key
 * restores the bytes, so packing and unpacking share one routine.
 */
#include "game/net/transport/NetPacker.h"

#include <numeric>

namespace TansyGame {

using namespace Engine;

namespace {

template <class Byte>
std::span<Byte> PayloadOf(std::span<Byte> frame)
{
    // A frame shorter than 7 bytes gives an empty payload instead of an invalid range.
    return frame.subspan(std::min(frame.size(), NetPacker::kPayloadOffset));
}

void Mask(std::span<uint8_t> bytes, ByteView key)
{
    // Ten bytes under a 4-byte key go in runs of 4, 4 and 2, each starting at the key's first
    // byte.
    while (!key.empty() && !bytes.empty()) {
        const size_t count = std::min(bytes.size(), key.size());
        for (size_t i = 0; i < count; ++i) {
            bytes[i] ^= key[i];
        }
        bytes = bytes.subspan(count);
    }
}

} // namespace

uint8_t NetPacker::CheckSum(ByteView frame)
{
    const ByteView payload = PayloadOf(frame);
    // Keeps the low 8 bits: bytes 200 and 100 sum to 300 and give 44.
    return static_cast<uint8_t>(std::accumulate(payload.begin(), payload.end(), 0U));
}

void NetPacker::SetKey(ByteView key)
{
    if (!key.empty()) {
        m_sessionKey.assign(key.begin(), key.end());
    }
}

void NetPacker::SetDecodeKey(ByteView key)
{
    if (!key.empty()) {
        m_recvDecodeKey.assign(key.begin(), key.end());
    }
}

void NetPacker::Pack(std::span<uint8_t> frame) const
{
    Mask(PayloadOf(frame), m_sessionKey);
}

void NetPacker::Unpack(std::span<uint8_t> payload) const
{
    Mask(payload, m_recvDecodeKey);
}

} // namespace TansyGame
