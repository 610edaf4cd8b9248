/*
 * Swaps the baked lighting of a scene for one of several prepared sets, chosen by name.
 * `OnFieldsLoaded` has to run first, as it gives each set its owner and a name to be found by.
 * `DoSwitch` then looks the set up and lets it apply itself: lightmaps, probes and mode go to the
 * engine's global settings, followed by materials, reflection probes, object states and render
 * settings. Parts that a set leaves empty are mostly skipped, so what an earlier set installed
 * there remains.
 */
#include "objects/lighting/GOU_LightmapSwitcher.h"

#include "engine/core/Text.h"
#include "engine/core/types/Register.h"
#include "engine/render/lights/Light.h"
#include "engine/render/lights/ReflectionProbe.h"
#include "engine/render/materials/Material.h"
#include "engine/render/textures/Texture.h"
#include "engine/scene/SceneObject.h"
#include "kit/base/logging/LogFile.h"
#include "objects/materials/GOU_MaterialCache.h"

#include <algorithm>

namespace GOUtility {

using namespace Engine;
using Switcher = GOU_LightmapSwitcher;

ENGINE_REGISTER(GOU_LightmapSwitcher::ReflectionProbeBinding)
{
    type.Field("probe", &Switcher::ReflectionProbeBinding::probe).Optional();
    type.Field("cubemap", &Switcher::ReflectionProbeBinding::cubemap).Optional();
}

ENGINE_REGISTER(GOU_LightmapSwitcher::ObjectStatus)
{
    type.Field("sceneObject", &Switcher::ObjectStatus::sceneObject).Optional();
    type.Field("behaviour", &Switcher::ObjectStatus::behaviour).Optional();
    type.Field("active", &Switcher::ObjectStatus::active).Optional();
}

ENGINE_REGISTER(GOU_LightmapSwitcher::RenderSettings)
{
    using Settings = Switcher::RenderSettings;
    type.Field("fog", &Settings::fog).Optional();
    type.Field("fogStartDistance", &Settings::fogStartDistance).Optional();
    type.Field("fogEndDistance", &Settings::fogEndDistance).Optional();
    type.Field("fogMode", &Settings::fogMode).Optional();
    type.Field("fogColor", &Settings::fogColor).Optional();
    type.Field("fogDensity", &Settings::fogDensity).Optional();
    type.Field("ambientMode", &Settings::ambientMode).Optional();
    type.Field("ambientSkyColor", &Settings::ambientSkyColor).Optional();
    type.Field("ambientEquatorColor", &Settings::ambientEquatorColor).Optional();
    type.Field("ambientGroundColor", &Settings::ambientGroundColor).Optional();
    type.Field("ambientIntensity", &Settings::ambientIntensity).Optional();
    type.Field("ambientLight", &Settings::ambientLight).Optional();
    type.Field("subtractiveShadowColor", &Settings::subtractiveShadowColor).Optional();
    type.Field("skybox", &Settings::skybox).Optional();
    type.Field("sun", &Settings::sun).Optional();
    type.Field("ambientProbe", &Settings::ambientProbe).Optional();
    type.Field("customReflection", &Settings::customReflection).Optional();
    type.Field("reflectionIntensity", &Settings::reflectionIntensity).Optional();
    type.Field("reflectionBounces", &Settings::reflectionBounces).Optional();
    type.Field("defaultReflectionMode", &Settings::defaultReflectionMode).Optional();
    type.Field("defaultReflectionResolution", &Settings::defaultReflectionResolution).Optional();
    type.Field("haloStrength", &Settings::haloStrength).Optional();
    type.Field("flareStrength", &Settings::flareStrength).Optional();
    type.Field("flareFadeSpeed", &Settings::flareFadeSpeed).Optional();
}

// The owner is not registered with the other fields; `OnFieldsLoaded` sets it.
ENGINE_REGISTER(GOU_LightmapSwitcher::LightmapData)
{
    using Data = Switcher::LightmapData;
    type.Field("name", &Data::name).Optional();
    type.Field("materialGroup", &Data::materialGroup).Optional();
    type.Field("date", &Data::date).Optional();
    type.Field("lightmapsMode", &Data::lightmapsMode).Optional();
    type.Field("lightmaps", &Data::lightmaps).Optional();
    type.Field("lightmapsDir", &Data::lightmapsDir).Optional();
    type.Field("shadowMasks", &Data::shadowMasks).Optional();
    type.Field("lightProbes", &Data::lightProbes).Optional();
    type.Field("reflectionProbeBindings", &Data::reflectionProbeBindings).Optional();
    type.Field("objectStatus", &Data::objectStatus).Optional();
    type.Field("renderSettings", &Data::renderSettings).Optional();
}

ENGINE_REGISTER(GOU_LightmapSwitcher)
{
    type.Field("m_lightSettings", &GOU_LightmapSwitcher::m_lightSettings).Optional();
    type.Method("DoSwitch", &GOU_LightmapSwitcher::DoSwitch);
    type.Method("ResetToInitialStatus", &GOU_LightmapSwitcher::ResetToInitialStatus);
}

// Copies all fields without a test, so one left at its initial value replaces the scene's value
// too. A new field needs a line here as well as in the registration. The engine's type is written
// out in full because plain `RenderSettings` means this nested one here.
void GOU_LightmapSwitcher::RenderSettings::Apply() const
{
    Engine::RenderSettings& scene = Engine::RenderSettings::Get();
    scene.fog = fog;
    scene.fogStartDistance = fogStartDistance;
    scene.fogEndDistance = fogEndDistance;
    scene.fogMode = fogMode;
    scene.fogColor = fogColor;
    scene.fogDensity = fogDensity;
    scene.ambientMode = ambientMode;
    scene.ambientSkyColor = ambientSkyColor;
    scene.ambientEquatorColor = ambientEquatorColor;
    scene.ambientGroundColor = ambientGroundColor;
    scene.ambientIntensity = ambientIntensity;
    scene.ambientLight = ambientLight;
    scene.subtractiveShadowColor = subtractiveShadowColor;
    scene.skybox = skybox;
    scene.sun = sun;
    scene.ambientProbe = ambientProbe;
    scene.customReflection = customReflection;
    scene.reflectionIntensity = reflectionIntensity;
    scene.reflectionBounces = reflectionBounces;
    scene.defaultReflectionMode = defaultReflectionMode;
    scene.defaultReflectionResolution = defaultReflectionResolution;
    scene.haloStrength = haloStrength;
    scene.flareStrength = flareStrength;
    scene.flareFadeSpeed = flareFadeSpeed;
}

void GOU_LightmapSwitcher::LightmapData::Apply() const
{
    LightmapSettings& baked = LightmapSettings::Get();
    // A set without colour maps leaves the installed lightmaps in place. The probes and the mode
    // below have no such test and are replaced even by empty values.
    if (!lightmaps.empty()) {
        std::vector<Engine::LightmapData> installed(lightmaps.size());
        for (size_t i = 0; i < lightmaps.size(); ++i) {
            installed[i].lightmapColor = lightmaps[i];
            // The colour maps set the count and the other two lists may be shorter. With 3 colour
            // maps and 1 direction map, entries 1 and 2 get no direction map; direction maps
            // beyond the third would be ignored.
            if (i < lightmapsDir.size()) {
                installed[i].lightmapDir = lightmapsDir[i];
            }
            if (i < shadowMasks.size()) {
                installed[i].shadowMask = shadowMasks[i];
            }
        }
        // The list is installed whole once it is filled, so the engine's settings never hold a
        // half-built one.
        baked.lightmaps = std::move(installed);
    }
    baked.bakedProbes = lightProbes;
    baked.lightmapsMode = lightmapsMode;
    // The material switcher is looked up on the owner's object, so a set without an owner, or an
    // object without that component, changes no materials.
    if (!materialGroup.empty() && owner) {
        if (const Ref<GOU_MaterialSwitcher> materials = owner->GetComponent<GOU_MaterialSwitcher>()) {
            materials->DoMaterialSwitch(materialGroup);
        }
    }
    for (const ReflectionProbeBinding& binding : reflectionProbeBindings) {
        // Both ends are needed: a binding without a cubemap leaves its probe with the texture it
        // has.
        if (binding.probe && binding.cubemap) {
            binding.probe->SetCustomBakedTexture(binding.cubemap);
        }
    }
    if (!objectStatus.empty()) {
        // Everything that goes off goes off before anything comes on; the authored order stays as it is.
        std::vector<ObjectStatus> ordered = objectStatus;
        std::ranges::stable_sort(ordered, {}, &ObjectStatus::active);
        for (const ObjectStatus& status : ordered) {
            // A behaviour takes precedence: when an entry names both, only the behaviour is
            // switched and the object's own active state is left alone. An entry that names
            // neither does nothing.
            if (status.behaviour) {
                status.behaviour->SetEnabled(status.active);
            } else if (status.sceneObject) {
                status.sceneObject->SetActive(status.active);
            }
        }
    }
    // Comes last, so these values replace what a behaviour switched on above may have written to
    // the scene's settings meanwhile. A set without render settings leaves the scene's as they
    // are.
    if (renderSettings) {
        renderSettings->Apply();
    }
}

// Drops the baked data only; the name, material group, bindings, object states and render settings
// stay. Applying the set afterwards keeps the installed lightmaps but installs the emptied light
// probes.
void GOU_LightmapSwitcher::LightmapData::Clear()
{
    lightmaps.clear();
    lightmapsDir.clear();
    shadowMasks.clear();
    lightProbes.clear();
}

void GOU_LightmapSwitcher::OnFieldsLoaded()
{
    for (size_t i = 0; i < m_lightSettings.size(); ++i) {
        LightmapData& set = m_lightSettings[i];
        set.owner = this;
        if (set.name.empty()) {
            // The number is the position in the list, counted from 0, so an unnamed third set
            // becomes `lightmap_data_2`. Moving an unnamed set changes the name it is found by.
            set.name = "lightmap_data_" + std::to_string(i);
        }
    }
}

bool GOU_LightmapSwitcher::DoSwitch(const std::string& name)
{
    // Has to come before the calls of `front()` below, which are undefined on an empty vector.
    if (m_lightSettings.empty()) {
        return false;
    }
    try {
        // An empty name asks for the first set. Case is ignored in the search and the first match
        // wins, so of `Day` and `day` only the earlier one can be reached by name.
        const std::string& wanted = name.empty() ? m_lightSettings.front().name : name;
        const auto found = std::ranges::find_if(
            m_lightSettings, [&](const LightmapData& set) { return Text::EqualsIgnoreCase(set.name, wanted); });
        const LightmapData* chosen = found != m_lightSettings.end() ? &*found : nullptr;
        // `wanted` is empty only when the caller gave no name and the first set has none either.
        if (!chosen && wanted.empty()) {
            chosen = &m_lightSettings.front();
        }
        if (!chosen) {
            return false;
        }
        chosen->Apply();
        return true;
    } catch (const std::exception& exception) {
        // What `Apply` did before the exception is not undone, so a false result does not mean
        // that the scene is unchanged. Only exceptions derived from `std::exception` are caught;
        // others pass on to the caller.
        OrvenKit::ULogFile::sharedInstance().LogException(exception);
        return false;
    }
}

} // namespace GOUtility
