/*
 * Implements the scalar helpers for wrapping, easing and stepping. The angle functions go through
 * DeltaAngle, which relies on Repeat, and SmoothDamp borrows the vector version.
 */
#include "engine/core/math/Scalar.h"

#include "engine/core/math/Vector.h"

#include <algorithm>
#include <cmath>

namespace Engine::Math {

bool Approximately(float a, float b)
{
    // The second bound stays above 0, so two zeros pass the strict comparison.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), kEpsilon * 8);
}

float Repeat(float value, float length)
{
    // Rounding down wraps negatives upward: -30 with length 360 gives 330. Clamp absorbs rounding
    // error.
    return Clamp(value - std::floor(value / length) * length, 0, length);
}

float PingPong(float value, float length)
{
    // With length 3, a value of 4 gives 3 - |4 - 3| = 2.
    return length - std::abs(Repeat(value, length * 2) - length);
}

float SmoothStep(float from, float to, float t)
{
    t = Clamp01(t);
    return LerpUnclamped(from, to, t * t * (3 - 2 * t));
}

float MoveTowards(float current, float target, float maxDelta)
{
    return std::abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

float DeltaAngle(float from, float to)
{
    const float turn = Repeat(to - from, 360);
    return turn > 180 ? turn - 360 : turn;
}

float LerpAngle(float from, float to, float t)
{
    return from + DeltaAngle(from, to) * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta)
{
    const float turn = DeltaAngle(current, target);
    // The result is not wrapped: 350 toward 10 by 5 gives 355, but by 30 gives 10 itself.
    return std::abs(turn) <= maxDelta ? target : current + Sign(turn) * maxDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime)
{
    Vector2 motion(velocity, 0);
    const Vector2 next =
        Engine::SmoothDamp(Vector2(current, 0), Vector2(target, 0), motion, smoothTime, maxSpeed, deltaTime);
    velocity = motion.x;
    return next.x;
}

} // namespace Engine::Math
