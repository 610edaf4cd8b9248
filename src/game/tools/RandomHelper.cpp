#include "game/tools/RandomHelper.h"

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/core/math/Scalar.h"
#include "kit/base/runtime/time/DateTime.h"

#include <cmath>
#include <vector>

namespace TansyGame {

namespace {

using Engine::Math::kDegToRad;

int64_t NowInMilliseconds()
{
    return DateTime::UtcNow().ticks() / DateTime::kTicksPerMillisecond;
}

uint32_t DrivenSeed()
{
    return Random(Random::runSeed()).NextUInt32() | 1;
}

/// A driven run takes its own seed in place of the moment, which would hang on how many frames the loading took.
uint32_t FirstSeed()
{
    return Engine::Clock::isDriven() ? DrivenSeed() : static_cast<uint32_t>(NowInMilliseconds()) | 1;
}

struct BattleRandom {
    XorShiftRandom generator{FirstSeed()};
};

/// By way of double precision.
Vector2 Direction(float angle)
{
    const auto wide = static_cast<double>(angle);
    return {static_cast<float>(std::cos(wide)), static_cast<float>(std::sin(wide))};
}

Vector2 PointInRing(XorShiftRandom& generator, Vector2 center, float radiusMin, float radiusMax)
{
    const float angle = generator.NextFloat(0, RandomHelper::TWO_PI);
    const float radius = std::sqrt(generator.NextFloat(radiusMin * radiusMin, radiusMax * radiusMax));
    return center + Direction(angle) * radius;
}

bool IsWeighted(TArrayView<int32_t> row)
{
    return row.Length() == 2;
}

} // namespace

XorShiftRandom XorShiftRandom::CreateFromIndex(uint32_t index)
{
    uint32_t hash = index + 62;
    hash = (hash ^ 61) ^ (hash >> 16);
    hash *= 9;
    hash ^= hash >> 4;
    hash *= 0x27D4EB2D;
    hash ^= hash >> 15;
    return XorShiftRandom(hash);
}

namespace RandomHelper {

XorShiftRandom& random()
{
    return Service<BattleRandom>().generator;
}

void StartBattle()
{
    if (Engine::Clock::isDriven()) {
        Random::Global().Seed(Random::runSeed());
        random() = XorShiftRandom(DrivenSeed());
    }
}

Vector2 GetPointsWithCircle(Vector2 center, float radius)
{
    return center + Direction(random().NextFloat(0, TWO_PI)) * radius;
}

Vector2 GetPointsWithCircle(Vector2 center, float radiusMin, float radiusMax)
{
    return PointInRing(random(), center, radiusMin, radiusMax);
}

void GetPointsWithCircle(Vector2 center, float radiusMin, float radiusMax, int32_t count,
                         const std::function<void(int32_t index, Vector2 point)>& action)
{
    const auto millisecond = static_cast<uint32_t>(NowInMilliseconds() % 1000);
    for (int32_t i = 0; action && i < count; ++i) {
        XorShiftRandom generator = XorShiftRandom::CreateFromIndex(millisecond + i);
        action(i, PointInRing(generator, center, radiusMin, radiusMax));
    }
}

int32_t RandomFromPool(TArrayView2D<int32_t> list)
{
    if (list.empty()) {
        return -1;
    }
    // Each row's running sum of the weights, or this for a row without a weight. Summed again as the rows are walked,
    // so that a drop drawn as a monster dies takes nothing from the heap.
    constexpr int32_t kNotWeighted = -1;
    int32_t total = 0;
    for (const TArrayView<int32_t> row : list) {
        total += IsWeighted(row) ? row[1] : 0;
    }
    // A row wins the draws above the sum before it up to its own; the first row takes whatever no later row does.
    // A negative weight lowers the sum, so the rows after it compare against that lower sum.
    const int32_t draw = random().NextInt(total);
    int32_t running = 0;
    const auto sumThrough = [&](const TArrayView<int32_t> row) {
        running += IsWeighted(row) ? row[1] : 0;
        return IsWeighted(row) ? running : kNotWeighted;
    };
    size_t picked = 0;
    const int32_t first = sumThrough(list[0]);
    int32_t pickedSum = first;
    int32_t previous = first;
    for (size_t k = 1; k < list.size(); ++k) {
        const int32_t sum = sumThrough(list[k]);
        if (sum == kNotWeighted) {
            continue;
        }
        if (previous < draw && sum >= draw) {
            picked = k;
            pickedSum = sum;
            break;
        }
        previous = sum;
    }
    const TArrayView<int32_t> row = list[picked];
    return pickedSum == kNotWeighted || row.Length() == 0 ? -1 : row[0];
}

Vector2 RandomDirWithOffsetAngle(Vector2 dir, float angleMin, float angleMax)
{
    const float degrees = random().NextFloat(angleMin, angleMax);
    if (degrees == 0) {
        return dir;
    }
    const auto [cos, sin] = Direction(degrees * kDegToRad);
    return {dir.x * cos + dir.y * sin, dir.y * cos - dir.x * sin};
}

} // namespace RandomHelper

namespace RandomPointHelper {

Vector2 GetPointsWithCircle(Vector2 center, float radius)
{
    return GetPointsWithCircle(center, 0, radius);
}

Vector2 GetPointsWithCircle(Vector2 center, float radiusMin, float radiusMax)
{
    XorShiftRandom generator(Random::Global().Range(0, INT32_MAX));
    return PointInRing(generator, center, radiusMin, radiusMax);
}

} // namespace RandomPointHelper

} // namespace TansyGame
