/*
 * Registers the probe's two cube map references by name, both optional; texture() prefers the
 * custom one.
 */
#include "engine/render/lights/ReflectionProbe.h"

#include "engine/core/types/Register.h"
#include "engine/render/textures/Texture.h"

namespace Engine {

ENGINE_REGISTER(ReflectionProbe)
{
    type.Field("bakedTexture", &ReflectionProbe::m_bakedTexture).Optional();
    type.Field("customBakedTexture", &ReflectionProbe::m_customBakedTexture).Optional();
}

} // namespace Engine
