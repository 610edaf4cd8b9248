#pragma once

#include <cstdint>
#include <limits>

namespace TansyGame {

/// The whole number that the battle shows or keeps of a float, as hurts, scores and its time in milliseconds have
/// always been taken: truncated toward zero, and the smallest int32 for what does not fit, infinity and NaN included.
/// Unlike the engine's `ToInt32`, which saturates, a value past either end gives the smallest.
constexpr int32_t TruncateOrLowest(float value)
{
    if (!(value > -2147483648.0f && value < 2147483648.0f)) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

} // namespace TansyGame
