/*
 * Copies a stored record of render settings into the scene's shared RenderSettings. The
 * registrations tie stored names to members, the engine calls OnCreate, and that runs Load, which
 * does nothing unless `valid` is set. Values go across unchanged except the ambient probe, which
 * is stored as 27 separately named floats and is packed into one array by ToProbe.
 */
#include "objects/lighting/RenderSettingsSavedData.h"

#include "engine/core/types/Register.h"
#include "engine/render/lights/Light.h"
#include "engine/render/materials/Material.h"
#include "engine/render/textures/Texture.h"

namespace GOUtility {

using namespace Engine;

// Each coefficient is bound by its own name, so the order of these lines has no bearing on the
// probe's layout; the indices in ToProbe decide that.
ENGINE_REGISTER(RenderSettingsSavedData::SHL2)
{
    type.Field("shr0", &RenderSettingsSavedData::SHL2::shr0).Optional();
    type.Field("shr1", &RenderSettingsSavedData::SHL2::shr1).Optional();
    type.Field("shr2", &RenderSettingsSavedData::SHL2::shr2).Optional();
    type.Field("shr3", &RenderSettingsSavedData::SHL2::shr3).Optional();
    type.Field("shr4", &RenderSettingsSavedData::SHL2::shr4).Optional();
    type.Field("shr5", &RenderSettingsSavedData::SHL2::shr5).Optional();
    type.Field("shr6", &RenderSettingsSavedData::SHL2::shr6).Optional();
    type.Field("shr7", &RenderSettingsSavedData::SHL2::shr7).Optional();
    type.Field("shr8", &RenderSettingsSavedData::SHL2::shr8).Optional();
    type.Field("shg0", &RenderSettingsSavedData::SHL2::shg0).Optional();
    type.Field("shg1", &RenderSettingsSavedData::SHL2::shg1).Optional();
    type.Field("shg2", &RenderSettingsSavedData::SHL2::shg2).Optional();
    type.Field("shg3", &RenderSettingsSavedData::SHL2::shg3).Optional();
    type.Field("shg4", &RenderSettingsSavedData::SHL2::shg4).Optional();
    type.Field("shg5", &RenderSettingsSavedData::SHL2::shg5).Optional();
    type.Field("shg6", &RenderSettingsSavedData::SHL2::shg6).Optional();
    type.Field("shg7", &RenderSettingsSavedData::SHL2::shg7).Optional();
    type.Field("shg8", &RenderSettingsSavedData::SHL2::shg8).Optional();
    type.Field("shb0", &RenderSettingsSavedData::SHL2::shb0).Optional();
    type.Field("shb1", &RenderSettingsSavedData::SHL2::shb1).Optional();
    type.Field("shb2", &RenderSettingsSavedData::SHL2::shb2).Optional();
    type.Field("shb3", &RenderSettingsSavedData::SHL2::shb3).Optional();
    type.Field("shb4", &RenderSettingsSavedData::SHL2::shb4).Optional();
    type.Field("shb5", &RenderSettingsSavedData::SHL2::shb5).Optional();
    type.Field("shb6", &RenderSettingsSavedData::SHL2::shb6).Optional();
    type.Field("shb7", &RenderSettingsSavedData::SHL2::shb7).Optional();
    type.Field("shb8", &RenderSettingsSavedData::SHL2::shb8).Optional();
}

// A new setting needs a member, a line here and a line in Load. Without the line here the member
// would keep its default, and Load would write that default over the scene's value.
ENGINE_REGISTER(RenderSettingsSavedData)
{
    type.Field("ambientEquatorColor", &RenderSettingsSavedData::ambientEquatorColor).Optional();
    type.Field("ambientGroundColor", &RenderSettingsSavedData::ambientGroundColor).Optional();
    type.Field("ambientIntensity", &RenderSettingsSavedData::ambientIntensity).Optional();
    type.Field("ambientLight", &RenderSettingsSavedData::ambientLight).Optional();
    type.Field("ambientMode", &RenderSettingsSavedData::ambientMode).Optional();
    // A nested record, which relies on the registration of SHL2 above for its own fields.
    type.Field("ambientProbe", &RenderSettingsSavedData::ambientProbe).Optional();
    type.Field("ambientSkyColor", &RenderSettingsSavedData::ambientSkyColor).Optional();
    type.Field("customReflection", &RenderSettingsSavedData::customReflection).Optional();
    type.Field("defaultReflectionMode", &RenderSettingsSavedData::defaultReflectionMode).Optional();
    type.Field("defaultReflectionResolution", &RenderSettingsSavedData::defaultReflectionResolution).Optional();
    type.Field("flareFadeSpeed", &RenderSettingsSavedData::flareFadeSpeed).Optional();
    type.Field("flareStrength", &RenderSettingsSavedData::flareStrength).Optional();
    type.Field("fog", &RenderSettingsSavedData::fog).Optional();
    type.Field("fogColor", &RenderSettingsSavedData::fogColor).Optional();
    type.Field("fogDensity", &RenderSettingsSavedData::fogDensity).Optional();
    type.Field("fogEndDistance", &RenderSettingsSavedData::fogEndDistance).Optional();
    type.Field("fogMode", &RenderSettingsSavedData::fogMode).Optional();
    type.Field("fogStartDistance", &RenderSettingsSavedData::fogStartDistance).Optional();
    type.Field("haloStrength", &RenderSettingsSavedData::haloStrength).Optional();
    type.Field("reflectionBounces", &RenderSettingsSavedData::reflectionBounces).Optional();
    type.Field("reflectionIntensity", &RenderSettingsSavedData::reflectionIntensity).Optional();
    type.Field("skybox", &RenderSettingsSavedData::skybox).Optional();
    type.Field("sun", &RenderSettingsSavedData::sun).Optional();
    // Defaults to false, so a record that doesn't carry this flag leaves the scene's settings
    // alone.
    type.Field("valid", &RenderSettingsSavedData::valid).Optional();
    // Callable by name as well as from OnCreate. Load changes nothing in the record, so a repeated
    // call writes the same values again and undoes changes made to these settings in between.
    type.Method("Load", &RenderSettingsSavedData::Load);
}

// Builds a new probe on each call and leaves the record as it is. For example, shg4 is coefficient
// 4 of channel 1 and lands at 9 + 4 = 13, while shb8 lands at 18 + 8 = 26, the last index written.
SphericalHarmonicsL2 RenderSettingsSavedData::SHL2::ToProbe() const
{
    // Coefficient i of channel c is float 9c + i.
    SphericalHarmonicsL2 probe;
    probe.values[0] = shr0;
    probe.values[1] = shr1;
    probe.values[2] = shr2;
    probe.values[3] = shr3;
    probe.values[4] = shr4;
    probe.values[5] = shr5;
    probe.values[6] = shr6;
    probe.values[7] = shr7;
    probe.values[8] = shr8;
    // Green starts right after red's nine values. A slip of one index here would mix the channels
    // and tint the ambient light without any error.
    probe.values[9] = shg0;
    probe.values[10] = shg1;
    probe.values[11] = shg2;
    probe.values[12] = shg3;
    probe.values[13] = shg4;
    probe.values[14] = shg5;
    probe.values[15] = shg6;
    probe.values[16] = shg7;
    probe.values[17] = shg8;
    // Blue starts at 2 * 9 = 18.
    probe.values[18] = shb0;
    probe.values[19] = shb1;
    probe.values[20] = shb2;
    probe.values[21] = shb3;
    probe.values[22] = shb4;
    probe.values[23] = shb5;
    probe.values[24] = shb6;
    probe.values[25] = shb7;
    probe.values[26] = shb8;
    return probe;
}

void RenderSettingsSavedData::Load()
{
    // Without this test an unfilled record would overwrite the scene with the member defaults,
    // such as fog off and an ambient intensity of 0.
    if (!valid) {
        return;
    }
    // Has to be a reference: the assignments below must reach the shared settings, not a local
    // copy.
    RenderSettings& scene = RenderSettings::Get();
    scene.ambientEquatorColor = ambientEquatorColor;
    scene.ambientGroundColor = ambientGroundColor;
    scene.ambientIntensity = ambientIntensity;
    scene.ambientLight = ambientLight;
    scene.ambientMode = ambientMode;
    scene.ambientSkyColor = ambientSkyColor;
    // References are written without a null test, here and for the skybox and sun below, so a
    // record without one removes what an earlier scene had set.
    scene.customReflection = customReflection;
    scene.defaultReflectionMode = defaultReflectionMode;
    scene.defaultReflectionResolution = defaultReflectionResolution;
    scene.flareFadeSpeed = flareFadeSpeed;
    scene.flareStrength = flareStrength;
    // The other fog values are written even when this is false, so code that turns fog on later
    // gets this record's colour, mode and distances instead of those left from before.
    scene.fog = fog;
    scene.fogColor = fogColor;
    scene.fogDensity = fogDensity;
    scene.fogEndDistance = fogEndDistance;
    scene.fogMode = fogMode;
    scene.fogStartDistance = fogStartDistance;
    scene.haloStrength = haloStrength;
    scene.reflectionBounces = reflectionBounces;
    scene.reflectionIntensity = reflectionIntensity;
    scene.skybox = skybox;
    scene.sun = sun;
    // The one value that needs converting, from named floats to the indexed form that the engine
    // takes.
    scene.ambientProbe = ambientProbe.ToProbe();
}

} // namespace GOUtility
