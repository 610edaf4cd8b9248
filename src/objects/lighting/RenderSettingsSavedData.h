#pragma once

#include "engine/core/math/Color.h"
#include "engine/render/lights/RenderSettings.h"
#include "engine/scene/Behaviour.h"

namespace Engine {
class Light;
class Material;
class Texture;
} // namespace Engine

namespace GOUtility {

/// A level scene's render settings (ambient light and its probe, fog, reflections, sky, sun), put in place as the
/// scene wakes. The scene's tools fill it; the game only applies it.
class RenderSettingsSavedData final : public Engine::Behaviour {
    ENGINE_TYPE(RenderSettingsSavedData, Engine::Behaviour);

public:
    /// The ambient probe: nine coefficients of red, then of green, then of blue.
    struct SHL2 {
        ENGINE_STRUCT(SHL2);

        float shr0 = 0;
        float shr1 = 0;
        float shr2 = 0;
        float shr3 = 0;
        float shr4 = 0;
        float shr5 = 0;
        float shr6 = 0;
        float shr7 = 0;
        float shr8 = 0;
        float shg0 = 0;
        float shg1 = 0;
        float shg2 = 0;
        float shg3 = 0;
        float shg4 = 0;
        float shg5 = 0;
        float shg6 = 0;
        float shg7 = 0;
        float shg8 = 0;
        float shb0 = 0;
        float shb1 = 0;
        float shb2 = 0;
        float shb3 = 0;
        float shb4 = 0;
        float shb5 = 0;
        float shb6 = 0;
        float shb7 = 0;
        float shb8 = 0;

        Engine::SphericalHarmonicsL2 ToProbe() const;
    };

    /// Sets the scene's render settings from the record, when it holds one.
    void Load();
    /// The scene's tools write this; the game only reads it.
    void Save() {}

    Engine::Color ambientEquatorColor;
    Engine::Color ambientGroundColor;
    float ambientIntensity = 0;
    Engine::Color ambientLight;
    Engine::AmbientMode ambientMode = Engine::AmbientMode::Skybox;
    SHL2 ambientProbe;
    Engine::Color ambientSkyColor;
    Engine::Ref<Engine::Texture> customReflection;
    Engine::DefaultReflectionMode defaultReflectionMode = Engine::DefaultReflectionMode::Skybox;
    int32_t defaultReflectionResolution = 0;
    float flareFadeSpeed = 0;
    float flareStrength = 0;
    bool fog = false;
    Engine::Color fogColor;
    float fogDensity = 0;
    float fogEndDistance = 0;
    Engine::FogMode fogMode = Engine::FogMode::Linear;
    float fogStartDistance = 0;
    float haloStrength = 0;
    int32_t reflectionBounces = 0;
    float reflectionIntensity = 0;
    Engine::Ref<Engine::Material> skybox;
    Engine::Ref<Engine::Light> sun;
    bool valid = false;

protected:
    void OnCreate() override { Load(); }
};

} // namespace GOUtility
