/*
 * Draws pseudo-random numbers from a single 64-bit state and shapes them into fractions, ranges
 * and points. The other drawing methods take their bits from NextUInt64, which moves the state on,
 * so the order of calls decides what each one gets. Two shared generators exist side by side, and
 * StartRun seeds both from one number.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <random>

namespace Engine {

namespace {

// As many bits as a float holds exactly, so nothing is rounded up to 1: the largest NextFloat is
// 16777215 / 16777216.
constexpr int kFloatBits = 24;
constexpr int kDoubleBits = 53;

uint64_t g_runSeed = 0;

uint64_t SystemEntropy()
{
    std::random_device device;
    return (uint64_t{device()} << 32) | device();
}

} // namespace

Random::Random() : m_state(Global().NextUInt64()) {}

Random& Random::Global()
{
    static Random generator(SystemEntropy());
    return generator;
}

Random& Random::Cosmetic()
{
    static Random generator(SystemEntropy());
    return generator;
}

void Random::StartRun(uint64_t seed)
{
    g_runSeed = seed;
    Global().Seed(seed);
    // The inverted seed starts this generator from a different state than Global().
    Cosmetic().Seed(~seed);
}

uint64_t Random::runSeed()
{
    return g_runSeed;
}

uint64_t Random::NextUInt64()
{
    // A counter stepped by the golden ratio and then mixed: every seed is a good one, 0 included.
    m_state += 0x9E3779B97F4A7C15;
    uint64_t bits = m_state;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EB;
    return bits ^ (bits >> 31);
}

uint32_t Random::NextUInt32()
{
    return static_cast<uint32_t>(NextUInt64() >> 32);
}

float Random::NextFloat()
{
    return static_cast<float>(NextUInt64() >> (64 - kFloatBits)) / (1 << kFloatBits);
}

double Random::NextDouble()
{
    return static_cast<double>(NextUInt64() >> (64 - kDoubleBits)) / static_cast<double>(uint64_t{1} << kDoubleBits);
}

int32_t Random::Range(int32_t from, int32_t to)
{
    // In 64 bits, because the span of two int32_t bounds can reach 4294967295.
    const int64_t span = int64_t{to} - from;
    // Returns before the remainder below would divide by zero; no number is drawn.
    if (span == 0) {
        return from;
    }
    // For Range(5, 2) the span is -3 and the offset 0 to 2, which gives 5, 4 or 3.
    const auto offset = static_cast<int64_t>(NextUInt64() % static_cast<uint64_t>(std::abs(span)));
    return static_cast<int32_t>(span > 0 ? from + offset : from - offset);
}

float Random::Range(float from, float to)
{
    // Divides by the largest draw itself, 16777215, so that t can be exactly 1.
    const float t = static_cast<float>(NextUInt64() >> (64 - kFloatBits)) / ((1 << kFloatBits) - 1);
    return from + (to - from) * t;
}

Vector2 Random::InsideUnitCircle()
{
    const float angle = NextFloat() * 2 * Math::kPi;
    // Area grows with the square of the radius, so the root keeps points from crowding at the
    // centre: a draw of 0.25 gives radius 0.5, which encloses a quarter of the disc.
    return Vector2(std::cos(angle), std::sin(angle)) * std::sqrt(NextFloat());
}

Vector3 Random::OnUnitSphere()
{
    // Slices of equal height have equal area on a sphere, so an even z spreads the points evenly.
    const float z = Range(-1.0f, 1.0f);
    const float angle = NextFloat() * 2 * Math::kPi;
    const float radius = std::sqrt(1 - z * z);
    return {radius * std::cos(angle), radius * std::sin(angle), z};
}

} // namespace Engine
