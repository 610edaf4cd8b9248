/*
 * Gives range-checked access to the coefficient array and the light map list, and hands out the
 * scene-wide settings by reference through Service.
 */
#include "engine/render/lights/RenderSettings.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/render/materials/Material.h"
#include "engine/render/textures/Texture.h"

#include <stdexcept>

namespace Engine {

ENGINE_REGISTER(SphericalHarmonicsL2)
{
    type.Field("values", &SphericalHarmonicsL2::values);
}

float& SphericalHarmonicsL2::at(int32_t channel, int32_t index)
{
    if (channel < 0 || channel >= kChannels || index < 0 || index >= kCoefficients) {
        throw std::out_of_range("spherical harmonics: no coefficient " + std::to_string(index) + " of channel " +
                                std::to_string(channel));
    }
    // Channels lie one after another, nine coefficients each: channel 2, index 3 is element 2 * 9
    // + 3 = 21 of 27.
    return values[static_cast<size_t>(channel * kCoefficients + index)];
}

float SphericalHarmonicsL2::at(int32_t channel, int32_t index) const
{
    // The other overload writes nothing itself, so going through it shares the range check and the
    // layout.
    return const_cast<SphericalHarmonicsL2&>(*this).at(channel, index);
}

RenderSettings& RenderSettings::Get()
{
    return Service<RenderSettings>();
}

Ref<Texture> LightmapSettings::ColorOf(int32_t index) const
{
    // With an empty list, index 0 already gives null.
    if (index < 0 || static_cast<size_t>(index) >= lightmaps.size()) {
        return nullptr;
    }
    return lightmaps[static_cast<size_t>(index)].lightmapColor;
}

LightmapSettings& LightmapSettings::Get()
{
    return Service<LightmapSettings>();
}

} // namespace Engine
