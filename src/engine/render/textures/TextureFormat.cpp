/*
 * Checks the device's profile for the two compressed formats, ETC2 and ASTC; the uncompressed ones
 * fall to the default and are accepted.
 */
#include "engine/render/textures/TextureFormat.h"

#include "engine/core/Application.h"

namespace Engine {

bool SupportsTextureFormat(TextureFormat format)
{
    const DeviceProfile& device = Application::profile();
    switch (format) {
    case TextureFormat::ETC2_RGBA8:
        return device.graphicsApi != GraphicsApi::OpenGLES2;
    case TextureFormat::ASTC_4x4:
        return device.supportsAstc;
    default:
        return true;
    }
}

} // namespace Engine
