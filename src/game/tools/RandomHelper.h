#pragma once

#include "engine/core/math/Vector.h"
#include "game/Game.h"
#include "kit/base/collections/ArrayView.h"

#include <bit>
#include <cstdint>
#include <functional>

namespace TansyGame {

/// A 32-bit xorshift generator. Its arithmetic decides battles, so it must stay exactly as it is.
class XorShiftRandom {
public:
    /// Seed 0 draws nothing but zeros.
    explicit XorShiftRandom(uint32_t seed) : m_state(seed) { NextUInt(); }
    /// Neighbouring indexes give unrelated sequences.
    static XorShiftRandom CreateFromIndex(uint32_t index);

    uint32_t state() const { return m_state; }

    uint32_t NextUInt()
    {
        const uint32_t word = m_state;
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return word;
    }

    // No range includes its upper end.
    int32_t NextInt(int32_t max)
    {
        return static_cast<int32_t>(NextUInt() * uint64_t{static_cast<uint32_t>(max)} >> 32);
    }
    int32_t NextInt(int32_t min, int32_t max) { return min + NextInt(max - min); }
    float NextFloat() { return std::bit_cast<float>(kBitsOfOne | NextUInt() >> 9) - 1; }
    float NextFloat(float min, float max) { return NextFloat() * (max - min) + min; }

private:
    static constexpr uint32_t kBitsOfOne = 0x3F800000;

    uint32_t m_state;
};

/// The chance of battles. Main thread only.
namespace RandomHelper {

inline constexpr float TWO_PI = 6.2831855F;

/// The run's one generator, seeded at first use from the clock, or on the driven clock from the run's seed.
XorShiftRandom& random();
/// On the driven clock, starts this generator and Random::Global() from the run's seed again, so that a test's battle
/// goes the same way however many frames, sounds and effects came before it. Nothing on the real clock.
void StartBattle();

/// On the circle.
Vector2 GetPointsWithCircle(Vector2 center, float radius);
/// Evenly over the ring.
Vector2 GetPointsWithCircle(Vector2 center, float radiusMin, float radiusMax);
/// Several such points, which depend on the clock and leave `random()` alone.
void GetPointsWithCircle(Vector2 center, float radiusMin, float radiusMax, int32_t count,
                         const std::function<void(int32_t index, Vector2 point)>& action);

/// Picks among rows of an id and a weight, passing over any other row. -1 when there is nothing to pick.
int32_t RandomFromPool(TArrayView2D<int32_t> list);
/// Turns a direction clockwise by a number of degrees in that range.
Vector2 RandomDirWithOffsetAngle(Vector2 dir, float angleMin, float angleMax);

} // namespace RandomHelper

/// Points that come from the engine's random source instead.
namespace RandomPointHelper {

/// Evenly over the disc, and over the ring.
Vector2 GetPointsWithCircle(Vector2 center, float radius);
Vector2 GetPointsWithCircle(Vector2 center, float radiusMin, float radiusMax);

} // namespace RandomPointHelper

} // namespace TansyGame
