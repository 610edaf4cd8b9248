#pragma once

#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector.h"
#include "engine/core/types/Enum.h"
#include "engine/core/types/Type.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Engine {

class Light;
class Material;
class Texture;

/// Where the ambient light of a scene comes from.
enum class AmbientMode : int32_t { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };
ENGINE_ENUM(AmbientMode, Skybox, Trilight, Flat, Custom);

/// Where reflections come from when nothing nearer gives them.
enum class DefaultReflectionMode : int32_t { Skybox = 0, Custom = 1 };
ENGINE_ENUM(DefaultReflectionMode, Skybox, Custom);

enum class FogMode : int32_t { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
ENGINE_ENUM(FogMode, Linear, Exponential, ExponentialSquared);

/// What a baked light map holds besides its colour.
enum class LightmapsMode : int32_t { NonDirectional = 0, CombinedDirectional = 1 };
ENGINE_ENUM(LightmapsMode, NonDirectional, CombinedDirectional);

/// Light arriving from every direction at one point, as nine coefficients a colour channel (red, green, blue).
struct SphericalHarmonicsL2 {
    ENGINE_STRUCT(SphericalHarmonicsL2);

    static constexpr int32_t kChannels = 3;
    static constexpr int32_t kCoefficients = 9;

    /// Throws for a channel or an index out of range.
    float& at(int32_t channel, int32_t index);
    float at(int32_t channel, int32_t index) const;

    bool operator==(const SphericalHarmonicsL2&) const = default;

    std::array<float, kChannels * kCoefficients> values{};
};

/// The scene-wide values that lit shaders and the sky read. The engine itself draws only the sky from them: a camera
/// that clears to `ClearMode::Skybox` draws `skybox` behind everything else.
struct RenderSettings {
    bool fog = false;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;

    AmbientMode ambientMode = AmbientMode::Skybox;
    Color ambientSkyColor{0.212f, 0.227f, 0.259f, 1};
    Color ambientEquatorColor{0.114f, 0.125f, 0.133f, 1};
    Color ambientGroundColor{0.047f, 0.043f, 0.035f, 1};
    float ambientIntensity = 1;
    /// The flat ambient colour.
    Color ambientLight{0.212f, 0.227f, 0.259f, 1};
    Color subtractiveShadowColor{0.42f, 0.478f, 0.627f, 1};
    SphericalHarmonicsL2 ambientProbe;

    Ref<Material> skybox;
    Ref<Light> sun;

    Ref<Texture> customReflection;
    float reflectionIntensity = 1;
    int32_t reflectionBounces = 1;
    DefaultReflectionMode defaultReflectionMode = DefaultReflectionMode::Skybox;
    int32_t defaultReflectionResolution = 128;

    float haloStrength = 0.5f;
    float flareStrength = 1;
    float flareFadeSpeed = 3;

    static RenderSettings& Get();
};

/// One slot of the scene's baked light maps.
struct LightmapData {
    Ref<Texture> lightmapColor;
    Ref<Texture> lightmapDir;
    Ref<Texture> shadowMask;
};

/// The scene's baked lighting: the light maps that lit renderers index by `Renderer::lightmapIndex`, and the light
/// probes' baked values. A renderer with a slot draws with its colour map as `_LightMap` and its scale and offset
/// into it as `_LightMapST`.
struct LightmapSettings {
    std::vector<LightmapData> lightmaps;
    LightmapsMode lightmapsMode = LightmapsMode::NonDirectional;
    std::vector<SphericalHarmonicsL2> bakedProbes;

    /// The colour map of a slot; null for a slot out of range.
    Ref<Texture> ColorOf(int32_t index) const;

    static LightmapSettings& Get();
};

} // namespace Engine
