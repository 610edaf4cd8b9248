/*
 * Works out the value of a gradient, curve or colour for one moment and one particle, where `time`
 * is the moment and `chance` the particle's own share between two ends.
 */
#include "engine/render/particles/ParticleValues.h"

#include <algorithm>

namespace Engine {

Color ColorGradient::Evaluate(float time) const
{
    if (stops.empty()) {
        return Color::White();
    }
    const auto next = std::ranges::find_if(stops, [time](const ColorStop& stop) { return stop.time >= time; });
    if (next == stops.end()) {
        return stops.back().color;
    }
    if (next == stops.begin() || stepped) {
        return next->color;
    }
    const ColorStop& previous = *(next - 1);
    // With the stops in order, previous.time < time <= next.time, so the two times differ. With
    // stops at 0.2 and 0.6, a time of 0.3 blends a quarter of the way.
    return Lerp(previous.color, next->color, Math::InverseLerp(previous.time, next->time, time));
}

float ParticleCurve::Evaluate(float time, float chance) const
{
    switch (mode) {
    case ParticleCurveMode::Curve:
        return curveMax.Evaluate(time) * curveMultiplier;
    case ParticleCurveMode::TwoCurves:
        return Math::Lerp(curveMin.Evaluate(time), curveMax.Evaluate(time), chance) * curveMultiplier;
    case ParticleCurveMode::TwoConstants:
        // The multiplier is for curves; constants are taken as they stand.
        return Math::Lerp(constantMin, constantMax, chance);
    default:
        return constantMax;
    }
}

Color ParticleColor::Evaluate(float time, float chance) const
{
    switch (mode) {
    case ParticleColorMode::Gradient:
        return gradientMax.Evaluate(time);
    case ParticleColorMode::TwoColors:
        return Lerp(colorMin, colorMax, chance);
    case ParticleColorMode::TwoGradients:
        return Lerp(gradientMin.Evaluate(time), gradientMax.Evaluate(time), chance);
    case ParticleColorMode::RandomColor:
        // The chance picks the place on the gradient, so the colour does not depend on the time.
        return gradientMax.Evaluate(chance);
    default:
        return colorMax;
    }
}

} // namespace Engine
