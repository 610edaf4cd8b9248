/*
 * Converts gradients, curves and particle colors to values and back, using the shortest form that
 * holds them: a bare number, color or list in the simple case and a map otherwise. No mode is
 * written; Read tells it from the shape and from which keys are present. A key changed in a Write
 * must therefore change in its Read.
 */
#include "engine/render/particles/ParticleCodecs.h"

#include "engine/core/types/MathCodecs.h"

#include <algorithm>

namespace Engine {

Value Codec<ColorGradient>::Write(const ColorGradient& gradient)
{
    Value::List stops;
    for (const ColorStop& stop : gradient.stops) {
        stops.emplace_back(Value::List{stop.time, ToValue(stop.color)});
    }
    // Only a stepped gradient needs the map; a smooth one is the bare list of [time, color] pairs.
    return gradient.stepped ? Value(Value::Map{{"stops", stops}, {"stepped", true}}) : Value(stops);
}

void Codec<ColorGradient>::Read(const Value& value, ColorGradient& gradient)
{
    gradient = {.stepped = value["stepped"].BoolOr(false)};
    // Takes both forms that Write produces.
    for (const Value& stop : (value.Find("stops") ? value["stops"] : value).AsList()) {
        Detail::CheckLength(stop, 2);
        gradient.stops.push_back(
            {Math::Clamp01(FromValue<float>(stop.AsList()[0])), FromValue<Color>(stop.AsList()[1])});
    }
    // Runs on the clamped times, and equal ones pass: 1.2 followed by 1.1 is accepted, as both
    // became 1.
    if (!std::ranges::is_sorted(gradient.stops, {}, &ColorStop::time)) {
        throw ValueError("a gradient's stops must be in order of time");
    }
}

Value Codec<ParticleCurve>::Write(const ParticleCurve& curve)
{
    if (curve.mode == ParticleCurveMode::Constant) {
        return curve.constantMax;
    }
    if (curve.mode == ParticleCurveMode::TwoConstants) {
        return Value::Map{{"min", curve.constantMin}, {"max", curve.constantMax}};
    }
    Value value = Value::Map{{"curve", ToValue(curve.curveMax)}, {"multiplier", curve.curveMultiplier}};
    if (curve.mode == ParticleCurveMode::TwoCurves) {
        value.Set("minCurve", ToValue(curve.curveMin));
    }
    return value;
}

// The tests go from simple to full: no map is a constant, a map without "curve" is a pair of
// constants, and "minCurve" next to "curve" makes two curves.
void Codec<ParticleCurve>::Read(const Value& value, ParticleCurve& curve)
{
    if (!value.isMap()) {
        curve = FromValue<float>(value);
        return;
    }
    if (!value.Find("curve")) {
        curve = {FromValue<float>(value["min"]), FromValue<float>(value["max"])};
        return;
    }
    curve = FromValue<Curve>(value["curve"]);
    // Must follow the assignment above, which replaces the whole curve, multiplier included.
    curve.curveMultiplier = static_cast<float>(value["multiplier"].RealOr(1));
    if (const Value* lower = value.Find("minCurve")) {
        curve.mode = ParticleCurveMode::TwoCurves;
        curve.curveMin = FromValue<Curve>(*lower);
    }
}

Value Codec<ParticleColor>::Write(const ParticleColor& color)
{
    switch (color.mode) {
    case ParticleColorMode::Gradient:
        return Value::Map{{"gradient", ToValue(color.gradientMax)}};
    case ParticleColorMode::TwoColors:
        return Value::Map{{"min", ToValue(color.colorMin)}, {"max", ToValue(color.colorMax)}};
    case ParticleColorMode::TwoGradients:
        return Value::Map{{"minGradient", ToValue(color.gradientMin)}, {"gradient", ToValue(color.gradientMax)}};
    case ParticleColorMode::RandomColor:
        // Same gradient as in Gradient mode; the key alone tells the two apart.
        return Value::Map{{"random", ToValue(color.gradientMax)}};
    default:
        return ToValue(color.colorMax);
    }
}

void Codec<ParticleColor>::Read(const Value& value, ParticleColor& color)
{
    if (!value.isMap()) {
        color = FromValue<Color>(value);
    } else if (const Value* palette = value.Find("random")) {
        color = FromValue<ColorGradient>(*palette);
        // Set after the assignment, which replaces the whole color along with its mode.
        color.mode = ParticleColorMode::RandomColor;
    } else if (const Value* gradient = value.Find("gradient")) {
        color = FromValue<ColorGradient>(*gradient);
        // Looked for only beside "gradient"; a lone "minGradient" would be read as a pair of
        // colors.
        if (const Value* lower = value.Find("minGradient")) {
            color.mode = ParticleColorMode::TwoGradients;
            color.gradientMin = FromValue<ColorGradient>(*lower);
        }
    } else {
        // The upper color goes first because assigning it resets the rest; the mode and lower
        // color would be lost the other way round.
        color = FromValue<Color>(value["max"]);
        color.mode = ParticleColorMode::TwoColors;
        color.colorMin = FromValue<Color>(value["min"]);
    }
}

} // namespace Engine
