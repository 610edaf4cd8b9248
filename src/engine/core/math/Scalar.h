#pragma once

#include <limits>
#include <numbers>
#include <type_traits>

namespace Engine::Math {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kDegToRad = kPi / 180;
inline constexpr float kRadToDeg = 180 / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
/// The smallest positive float.
inline constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

/// The bounds may be crossed: the lower one is tested first. NaN passes through.
template <typename T>
constexpr T Clamp(T value, std::type_identity_t<T> low, std::type_identity_t<T> high)
{
    if (value < low) {
        return low;
    }
    return value > high ? high : value;
}

constexpr float Clamp01(float value)
{
    return Clamp(value, 0, 1);
}

/// 1 for zero and above, otherwise -1.
constexpr float Sign(float value)
{
    return value >= 0 ? 1.0f : -1.0f;
}

constexpr float LerpUnclamped(float from, float to, float t)
{
    return from + (to - from) * t;
}

/// `t` is clamped to [0, 1].
constexpr float Lerp(float from, float to, float t)
{
    return LerpUnclamped(from, to, Clamp01(t));
}

/// Where `value` lies between the bounds, in [0, 1]; 0 when they are equal.
constexpr float InverseLerp(float from, float to, float value)
{
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

/// Equal within a millionth of the larger magnitude.
bool Approximately(float a, float b);
/// Wraps into [0, length].
float Repeat(float value, float length);
/// Runs from 0 to `length` and back.
float PingPong(float value, float length);
float SmoothStep(float from, float to, float t);
float MoveTowards(float current, float target, float maxDelta);

/// The shortest turn in degrees, in (-180, 180].
float DeltaAngle(float from, float to);
float LerpAngle(float from, float to, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);

/// One step of a critically damped spring that arrives in about `smoothTime` and never overshoots.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);

} // namespace Engine::Math
