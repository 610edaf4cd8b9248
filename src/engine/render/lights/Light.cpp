/*
 * Registers the light's fields as optional ones, and supplies the lighting settings and the colour
 * arithmetic that go with them. The two transfer functions undo each other, up to rounding, and
 * neither clamps its result.
 */
#include "engine/render/lights/Light.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"

#include <cmath>

namespace Engine {

ENGINE_REGISTER(Light)
{
    type.Field("type", &Light::m_type).Optional();
    type.Field("color", &Light::m_color).Optional();
    type.Field("intensity", &Light::m_intensity).Optional();
    type.Field("bounceIntensity", &Light::m_bounceIntensity).Optional();
    type.Field("range", &Light::m_range).Optional();
    type.Field("renderMode", &Light::m_renderMode).Optional();
    type.Field("cullingMask", &Light::m_cullingMask).Optional();
    type.Field("shadowBias", &Light::m_shadowBias).Optional();
    type.Field("shadowNormalBias", &Light::m_shadowNormalBias).Optional();
    type.Field("shadowNearPlane", &Light::m_shadowNearPlane).Optional();
    type.Field("shadowStrength", &Light::m_shadowStrength).Optional();
}

LightingSettings& LightingSettings::Get()
{
    return Service<LightingSettings>();
}

namespace Math {

float GammaToLinearSpace(float value)
{
    // Near black the curve is a straight line, which also keeps negative values out of pow, where
    // they would give NaN. Above it, 0.5 becomes about 0.214.
    if (value <= 0.04045f) {
        return value / 12.92f;
    }
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float LinearToGammaSpace(float value)
{
    // This limit is the other function's divided by 12.92, so both switch branches at the same
    // point.
    if (value <= 0.0031308f) {
        return value * 12.92f;
    }
    return 1.055f * std::pow(value, 1 / 2.4f) - 0.055f;
}

float Luminance(Color color)
{
    // The weights add up to 1, so a grey keeps its value. Channels are weighed as given, without
    // conversion to linear.
    return 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
}

} // namespace Math
} // namespace Engine
