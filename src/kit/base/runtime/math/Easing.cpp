/*
 * Turns an enum value into a plain function pointer by indexing a constant table. Between and
 * Timed wrap a shape, which maps a ratio to a ratio, into the two public signatures at compile
 * time. Each table follows the order of its enum in the header, so the two must be changed
 * together.
 */
#include "kit/base/runtime/math/Easing.h"

#include "engine/animation/EaseShapes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace OrvenKit {
namespace {

using namespace Engine::EaseShapes;

float Clamped(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

float Spring(float value)
{
    // Keeps 1 - v from going negative, where pow with a fractional exponent gives NaN. The swing
    // is 0 at both ends, so the curve runs from exactly 0 to 1.
    const float v = Clamped(value);
    const float swing = std::sin(v * kPi * (0.2f + 2.5f * Power<3>(v))) * std::pow(1 - v, 2.2f);
    return (swing + v) * (1 + 1.2f * (1 - v));
}

float Step(float start, float end, float value)
{
    return value < 1 ? start : end;
}

template <Function Shape>
float Between(float start, float end, float value)
{
    return start + (end - start) * Shape(value);
}

template <Function Shape>
float Timed(float start, float distance, float elapsedTime, float duration)
{
    // Compared before dividing, so a duration of 0 with a positive elapsed time gives the end of
    // the curve.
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

// Has no step, spring, bounce, back or elastic, so indexes differ between the tables: EaseInQuad
// is 3 above and 1 here.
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
    // A negative type becomes a huge index in the cast and fails this test too.
    return index < kInterpolations.size() ? kInterpolations[index] : nullptr;
}

} // namespace OrvenKit
