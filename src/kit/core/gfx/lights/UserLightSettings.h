#pragma once

#include "engine/core/Shared.h"
#include "engine/core/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "kit/base/Kit.h"
#include "kit/core/gfx/lights/UserLightManager.h"

#include <optional>
#include <vector>

namespace OrvenKit::Gfx {

/// How the three global light intensities are formed: the complex modes scale each by its own factor.
enum class GITuningMode : int32_t { Default = 0, Simple = 1, Complex = 2, Simple_BakedOnly = 3, Complex_BakedOnly = 4 };
ENGINE_ENUM(GITuningMode, Default, Simple, Complex, Simple_BakedOnly, Complex_BakedOnly);

/// A scene's lighting parameters, for every shader: the global intensities of direct, indirect diffuse and indirect
/// specular light, a view light with two falloff ranges, and a spot point light that follows a transform. The last
/// enabled one is in force; when none is, the defaults return.
class UserLightSettings final : public Behaviour {
    ENGINE_TYPE(UserLightSettings, Behaviour);

public:
    static constexpr float kConstantFac = 1;
    static constexpr float kQuadraticFac = 25;
    static constexpr float kToZeroFadeStart = 0.8f * 0.8f;

    static Ref<UserLightSettings> active();

    bool spotPointLightEnabled() const { return m_SpotPointLight_Enabled; }
    void SetSpotPointLightEnabled(bool enabled);
    Ref<Transform> spotPoint() const { return m_SpotPoint; }
    void SetSpotPoint(Ref<Transform> point);

    void SetGlobalLightIntensity(float direct, float indirectDiffuse, float indirectSpecular, float global);

    /// The point lights that hold a slot; none while no light is registered.
    std::optional<std::vector<Shared<UserLightManager::ActiveLight>>> lights() const;

    void CommitShaderUniforms();
    static void ResetToDefault();

    static float CalcQuadFac(float range) { return kQuadraticFac / (range * range); }
    static float CalcQuadFac(float factor, float range) { return factor / (range * range); }
    /// Falloff over the squared distance divided by the squared range: 1 at the light, 0 from the range on.
    static float AttenuateNormalized(float squaredRatio);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    void OnAppQuit() override;

private:
    static void SetupPropertyIDs();

    GITuningMode m_GITuningMode = GITuningMode::Simple;
    float m_GlobalIntensity = 1;
    float m_GlobalDirectLightIntensity = 1;
    float m_GlobalIndirectDiffuseIntensity = 1;
    float m_GlobalIndirectSpecularIntensity = 1;

    bool m_ViewLight_Enabled = false;
    Color m_ViewLight_Color = Color::White();
    float m_ViewLight_Intensity = 1;
    float m_ViewLight_SpreadAttenFactor = 25;
    float m_ViewLight_SpreadRange = 10;
    float m_ViewLight_ViewAttenFactor = 25;
    float m_ViewLight_ViewRange = 50;

    bool m_SpotPointLight_Enabled = false;
    Ref<Transform> m_SpotPoint;
    Color m_SpotPointLight_Color = Color::White();
    float m_SpotPointLight_Intensity = 1;
    Vector2 m_SpotPointLight_Ramp{0.3f, 0.7f};
    float m_SpotPointLight_Range = 10;
};

} // namespace OrvenKit::Gfx
