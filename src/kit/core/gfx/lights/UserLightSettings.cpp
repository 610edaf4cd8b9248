/*
 * Publishes one scene's lighting parameters to the shaders as global floats, vectors and two
 * keywords. Enabling an instance makes it the active one and commits its values; the setters store
 * theirs and commit again, and `OnFrame` repeats the commit while the spot point light is on. The
 * active instance and the number of enabled ones are shared by the process, so the last one to go
 * can put the defaults back. The property ids are looked up once and must exist before a global is
 * written, which is why both the commit and the reset ask for them first.
 */
#include "kit/core/gfx/lights/UserLightSettings.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/render/lights/Light.h"
#include "engine/render/materials/PropertyId.h"
#include "engine/render/materials/ShaderGlobals.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <atomic>

namespace OrvenKit::Gfx {

ENGINE_REGISTER(UserLightSettings)
{
    type.Field("m_GITuningMode", &UserLightSettings::m_GITuningMode).Optional();
    type.Field("m_GlobalIntensity", &UserLightSettings::m_GlobalIntensity).Optional();
    type.Field("m_GlobalDirectLightIntensity", &UserLightSettings::m_GlobalDirectLightIntensity).Optional();
    type.Field("m_GlobalIndirectDiffuseIntensity", &UserLightSettings::m_GlobalIndirectDiffuseIntensity).Optional();
    type.Field("m_GlobalIndirectSpecularIntensity", &UserLightSettings::m_GlobalIndirectSpecularIntensity).Optional();
    type.Field("m_ViewLight_Enabled", &UserLightSettings::m_ViewLight_Enabled).Optional();
    type.Field("m_ViewLight_Color", &UserLightSettings::m_ViewLight_Color).Optional();
    type.Field("m_ViewLight_Intensity", &UserLightSettings::m_ViewLight_Intensity).Optional();
    type.Field("m_ViewLight_SpreadAttenFactor", &UserLightSettings::m_ViewLight_SpreadAttenFactor).Optional();
    type.Field("m_ViewLight_SpreadRange", &UserLightSettings::m_ViewLight_SpreadRange).Optional();
    type.Field("m_ViewLight_ViewAttenFactor", &UserLightSettings::m_ViewLight_ViewAttenFactor).Optional();
    type.Field("m_ViewLight_ViewRange", &UserLightSettings::m_ViewLight_ViewRange).Optional();
    type.Field("m_SpotPointLight_Enabled", &UserLightSettings::m_SpotPointLight_Enabled).Optional();
    type.Field("m_SpotPoint", &UserLightSettings::m_SpotPoint).Optional();
    type.Field("m_SpotPointLight_Color", &UserLightSettings::m_SpotPointLight_Color).Optional();
    type.Field("m_SpotPointLight_Intensity", &UserLightSettings::m_SpotPointLight_Intensity).Optional();
    type.Field("m_SpotPointLight_Ramp", &UserLightSettings::m_SpotPointLight_Ramp).Optional();
    type.Field("m_SpotPointLight_Range", &UserLightSettings::m_SpotPointLight_Range).Optional();
}

namespace {

constexpr std::string_view kViewLightKeyword = "_VIEW_LIGHT_ON";
constexpr std::string_view kSpotPointLightKeyword = "_SPOT_POINT_LIGHT_ON";

// The count is kept beside the reference because the reference alone can't tell when the last
// instance goes: a newer instance replaces it while the older one is still enabled.
struct SettingsState {
    Ref<UserLightSettings> active;
    std::atomic<int32_t> instanceCount = 0;
};

SettingsState& UserLightSettingsState()
{
    return Service<SettingsState>();
}

struct UserLightSettingsPropertyIds {
    // 0 means not looked up yet; `SetupPropertyIDs` tests this field on behalf of them all.
    Engine::PropertyId direct = 0;
    Engine::PropertyId indirectDiffuse = 0;
    Engine::PropertyId indirectSpecular = 0;
    Engine::PropertyId viewColor = 0;
    Engine::PropertyId viewAtten = 0;
    Engine::PropertyId spotPosition = 0;
    Engine::PropertyId spotColor = 0;
    Engine::PropertyId spotAtten = 0;
};

UserLightSettingsPropertyIds s_userLightSettingsIds;

/// The colour scaled by the intensity, alpha too, in the space the shaders work in.
Vector4 ScaledColor(Color color, float intensity)
{
    const Engine::LightingSettings& settings = Engine::LightingSettings::Get();
    // The product is turned from gamma to linear below, so the intensity goes to gamma first and
    // the two conversions cancel out. With both settings on, white at intensity 0.5 is scaled by
    // about 0.735 and comes out as 0.5 again.
    if (settings.lightsUseLinearIntensity) {
        intensity = Engine::Math::LinearToGammaSpace(intensity);
    }
    Vector4 scaled(color.r * intensity, color.g * intensity, color.b * intensity, color.a * intensity);
    if (settings.linearColorSpace) {
        // Only red, green and blue are converted; alpha stays the plain product.
        for (int32_t i = 0; i < 3; ++i) {
            scaled[i] = Engine::Math::GammaToLinearSpace(scaled[i]);
        }
    }
    return scaled;
}

} // namespace

Ref<UserLightSettings> UserLightSettings::active()
{
    return UserLightSettingsState().active;
}

void UserLightSettings::SetupPropertyIDs()
{
    if (s_userLightSettingsIds.direct != 0) {
        return;
    }
    using Engine::PropertyIdOf;
    // The values fill the struct by position, so this list must keep the order of its fields.
    s_userLightSettingsIds = {PropertyIdOf("_User_GlobalDirectLightIntensity"),
                              PropertyIdOf("_User_GlobalIndirectDiffuseIntensity"),
                              PropertyIdOf("_User_GlobalIndirectSpecularIntensity"),
                              PropertyIdOf("_View_LightColor"),
                              PropertyIdOf("_View_LightAtten"),
                              PropertyIdOf("_SpotPointLight_Position"),
                              PropertyIdOf("_SpotPointLight_Color"),
                              PropertyIdOf("_SpotPointLight_Atten")};
}

// Needs no instance. The keywords go off and the spot falloff becomes zero, while the view vectors
// and the spot colour and position keep their last values.
void UserLightSettings::ResetToDefault()
{
    SetupPropertyIDs();
    Engine::ShaderGlobals& globals = Engine::ShaderGlobals::Get();
    globals.SetFloat(s_userLightSettingsIds.direct, 1);
    globals.SetFloat(s_userLightSettingsIds.indirectDiffuse, 1);
    globals.SetFloat(s_userLightSettingsIds.indirectSpecular, 1);
    globals.SetVector(s_userLightSettingsIds.spotAtten, {0, 0, 0, 0});
    globals.DisableKeyword(kViewLightKeyword);
    globals.DisableKeyword(kSpotPointLightKeyword);
}

void UserLightSettings::OnEnabled()
{
    SettingsState& state = UserLightSettingsState();
    state.active = this;
    state.instanceCount.fetch_add(1);
    // Must come before the mode is changed below. An authored `Complex` with a direct factor of
    // 0.5 and a global intensity of 2 sends 1 here; a later commit, in `Simple`, sends 2.
    CommitShaderUniforms();
    // Only the first commit of a scene honours an authored complex mode.
    if (m_GITuningMode != GITuningMode::Simple) {
        m_GITuningMode = GITuningMode::Simple;
    }
}

void UserLightSettings::OnDisabled()
{
    SettingsState& state = UserLightSettingsState();
    // An older instance may be disabled after a newer one took over, and must not clear the newer
    // one's place.
    if (state.active == Ref<UserLightSettings>(this)) {
        state.active = nullptr;
    }
    // `fetch_sub` returns the count before the subtraction, so 1 - 1 = 0 marks the last enabled
    // instance.
    if (state.instanceCount.fetch_sub(1) - 1 == 0) {
        ResetToDefault();
    }
}

void UserLightSettings::OnFrame()
{
    // The spot point can move without a setter being called, so its position is sent each frame.
    // The other values go out when a setter or an enable commits them.
    if (m_SpotPointLight_Enabled) {
        CommitShaderUniforms();
    }
}

void UserLightSettings::OnAppQuit()
{
    ResetToDefault();
}

void UserLightSettings::SetSpotPointLightEnabled(bool enabled)
{
    if (m_SpotPointLight_Enabled != enabled) {
        m_SpotPointLight_Enabled = enabled;
        CommitShaderUniforms();
    }
}

// Null is allowed: the commit then uses this component's own transform.
void UserLightSettings::SetSpotPoint(Ref<Transform> point)
{
    if (m_SpotPoint != point) {
        m_SpotPoint = point;
        CommitShaderUniforms();
    }
}

// The first three count only in a complex mode, as factors of `global`; in the other modes all
// three shader values are `global` itself.
void UserLightSettings::SetGlobalLightIntensity(float direct, float indirectDiffuse, float indirectSpecular,
                                                float global)
{
    m_GlobalDirectLightIntensity = direct;
    m_GlobalIndirectDiffuseIntensity = indirectDiffuse;
    m_GlobalIndirectSpecularIntensity = indirectSpecular;
    m_GlobalIntensity = global;
    CommitShaderUniforms();
}

// No value means that no light is registered; an empty list means that some are, but none holds a
// slot.
std::optional<std::vector<Shared<UserLightManager::ActiveLight>>> UserLightSettings::lights() const
{
    const UserLightManager& manager = UserLightManager::sharedInstance();
    if (manager.count() == 0) {
        return std::nullopt;
    }
    std::vector<Shared<UserLightManager::ActiveLight>> lights;
    manager.GetCurrentLights(lights);
    return lights;
}

void UserLightSettings::CommitShaderUniforms()
{
    // A setter may be called while the component is disabled. Its value stays in the field and
    // goes out with the commit of the next enable.
    if (!isActiveAndEnabled()) {
        ResetToDefault();
        return;
    }
    SetupPropertyIDs();
    Engine::ShaderGlobals& globals = Engine::ShaderGlobals::Get();

    const bool complex = m_GITuningMode == GITuningMode::Complex || m_GITuningMode == GITuningMode::Complex_BakedOnly;
    globals.SetFloat(s_userLightSettingsIds.direct,
                     complex ? m_GlobalDirectLightIntensity * m_GlobalIntensity : m_GlobalIntensity);
    globals.SetFloat(s_userLightSettingsIds.indirectDiffuse,
                     complex ? m_GlobalIndirectDiffuseIntensity * m_GlobalIntensity : m_GlobalIntensity);
    globals.SetFloat(s_userLightSettingsIds.indirectSpecular,
                     complex ? m_GlobalIndirectSpecularIntensity * m_GlobalIntensity : m_GlobalIntensity);

    // A black or zero-intensity light would add nothing, so it counts as switched off.
    if (m_ViewLight_Enabled && m_ViewLight_Intensity > 0 && Engine::Math::Luminance(m_ViewLight_Color) != 0) {
        globals.EnableKeyword(kViewLightKeyword);
        globals.SetVector(s_userLightSettingsIds.viewColor, ScaledColor(m_ViewLight_Color, m_ViewLight_Intensity));
        const float spread = m_ViewLight_SpreadRange;
        const float view = m_ViewLight_ViewRange;
        // Each factor is divided by its squared range, so a shader can multiply by a squared
        // distance directly. The default ranges of 10 and 50 with factors of 25 give (0.25, 0.01,
        // 10, 50).
        globals.SetVector(s_userLightSettingsIds.viewAtten,
                          {m_ViewLight_SpreadAttenFactor / (spread * spread),
                           m_ViewLight_ViewAttenFactor / (view * view), spread, view});
    } else {
        // The view values stay as they were.
        globals.DisableKeyword(kViewLightKeyword);
    }

    if (m_SpotPointLight_Enabled && m_SpotPointLight_Intensity > 0 &&
        Engine::Math::Luminance(m_SpotPointLight_Color) != 0) {
        globals.EnableKeyword(kSpotPointLightKeyword);
        globals.SetVector(s_userLightSettingsIds.spotColor,
                          ScaledColor(m_SpotPointLight_Color, m_SpotPointLight_Intensity));
        const Vector3 position = (m_SpotPoint ? m_SpotPoint : transform())->position();
        globals.SetVector(s_userLightSettingsIds.spotPosition, {position.x, position.y, position.z, 0});
        // The lower bound keeps both divisions below finite for a zero or negative range, and is
        // written back to the field. The default range of 10 gives 25 / 100 = 0.25 and 1 / 10 =
        // 0.1, followed by the two ramp values.
        const float range = std::max(m_SpotPointLight_Range, 0.01f);
        m_SpotPointLight_Range = range;
        globals.SetVector(s_userLightSettingsIds.spotAtten,
                          {25 / (range * range), 1 / range, m_SpotPointLight_Ramp.x, m_SpotPointLight_Ramp.y});
    } else {
        globals.DisableKeyword(kSpotPointLightKeyword);
        // The falloff is cleared along with the keyword, as in `ResetToDefault`.
        globals.SetVector(s_userLightSettingsIds.spotAtten, {0, 0, 0, 0});
    }
}

// Takes squares, so the caller needs no square root. Half the range is a ratio of 0.25 and gives 1
// / (1 + 25 * 0.25), about 0.138.
float UserLightSettings::AttenuateNormalized(float squaredRatio)
{
    if (squaredRatio > 1) {
        return 0;
    }
    float atten = 1 / (kConstantFac + kQuadraticFac * squaredRatio);
    // The quotient alone would still be 1 / 26 at the range and end in a visible step. From 80% of
    // the range (0.64 squared) a linear factor brings it to 0: it is 1 at 0.64, so the curve has
    // no jump there, and 0.5 at 0.82.
    if (squaredRatio >= kToZeroFadeStart) {
        atten *= (1 - squaredRatio) / (1 - kToZeroFadeStart);
    }
    return atten;
}

} // namespace OrvenKit::Gfx
