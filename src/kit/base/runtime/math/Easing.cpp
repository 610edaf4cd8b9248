#include "kit/base/runtime/math/Easing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace OrvenKit {
namespace {

/// A curve from (0, 0) to (1, 1).
using Curve = float (*)(float);

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticPhase = kElasticPeriod / 4;

/// The ease-out twin of an ease-in curve, and the other way round.
template <Curve In>
float Out(float v)
{
    return 1 - In(1 - v);
}

template <Curve In>
float InOut(float v)
{
    const float u = 2 * v;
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

float Clamped(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

float Spring(float value)
{
    const float v = Clamped(value);
    const float swing = std::sin(v * kPi * (0.2f + 2.5f * Power<3>(v))) * std::pow(1 - v, 2.2f);
    return (swing + v) * (1 + 1.2f * (1 - v));
}

float Sine(float v)
{
    return 1 - std::cos(v * kPi / 2);
}

float SineInOut(float v)
{
    return (1 - std::cos(kPi * v)) / 2;
}

float Expo(float v)
{
    return std::exp2(10 * (v - 1));
}

float Circ(float v)
{
    return 1 - std::sqrt(1 - v * v);
}

float BounceOut(float v)
{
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

float Overshooting(float v, float overshoot)
{
    return v * v * ((overshoot + 1) * v - overshoot);
}

float Back(float v)
{
    return Overshooting(v, kBackOvershoot);
}

float DeepBack(float v)
{
    return Overshooting(v, kBackInOutOvershoot);
}

float Elastic(float v)
{
    if (v == 0 || v == 1) {
        return v;
    }
    const float u = v - 1;
    return std::exp2(10 * u) * std::sin((u - kElasticPhase) * (-2 * kPi) / kElasticPeriod);
}

float Step(float start, float end, float value)
{
    return value < 1 ? start : end;
}

template <Curve Shape>
float Between(float start, float end, float value)
{
    return start + (end - start) * Shape(value);
}

template <Curve Shape>
float Timed(float start, float distance, float elapsedTime, float duration)
{
    return start + distance * Shape(elapsedTime > duration ? 1 : elapsedTime / duration);
}

// clang-format off
constexpr std::array<Easing::Function, 33> kEasings = {
    Step, Between<Clamped>, Between<Spring>,
    Between<Power<2>>, Between<Out<Power<2>>>, Between<InOut<Power<2>>>,
    Between<Power<3>>, Between<Out<Power<3>>>, Between<InOut<Power<3>>>,
    Between<Power<4>>, Between<Out<Power<4>>>, Between<InOut<Power<4>>>,
    Between<Power<5>>, Between<Out<Power<5>>>, Between<InOut<Power<5>>>,
    Between<Sine>, Between<Out<Sine>>, Between<SineInOut>,
    Between<Expo>, Between<Out<Expo>>, Between<InOut<Expo>>,
    Between<Circ>, Between<Out<Circ>>, Between<InOut<Circ>>,
    Between<Out<BounceOut>>, Between<BounceOut>, Between<InOut<Out<BounceOut>>>,
    Between<Back>, Between<Out<Back>>, Between<InOut<DeepBack>>,
    Between<Elastic>, Between<Out<Elastic>>, Between<InOut<Elastic>>,
};

constexpr std::array<Interpolate::Function, 22> kInterpolations = {
    Timed<Power<1>>,
    Timed<Power<2>>, Timed<Out<Power<2>>>, Timed<InOut<Power<2>>>,
    Timed<Power<3>>, Timed<Out<Power<3>>>, Timed<InOut<Power<3>>>,
    Timed<Power<4>>, Timed<Out<Power<4>>>, Timed<InOut<Power<4>>>,
    Timed<Power<5>>, Timed<Out<Power<5>>>, Timed<InOut<Power<5>>>,
    Timed<Sine>, Timed<Out<Sine>>, Timed<SineInOut>,
    Timed<Expo>, Timed<Out<Expo>>, Timed<InOut<Expo>>,
    Timed<Circ>, Timed<Out<Circ>>, Timed<InOut<Circ>>,
};
// clang-format on

} // namespace

Easing::Function Easing::Get(Type type)
{
    return kEasings.at(static_cast<size_t>(type));
}

Interpolate::Function Interpolate::Ease(EaseType type)
{
    const auto index = static_cast<size_t>(type);
    return index < kInterpolations.size() ? kInterpolations[index] : nullptr;
}

} // namespace OrvenKit
