/*
 * Publishes one directional light to the shaders through global properties and a keyword. Enabling
 * counts the component in, binds its light and turns the keyword on; a late frame then writes
 * direction and colour, and disabling the last one resets the properties and the keyword. The
 * count and the first instance live in one state shared by the components. If two are enabled,
 * both write the same globals, so the later one in a frame wins.
 */
#include "kit/core/gfx/lights/UserDirectionalLight.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/render/lights/Light.h"
#include "engine/render/materials/PropertyId.h"
#include "engine/render/materials/ShaderGlobals.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"

namespace OrvenKit::Gfx {

ENGINE_REGISTER(UserDirectionalLight) {}

namespace {

// `instanceCount` follows enabling and disabling, while `instance` is held until teardown, so a
// disabled light can still be the shared instance.
struct DirectionalLights {
    int32_t instanceCount = 0;
    Ref<UserDirectionalLight> instance;
};

DirectionalLights& UserDirectionalLightState()
{
    return Service<DirectionalLights>();
}

Engine::PropertyId PositionId()
{
    // Looked up on the first call and kept, so later frames skip the search by name.
    static const Engine::PropertyId id = Engine::PropertyIdOf("_User_WorldSpaceLightPos0");
    return id;
}

Engine::PropertyId ColorId()
{
    static const Engine::PropertyId id = Engine::PropertyIdOf("_User_LightColor0");
    return id;
}

} // namespace

Ref<UserDirectionalLight> UserDirectionalLight::sharedInstance()
{
    return UserDirectionalLightState().instance;
}

void UserDirectionalLight::ResetShaderProperties()
{
    Engine::ShaderGlobals& globals = Engine::ShaderGlobals::Get();
    globals.SetVector(PositionId(), {0, 0, 0, 0});
    globals.SetVector(ColorId(), {0, 0, 0, 1});
}

Ref<Engine::Light> UserDirectionalLight::FixLight() const
{
    const Ref<Engine::Light> light = GetComponent<Engine::Light>();
    if (light) {
        // The engine must not draw this light as well, and `OnLateFrame` publishes it only while
        // it is off.
        light->SetEnabled(false);
        light->SetType(Engine::LightType::Directional);
        light->SetRenderMode(Engine::LightRenderMode::ForceVertex);
    }
    return light;
}

void UserDirectionalLight::Bind()
{
    // `OnDisabled` clears `m_light`, so the next enabling searches again; until then repeated
    // calls change nothing.
    if (m_light) {
        return;
    }
    m_light = FixLight();
    if (m_light) {
        // Clears the direction and colour that an earlier light may have left, until the first
        // late frame writes new ones.
        ResetShaderProperties();
    }
}

void UserDirectionalLight::OnEnabled()
{
    DirectionalLights& state = UserDirectionalLightState();
    if (!state.instance) {
        state.instance = this;
    }
    ++state.instanceCount;
    Bind();
    if (m_light) {
        Engine::ShaderGlobals::Get().EnableKeyword(ShaderKeyword);
    }
    if (state.instanceCount >= 2) {
        const Ref<Engine::Scene> scene = Engine::Scenes::active();
        ULogFile::sharedInstance().LogError("More than 1 UserDirectionalLight have been found in scene: {0}",
                                            scene ? scene->path() : std::string());
    }
}

void UserDirectionalLight::OnDisabled()
{
    m_light = nullptr;
    DirectionalLights& state = UserDirectionalLightState();
    // The globals belong to whichever lights remain, so they are reset only when the last one
    // leaves.
    if (--state.instanceCount <= 0) {
        state.instanceCount = 0;
        ResetShaderProperties();
        Engine::ShaderGlobals::Get().DisableKeyword(ShaderKeyword);
    }
}

void UserDirectionalLight::OnTeardown()
{
    DirectionalLights& state = UserDirectionalLightState();
    if (state.instance == Ref<UserDirectionalLight>(this)) {
        state.instance = nullptr;
    }
}

void UserDirectionalLight::OnLateFrame()
{
    DirectionalLights& state = UserDirectionalLightState();
    // A component that still runs while the shared count reads zero counts itself in again.
    if (state.instanceCount == 0) {
        state.instanceCount = 1;
        Bind();
    }
    if (!m_light || m_light->enabled()) {
        return;
    }
    const Engine::LightingSettings& settings = Engine::LightingSettings::Get();
    float intensity = m_light->intensity();
    if (settings.lightsUseLinearIntensity) {
        // The colour is multiplied before its conversion to linear, so the intensity is first
        // moved to gamma space to survive that step: 2 becomes about 1.37, which the conversion
        // brings back to about 2.
        intensity = Engine::Math::LinearToGammaSpace(intensity);
    }
    const Color color = m_light->color();
    float r = color.r * intensity;
    float g = color.g * intensity;
    float b = color.b * intensity;
    if (settings.linearColorSpace) {
        r = Engine::Math::GammaToLinearSpace(r);
        g = Engine::Math::GammaToLinearSpace(g);
        b = Engine::Math::GammaToLinearSpace(b);
    }
    // A light dimmed to black leaves the last direction and colour in place.
    if (Engine::Math::Luminance(Color(r, g, b)) > 0) {
        // A light shines along its forward axis and shaders want the way back to it: a light
        // pointing down, (0, -1, 0), is published as (0, 1, 0). The w of 0 marks a direction, not
        // a point.
        const Vector3 towardsLight = -m_light->transform()->forward();
        Engine::ShaderGlobals& globals = Engine::ShaderGlobals::Get();
        globals.SetVector(PositionId(), {towardsLight.x, towardsLight.y, towardsLight.z, 0});
        globals.SetVector(ColorId(), {r, g, b, color.a});
    }
}

} // namespace OrvenKit::Gfx
