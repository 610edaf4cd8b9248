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

/// Keeps the scene's ambient light at the values authored here, every late frame, and drives a gradient sky
/// ("Skybox/Gradient") from a sun: its colours, intensity and exponent come from here and its up follows the sun. The
/// sky is driven through a copy of the authored material, made on the first frame that needs it while the scene still
/// shows the authored one; the scene gets the authored material back when this ends.
class GOU_AmbientLight final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_AmbientLight, Engine::Behaviour);

public:
    static constexpr std::string_view kGradientSkyShader = "Skybox/Gradient";

    /// Takes the scene's current settings as the authored ones.
    void Save();

    bool IsTrilightMode() const { return ambientMode == Engine::AmbientMode::Trilight; }
    bool IsFlatMode() const { return ambientMode == Engine::AmbientMode::Flat; }
    bool IsSkyboxMode() const;
    bool IsCustomSkyboxMode() const;

    // For an editor: each puts one authored value into the scene's setting of the same name at once.
    void OnValueChanged_ambientEquatorColor() const;
    void OnValueChanged_ambientGroundColor() const;
    void OnValueChanged_ambientIntensity() const;
    void OnValueChanged_ambientLight() const;
    void OnValueChanged_ambientSkyColor() const;
    void OnValueChanged_customReflection() const;
    void OnValueChanged_reflectionIntensity() const;

    Engine::AmbientMode ambientMode = Engine::AmbientMode::Skybox;
    Engine::Color ambientSkyColor;
    Engine::Color ambientEquatorColor;
    Engine::Color ambientGroundColor;
    Engine::Color ambientLight;
    float ambientIntensity = 0;
    Engine::Ref<Engine::Texture> customReflection;
    float reflectionIntensity = 0;
    Engine::Ref<Engine::Light> sun;
    bool syncSunDirectionToSkybox = false;
    Engine::Ref<Engine::Material> skybox;
    Engine::Color skyboxTopColor;
    Engine::Color skyboxBottomColor;
    float skyboxTopRangeExponent = 0;
    float skyboxIntensity = 0;

    /// The run-time copy of `skybox` that is driven, while there is one.
    Engine::Ref<Engine::Material> skyboxInstance;

protected:
    void OnCreate() override;
    void OnLateFrame() override;
    void OnTeardown() override;

private:
    void ApplyAmbient() const;
    Engine::Ref<Engine::Material> DrivenSky();
};

} // namespace GOUtility
