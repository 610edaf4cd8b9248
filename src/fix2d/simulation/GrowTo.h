#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

namespace Rook::Fix2D {

/// The pairs to reserve memory for: enough for a packed crowd, so that no buffer has to move while one forms in the
/// middle of a battle, and `morePairs` more for a crowd known to come packed tighter than that. Memory that is
/// reserved and never used costs nothing.
inline size_t RoomForPairs(int32_t dynamicBodyCount, size_t morePairs = 0)
{
    constexpr size_t kPairsPerBody = 8;
    return std::bit_ceil(kPairsPerBody * static_cast<size_t>(std::max(dynamicBodyCount, 0)) + morePairs);
}

/// The first `size` items of a scratch buffer that only grows. They hold whatever the last step left in them.
template <class T>
std::span<T> GrowTo(std::vector<T>& buffer, size_t size, size_t room = 0)
{
    buffer.reserve(room);
    if (buffer.size() < size) {
        buffer.resize(size);
    }
    return {buffer.data(), size};
}

/// Sets the buffer to `size` copies of `value`. It takes room by powers of two, so that a crowd that reaches new highs
/// a few bodies at a time does not move it at each one.
template <class T>
void FillTo(std::vector<T>& buffer, size_t size, const T& value)
{
    buffer.reserve(std::bit_ceil(size));
    buffer.assign(size, value);
}

} // namespace Rook::Fix2D
