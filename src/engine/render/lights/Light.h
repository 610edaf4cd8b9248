#pragma once

#include "engine/core/math/Color.h"
#include "engine/core/types/Enum.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class LightType : int32_t { Spot, Directional, Point };
ENGINE_ENUM(LightType, Spot, Directional, Point);

/// Whether a light is applied per pixel or per vertex, or left to the renderer.
enum class LightRenderMode : int32_t { Auto, ForcePixel, ForceVertex };
ENGINE_ENUM(LightRenderMode, Auto, ForcePixel, ForceVertex);

/// A light source. The engine draws no lighting of its own: scripts read lights and hand their values to shaders as
/// globals. A disabled light is one that is switched off for the engine.
class Light final : public Component {
    ENGINE_TYPE(Light, Component);

public:
    LightType type() const { return m_type; }
    void SetType(LightType type) { m_type = type; }

    Color color() const { return m_color; }
    void SetColor(Color color) { m_color = color; }

    float intensity() const { return m_intensity; }
    void SetIntensity(float intensity) { m_intensity = intensity; }

    /// How much of it bounces off surfaces; scripts may give it other meanings, such as a rank.
    float bounceIntensity() const { return m_bounceIntensity; }
    void SetBounceIntensity(float intensity) { m_bounceIntensity = intensity; }

    /// How far a point or spot light reaches.
    float range() const { return m_range; }
    void SetRange(float range) { m_range = range; }

    LightRenderMode renderMode() const { return m_renderMode; }
    void SetRenderMode(LightRenderMode mode) { m_renderMode = mode; }

    /// The layers it lights; -1 is every layer.
    int32_t cullingMask() const { return m_cullingMask; }
    void SetCullingMask(int32_t mask) { m_cullingMask = mask; }

    // How its shadows are cast, for the shadows that scripts draw: depth bias, bias along the normal, the near plane
    // of its shadow view, and how dark they fall (0 to 1).
    float shadowBias() const { return m_shadowBias; }
    void SetShadowBias(float bias) { m_shadowBias = bias; }
    float shadowNormalBias() const { return m_shadowNormalBias; }
    void SetShadowNormalBias(float bias) { m_shadowNormalBias = bias; }
    float shadowNearPlane() const { return m_shadowNearPlane; }
    void SetShadowNearPlane(float distance) { m_shadowNearPlane = distance; }
    float shadowStrength() const { return m_shadowStrength; }
    void SetShadowStrength(float strength) { m_shadowStrength = strength; }

private:
    LightType m_type = LightType::Point;
    Color m_color = Color::White();
    float m_intensity = 1;
    float m_bounceIntensity = 1;
    float m_range = 10;
    LightRenderMode m_renderMode = LightRenderMode::Auto;
    int32_t m_cullingMask = -1;
    float m_shadowBias = 0.05f;
    float m_shadowNormalBias = 0.4f;
    float m_shadowNearPlane = 0.2f;
    float m_shadowStrength = 1;
};

/// How light values are read before they reach a shader. Both are off: colours are authored and blended in gamma
/// space, and an intensity scales a colour as it stands.
struct LightingSettings {
    /// Intensities are linear, so a shader working in gamma space needs their gamma form.
    bool lightsUseLinearIntensity = false;
    /// Shaders work in linear space, so authored colours are converted first.
    bool linearColorSpace = false;

    static LightingSettings& Get();
};

namespace Math {

/// The sRGB transfer curve and its inverse, for one channel.
float GammaToLinearSpace(float value);
float LinearToGammaSpace(float value);
/// The colour's brightness as the eye weighs its channels; alpha plays no part.
float Luminance(Color color);

} // namespace Math
} // namespace Engine
