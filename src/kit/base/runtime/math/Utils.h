#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>

/// Small helpers over numbers.
namespace OrvenKit::Utils {

/// The kit's shared generator, for the main thread. Until it is seeded it follows the engine's.
void SRand(int32_t seed);
/// From 0 up to but excluding `max`; 0 when `max` is 0.
int32_t Rand(int32_t max = INT32_MAX);

/// The smallest power of two that is at least `size`. 0 below 1; wraps to the lowest integer above 2^30.
constexpr int32_t AlignToBlock(int32_t size)
{
    uint32_t bits = static_cast<uint32_t>(size) - 1;
    for (int shift = 1; shift < 32; shift *= 2) {
        bits |= bits >> shift;
    }
    return static_cast<int32_t>(bits + 1);
}

constexpr bool IsBlockAligned(int64_t size)
{
    return size > 0 && (size & (size - 1)) == 0;
}

/// Packs the first four characters, the first into the lowest byte unless `bigEndian`.
constexpr int32_t FourCC(std::string_view s, bool bigEndian = false)
{
    uint32_t code = 0;
    for (size_t i = 0; i < s.size() && i < 4; ++i) {
        code |= uint32_t{static_cast<uint8_t>(s[i])} << (bigEndian ? 24 - 8 * i : 8 * i);
    }
    return static_cast<int32_t>(code);
}

/// False, with nothing changed, when the indexes are equal or one is out of range.
template <class List>
bool Swap(List& list, int32_t a, int32_t b)
{
    const auto count = std::distance(std::begin(list), std::end(list));
    if (a == b || a < 0 || b < 0 || a >= count || b >= count) {
        return false;
    }
    std::iter_swap(std::begin(list) + a, std::begin(list) + b);
    return true;
}

} // namespace OrvenKit::Utils
