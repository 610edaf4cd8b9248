#pragma once

#include "engine/core/math/Color.h"
#include "engine/core/math/Curve.h"

#include <cstdint>
#include <vector>

namespace Engine {

struct ColorStop {
    float time = 0;
    Color color = Color::White();

    bool operator==(const ColorStop&) const = default;
};

/// Colours along 0 to 1. White without stops.
struct ColorGradient {
    Color Evaluate(float time) const;

    bool operator==(const ColorGradient&) const = default;

    /// In order of time.
    std::vector<ColorStop> stops;
    /// Shows the next stop's colour instead of blending towards it.
    bool stepped = false;
};

enum class ParticleCurveMode : int32_t { Constant, Curve, TwoCurves, TwoConstants };

/// A number that may change over time, and from particle to particle.
struct ParticleCurve {
    ParticleCurve(float constant = 0) : constantMax(constant) {}
    ParticleCurve(float min, float max) : mode(ParticleCurveMode::TwoConstants), constantMin(min), constantMax(max) {}
    ParticleCurve(Curve curve) : mode(ParticleCurveMode::Curve), curveMax(std::move(curve)) {}

    /// `time` and `chance` run from 0 to 1; `chance` chooses between the two ends.
    float Evaluate(float time, float chance) const;

    bool operator==(const ParticleCurve&) const = default;

    ParticleCurveMode mode = ParticleCurveMode::Constant;
    float constantMin = 0;
    /// Also the only constant, as `curveMax` is also the only curve.
    float constantMax = 0;
    Curve curveMin;
    Curve curveMax;
    float curveMultiplier = 1;
};

enum class ParticleColorMode : int32_t { Color, Gradient, TwoColors, TwoGradients, RandomColor };

/// The same for a colour. RandomColor picks each particle's colour from `gradientMax`.
struct ParticleColor {
    ParticleColor(Color color = Color::White()) : colorMax(color) {}
    ParticleColor(ColorGradient gradient) : mode(ParticleColorMode::Gradient), gradientMax(std::move(gradient)) {}

    Color Evaluate(float time, float chance) const;

    bool operator==(const ParticleColor&) const = default;

    ParticleColorMode mode = ParticleColorMode::Color;
    Color colorMin = Color::White();
    Color colorMax = Color::White();
    ColorGradient gradientMin;
    ColorGradient gradientMax;
};

} // namespace Engine
