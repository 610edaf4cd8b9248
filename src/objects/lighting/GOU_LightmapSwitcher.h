#pragma once

#include "engine/core/math/Color.h"
#include "engine/render/lights/RenderSettings.h"
#include "engine/scene/Behaviour.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Component;
class Light;
class Material;
class ReflectionProbe;
class SceneObject;
class Texture;
} // namespace Engine

namespace GOUtility {

/// Holds whole sets of a scene's baked lighting (light maps, light probes, a material group, reflection cube maps,
/// objects and components to switch, render settings) and switches the scene between them by name, such as "day" and
/// "night". It keeps no record of the current set: every switch rewrites all that a set holds.
class GOU_LightmapSwitcher final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_LightmapSwitcher, Engine::Behaviour);

public:
    struct ReflectionProbeBinding {
        ENGINE_STRUCT(ReflectionProbeBinding);

        Engine::Ref<Engine::ReflectionProbe> probe;
        Engine::Ref<Engine::Texture> cubemap;
    };

    /// One object or one component, and whether it is on in the set.
    struct ObjectStatus {
        ENGINE_STRUCT(ObjectStatus);

        Engine::Ref<Engine::SceneObject> sceneObject;
        Engine::Ref<Engine::Component> behaviour;
        bool active = false;
    };

    /// The scene's render settings of a set, written in this order.
    struct RenderSettings {
        ENGINE_STRUCT(RenderSettings);

        void Apply() const;

        bool fog = false;
        float fogStartDistance = 0;
        float fogEndDistance = 0;
        Engine::FogMode fogMode = Engine::FogMode::Linear;
        Engine::Color fogColor;
        float fogDensity = 0;
        Engine::AmbientMode ambientMode = Engine::AmbientMode::Skybox;
        Engine::Color ambientSkyColor;
        Engine::Color ambientEquatorColor;
        Engine::Color ambientGroundColor;
        float ambientIntensity = 0;
        Engine::Color ambientLight;
        Engine::Color subtractiveShadowColor;
        Engine::Ref<Engine::Material> skybox;
        Engine::Ref<Engine::Light> sun;
        Engine::SphericalHarmonicsL2 ambientProbe;
        Engine::Ref<Engine::Texture> customReflection;
        float reflectionIntensity = 0;
        int32_t reflectionBounces = 0;
        Engine::DefaultReflectionMode defaultReflectionMode = Engine::DefaultReflectionMode::Skybox;
        int32_t defaultReflectionResolution = 0;
        float haloStrength = 0;
        float flareStrength = 0;
        float flareFadeSpeed = 0;
    };

    struct LightmapData {
        ENGINE_STRUCT(LightmapData);

        /// Puts the whole set in place.
        void Apply() const;
        /// Drops the textures and the probe data.
        void Clear();

        /// Compared in any case.
        std::string name;
        std::string materialGroup;
        /// When it was baked.
        int64_t date = 0;
        Engine::LightmapsMode lightmapsMode = Engine::LightmapsMode::NonDirectional;
        std::vector<Engine::Ref<Engine::Texture>> lightmaps;
        /// By the same index as `lightmaps`, and maybe shorter.
        std::vector<Engine::Ref<Engine::Texture>> lightmapsDir;
        std::vector<Engine::Ref<Engine::Texture>> shadowMasks;
        std::vector<Engine::SphericalHarmonicsL2> lightProbes;
        std::vector<ReflectionProbeBinding> reflectionProbeBindings;
        std::vector<ObjectStatus> objectStatus;
        std::optional<RenderSettings> renderSettings;
        Engine::Ref<GOU_LightmapSwitcher> owner;
    };

    /// Applies the set of that name, or the first set for an empty name. False when none matches or applying failed;
    /// what was applied before a failure stays.
    bool DoSwitch(const std::string& name);
    /// The first set.
    void ResetToInitialStatus() { DoSwitch({}); }

    void OnFieldsLoaded() override;

    std::vector<LightmapData> m_lightSettings;
};

} // namespace GOUtility
