/*
 * Builds easing curves as plain functions of progress from 0 to 1. Out and InOut take an ease-in
 * curve as a template argument and return values of its mirrored or joined form, so each result
 * still fits in a table of Function pointers.
 */
#pragma once

#include <cmath>
#include <numbers>

/// The shapes from which easing tables are put together.
namespace Engine::EaseShapes {

/// A curve from (0, 0) to (1, 1).
using Function = float (*)(float);

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticPhase = kElasticPeriod / 4;

/// The ease-out twin of an ease-in curve, and the other way round.
template <Function In>
float Out(float v)
{
    // Turns the curve half round: Out<Power<2>> at 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
    return 1 - In(1 - v);
}

template <Function In>
float InOut(float v)
{
    const float u = 2 * v;
    // Each half plays the curve at double speed and half height. With Power<2>, 0.75 gives u = 1.5
    // and 1 - 0.25 / 2 = 0.875.
    return u < 1 ? In(u) / 2 : 1 - In(2 - u) / 2;
}

template <int Exponent>
float Power(float v)
{
    float result = v;
    for (int i = 1; i < Exponent; ++i) {
        result *= v;
    }
    return result;
}

inline float Sine(float v)
{
    return 1 - std::cos(v * kPi / 2);
}

inline float SineInOut(float v)
{
    return (1 - std::cos(kPi * v)) / 2;
}

inline float Expo(float v)
{
    return std::exp2(10 * (v - 1));
}

inline float Circ(float v)
{
    return 1 - std::sqrt(1 - v * v);
}

inline float BounceOut(float v)
{
    // 7.5625 is 2.75 squared, so neighbouring arcs meet at 1: at v = 2 / 2.75 the second gives
    // 0.25 + 0.75.
    const auto arc = [v](float centre, float height) {
        const float u = v - centre / 2.75f;
        return 7.5625f * u * u + height;
    };
    if (v < 1 / 2.75f) {
        return arc(0, 0);
    }
    if (v < 2 / 2.75f) {
        return arc(1.5f, 0.75f);
    }
    return v < 2.5f / 2.75f ? arc(2.25f, 0.9375f) : arc(2.625f, 0.984375f);
}

inline float Overshooting(float v, float overshoot)
{
    // Negative until v passes overshoot / (overshoot + 1), about 0.63 for Back.
    return v * v * ((overshoot + 1) * v - overshoot);
}

inline float Back(float v)
{
    return Overshooting(v, kBackOvershoot);
}

inline float DeepBack(float v)
{
    return Overshooting(v, kBackInOutOvershoot);
}

inline float Elastic(float v)
{
    // At 0 the formula would leave a remainder of about -0.0005.
    if (v == 0 || v == 1) {
        return v;
    }
    const float u = v - 1;
    return std::exp2(10 * u) * std::sin((u - kElasticPhase) * (-2 * kPi) / kElasticPeriod);
}

} // namespace Engine::EaseShapes
