#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;
/// Receives a long run of bytes piece by piece. A piece is valid only during the call.
using ByteSink = std::function<void(ByteView)>;

inline ByteView AsBytes(std::string_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsText(ByteView bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline Bytes ToBytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

/// A sink that adds what it receives to `bytes`.
inline ByteSink AppendingTo(Bytes& bytes)
{
    return [&bytes](ByteView piece) { bytes.insert(bytes.end(), piece.begin(), piece.end()); };
}

} // namespace Engine
