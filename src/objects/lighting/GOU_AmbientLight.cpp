/*
 * Writes the authored ambient values into the scene's render settings each late frame and, when a
 * sun is set and syncing is on, feeds a gradient sky material from the same component. The scene's
 * own ambient mode decides which values are written; this code reads that mode but does not set
 * it. The sky goes through a private copy that is swapped into the scene on demand and swapped out
 * again at teardown. Whether a gradient sky can be driven is decided once and shared by all
 * components through a service.
 */
#include "objects/lighting/GOU_AmbientLight.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/render/lights/Light.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/textures/Texture.h"
#include "engine/scene/Transform.h"

#include <array>
#include <optional>

namespace GOUtility {

using namespace Engine;

// The run-time copy of the sky is not listed, since it belongs to the running component and not to
// the authored data.
ENGINE_REGISTER(GOU_AmbientLight)
{
    type.Field("ambientMode", &GOU_AmbientLight::ambientMode).Optional();
    type.Field("ambientSkyColor", &GOU_AmbientLight::ambientSkyColor).Optional();
    type.Field("ambientEquatorColor", &GOU_AmbientLight::ambientEquatorColor).Optional();
    type.Field("ambientGroundColor", &GOU_AmbientLight::ambientGroundColor).Optional();
    type.Field("ambientLight", &GOU_AmbientLight::ambientLight).Optional();
    type.Field("ambientIntensity", &GOU_AmbientLight::ambientIntensity).Optional();
    type.Field("customReflection", &GOU_AmbientLight::customReflection).Optional();
    type.Field("reflectionIntensity", &GOU_AmbientLight::reflectionIntensity).Optional();
    type.Field("sun", &GOU_AmbientLight::sun).Optional();
    type.Field("syncSunDirectionToSkybox", &GOU_AmbientLight::syncSunDirectionToSkybox).Optional();
    type.Field("skybox", &GOU_AmbientLight::skybox).Optional();
    type.Field("skyboxTopColor", &GOU_AmbientLight::skyboxTopColor).Optional();
    type.Field("skyboxBottomColor", &GOU_AmbientLight::skyboxBottomColor).Optional();
    type.Field("skyboxTopRangeExponent", &GOU_AmbientLight::skyboxTopRangeExponent).Optional();
    type.Field("skyboxIntensity", &GOU_AmbientLight::skyboxIntensity).Optional();
    type.Method("Save", &GOU_AmbientLight::Save);
    type.Method("OnValueChanged_ambientEquatorColor", &GOU_AmbientLight::OnValueChanged_ambientEquatorColor);
    type.Method("OnValueChanged_ambientGroundColor", &GOU_AmbientLight::OnValueChanged_ambientGroundColor);
    type.Method("OnValueChanged_ambientIntensity", &GOU_AmbientLight::OnValueChanged_ambientIntensity);
    type.Method("OnValueChanged_ambientLight", &GOU_AmbientLight::OnValueChanged_ambientLight);
    type.Method("OnValueChanged_ambientSkyColor", &GOU_AmbientLight::OnValueChanged_ambientSkyColor);
    type.Method("OnValueChanged_customReflection", &GOU_AmbientLight::OnValueChanged_customReflection);
    type.Method("OnValueChanged_reflectionIntensity", &GOU_AmbientLight::OnValueChanged_reflectionIntensity);
}

namespace {

const PropertyId kColor1 = PropertyIdOf("_Color1");
const PropertyId kColor2 = PropertyIdOf("_Color2");
const PropertyId kIntensity = PropertyIdOf("_Intensity");
const PropertyId kExponent = PropertyIdOf("_Exponent");
const PropertyId kUpVector = PropertyIdOf("_UpVector");

/// The first gradient sky seen in a run decides for the rest of it whether skies can be driven: one that lacks any of
/// the five properties leaves every sky of the run alone.
struct GradientSkyShader {
    // Empty means that no gradient sky has been seen yet, which differs from false, the lasting
    // answer that skies cannot be driven.
    std::optional<bool> drivable;
};

} // namespace

bool GOU_AmbientLight::IsSkyboxMode() const
{
    // The ambient mode is this component's own, while the reflection mode is read live from the
    // scene, so the answer can change without a change here.
    return ambientMode == AmbientMode::Skybox &&
           RenderSettings::Get().defaultReflectionMode == DefaultReflectionMode::Skybox;
}

bool GOU_AmbientLight::IsCustomSkyboxMode() const
{
    return ambientMode == AmbientMode::Skybox &&
           RenderSettings::Get().defaultReflectionMode == DefaultReflectionMode::Custom;
}

// This handler and the ones after it write whatever the ambient mode is, whereas ApplyAmbient
// writes only the values that the scene's current mode uses.
void GOU_AmbientLight::OnValueChanged_ambientEquatorColor() const
{
    RenderSettings::Get().ambientEquatorColor = ambientEquatorColor;
}

void GOU_AmbientLight::OnValueChanged_ambientGroundColor() const
{
    RenderSettings::Get().ambientGroundColor = ambientGroundColor;
}

void GOU_AmbientLight::OnValueChanged_ambientIntensity() const
{
    RenderSettings::Get().ambientIntensity = ambientIntensity;
}

void GOU_AmbientLight::OnValueChanged_ambientLight() const
{
    RenderSettings::Get().ambientLight = ambientLight;
}

void GOU_AmbientLight::OnValueChanged_ambientSkyColor() const
{
    RenderSettings::Get().ambientSkyColor = ambientSkyColor;
}

void GOU_AmbientLight::OnValueChanged_customReflection() const
{
    RenderSettings::Get().customReflection = customReflection;
}

void GOU_AmbientLight::OnValueChanged_reflectionIntensity() const
{
    RenderSettings::Get().reflectionIntensity = reflectionIntensity;
}

void GOU_AmbientLight::OnCreate()
{
    // The scene's mode replaces the authored one here, so that the mode queries start out in step
    // with what ApplyAmbient acts on.
    ambientMode = RenderSettings::Get().ambientMode;
}

void GOU_AmbientLight::Save()
{
    const RenderSettings& scene = RenderSettings::Get();
    ambientMode = scene.ambientMode;
    ambientEquatorColor = scene.ambientEquatorColor;
    ambientGroundColor = scene.ambientGroundColor;
    ambientLight = scene.ambientLight;
    ambientSkyColor = scene.ambientSkyColor;
    ambientIntensity = scene.ambientIntensity;
    customReflection = scene.customReflection;
    reflectionIntensity = scene.reflectionIntensity;
    sun = scene.sun;
    skybox = scene.skybox;
    // Without a sky there is nothing to read the gradient from, and the four sky values keep what
    // they had.
    if (!skybox) {
        return;
    }
    // Each property is checked on its own, so one that the material lacks leaves its authored
    // value untouched. The up vector is not read back because OnLateFrame works it out from the
    // sun.
    if (skybox->HasProperty(kColor1)) {
        skyboxTopColor = skybox->GetColor(kColor1);
    }
    if (skybox->HasProperty(kColor2)) {
        skyboxBottomColor = skybox->GetColor(kColor2);
    }
    if (skybox->HasProperty(kIntensity)) {
        skyboxIntensity = skybox->GetFloat(kIntensity);
    }
    if (skybox->HasProperty(kExponent)) {
        skyboxTopRangeExponent = skybox->GetFloat(kExponent);
    }
}

void GOU_AmbientLight::ApplyAmbient() const
{
    RenderSettings& scene = RenderSettings::Get();
    // The switch is on the scene's mode and not on the ambientMode field, so a mode changed during
    // the run takes effect on the next late frame.
    switch (scene.ambientMode) {
    case AmbientMode::Skybox:
        scene.ambientIntensity = ambientIntensity;
        // The authored reflection applies only when the scene uses a custom one; otherwise its
        // reflection settings stay as they are.
        if (scene.defaultReflectionMode == DefaultReflectionMode::Custom) {
            scene.customReflection = customReflection;
            scene.reflectionIntensity = reflectionIntensity;
        }
        break;
    case AmbientMode::Flat:
        scene.ambientLight = ambientLight;
        break;
    case AmbientMode::Trilight:
        scene.ambientSkyColor = ambientSkyColor;
        scene.ambientEquatorColor = ambientEquatorColor;
        scene.ambientGroundColor = ambientGroundColor;
        break;
    // Custom lighting is left entirely to the scene.
    case AmbientMode::Custom:
        break;
    }
}

Ref<Material> GOU_AmbientLight::DrivenSky()
{
    // The copy is made only from the authored sky: a scene that shows another one is left alone.
    RenderSettings& scene = RenderSettings::Get();
    // The first test keeps this from cloning again on later frames. The result is null while there
    // is no authored sky, or while the scene has not shown it yet.
    if (!skyboxInstance && skybox && scene.skybox == skybox) {
        skyboxInstance = Clone(skybox);
        scene.skybox = skyboxInstance;
    }
    return skyboxInstance;
}

void GOU_AmbientLight::OnLateFrame()
{
    // The ambient values come before the early returns because they need neither a sun nor a sky.
    ApplyAmbient();
    if (!syncSunDirectionToSkybox || !sun) {
        return;
    }
    const Ref<Material> sky = DrivenSky();
    if (!sky) {
        return;
    }
    GradientSkyShader& shader = Service<GradientSkyShader>();
    // The answer stays open until a sky with a matching shader turns up. The name only has to
    // contain the text, so "Custom/Skybox/Gradient" would match as well.
    if (!shader.drivable && sky->shader() && sky->shader()->name().find(kGradientSkyShader) != std::string::npos) {
        shader.drivable = std::ranges::all_of(std::array{kColor1, kColor2, kIntensity, kExponent, kUpVector},
                                              [&](PropertyId id) { return sky->HasProperty(id); });
    }
    // An undecided answer counts as no, so nothing is written to the material before the five
    // properties have been confirmed.
    if (!shader.drivable.value_or(false)) {
        return;
    }
    sky->SetColor(kColor1, skyboxTopColor);
    sky->SetColor(kColor2, skyboxBottomColor);
    sky->SetFloat(kIntensity, skyboxIntensity);
    sky->SetFloat(kExponent, skyboxTopRangeExponent);
    // The sky's up points against the sun's forward: a sun facing straight down, (0, -1, 0), gives
    // (0, 1, 0, 0). It is worked out anew each frame so that a turning sun carries the gradient
    // with it.
    const Vector3 up = -sun->transform()->forward();
    sky->SetVector(kUpVector, {up.x, up.y, up.z, 0});
}

void GOU_AmbientLight::OnTeardown()
{
    // Only the sky is undone here; ambient values already written to the scene stay.
    if (!skyboxInstance) {
        return;
    }
    RenderSettings& scene = RenderSettings::Get();
    // A sky that something else has put in the scene meanwhile is kept. The swap has to come
    // before the destruction below, or the scene would be left pointing at a destroyed material.
    if (scene.skybox == skyboxInstance) {
        scene.skybox = skybox;
    }
    DestroyNow(skyboxInstance);
    // Clearing the reference makes a second teardown do nothing and lets DrivenSky make a fresh
    // copy if frames run again.
    skyboxInstance = nullptr;
}

} // namespace GOUtility
