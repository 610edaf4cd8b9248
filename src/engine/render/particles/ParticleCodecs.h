#pragma once

#include "engine/core/types/Codec.h"
#include "engine/render/particles/ParticleValues.h"

namespace Engine {

/// A list of `[time, colour]`, or a map of that as "stops" and of "stepped".
template <>
struct Codec<ColorGradient> {
    static constexpr Shape kShape{};
    static Value Write(const ColorGradient& gradient);
    static void Read(const Value& value, ColorGradient& gradient);
};

/// A number; or a map of "min" and "max", of "curve", or of "minCurve" and "curve". Curves may have a "multiplier".
template <>
struct Codec<ParticleCurve> {
    static constexpr Shape kShape{};
    static Value Write(const ParticleCurve& curve);
    static void Read(const Value& value, ParticleCurve& curve);
};

/// A colour; or a map of "min" and "max", of "gradient", of "minGradient" and "gradient", or of "random" (a gradient).
template <>
struct Codec<ParticleColor> {
    static constexpr Shape kShape{};
    static Value Write(const ParticleColor& color);
    static void Read(const Value& value, ParticleColor& color);
};

} // namespace Engine
