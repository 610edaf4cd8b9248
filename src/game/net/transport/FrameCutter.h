#pragma once

#include "engine/core/Bytes.h"

#include <array>
#include <optional>

namespace TansyGame {

/// A complete frame of the server.
struct DataHeader {
    /// Of the payload alone.
    uint32_t size = 0;
    uint16_t id = 0;
    /// The framework's clock, in milliseconds, when the header arrived.
    int32_t timeStamp = 0;
};

/// Finds the server's frames in a stream that arrives in pieces of any size. A frame is its whole length (32 bits), the
/// message id (16 bits) and the payload; numbers are little-endian.
class FrameCutter {
public:
    static constexpr uint32_t kHeaderSize = 6;
    /// Far above any real message, and low enough that a bad length cannot exhaust the memory.
    static constexpr uint32_t kLongestFrame = 8 * 1024 * 1024;

    /// Takes from `bytes` up to the end of the next frame, and gives that frame; or takes all, and gives nothing.
    /// Throws std::length_error at an impossible length, after which the stream cannot be followed.
    std::optional<DataHeader> Next(Engine::ByteView& bytes, int32_t now);

private:
    void ReadHeader(int32_t now);

    std::array<uint8_t, kHeaderSize> m_headerBytes{};
    size_t m_headerCount = 0;
    DataHeader m_frame;
    size_t m_payloadLeft = 0;
};

} // namespace TansyGame
