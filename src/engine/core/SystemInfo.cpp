/*
 * Turns the application's device profile into named facts as text. Each call reads the profile
 * afresh and keeps nothing, so the answers follow whatever profile is set. The memory getters hand
 * back plain numbers, while Properties formats them with the helpers ahead of it. Some of its
 * entries are derived from the profile, and others are constants.
 */
#include "engine/core/SystemInfo.h"

#include "engine/core/Application.h"

namespace Engine::SystemInfo {
namespace {

// A pointer converts to bool, so a string literal passed here would come out as "True".
std::string Text(bool value)
{
    return value ? "True" : "False";
}

std::string Text(int32_t value)
{
    return std::to_string(value);
}

// A value without a case of its own reads as Direct3D 11.
std::string_view ApiVersion(GraphicsApi api)
{
    switch (api) {
    case GraphicsApi::OpenGLES2:
        return "OpenGL ES 2.0";
    case GraphicsApi::OpenGLES3:
        return "OpenGL ES 3.0";
    case GraphicsApi::OpenGL:
        return "OpenGL 3.3";
    case GraphicsApi::Vulkan:
        return "Vulkan 1.1";
    case GraphicsApi::Metal:
        return "Metal";
    default:
        return "Direct3D 11";
    }
}

// Decides the processor type by platform, whereas the device type and the sensors go by
// `isMobile`.
bool IsPhoneSystem(Platform platform)
{
    return platform == Platform::Android || platform == Platform::IOS;
}

} // namespace

int32_t systemMemorySize()
{
    return Application::profile().systemMemoryMb;
}

int32_t graphicsMemorySize()
{
    return Application::profile().graphicsMemoryMb;
}

std::vector<Property> Properties()
{
    const DeviceProfile& device = Application::profile();
    const bool es2 = device.graphicsApi == GraphicsApi::OpenGLES2;
    // The vendor is taken from this name up to its first space. Without a space, find gives npos
    // and substr keeps the whole name.
    const std::string_view deviceName = device.graphicsDeviceName;
    // OpenGL ES 2.0 is tested first, so it gives 20 even if the profile claims compute shaders.
    // Otherwise compute shaders give 45, and their absence 35.
    const int32_t shaderLevel = es2 ? 20 : device.supportsComputeShaders ? 45 : 35;
    // The engine draws into one colour target at a time, and has no 3D, sparse or shadow-map textures of its own.
    return {
        {"deviceModel", device.deviceModel},
        {"deviceName", device.deviceModel},
        {"deviceType", device.isMobile ? "Handheld" : "Desktop"},
        {"deviceUniqueIdentifier", device.deviceId},
        {"systemMemorySize", Text(device.systemMemoryMb)},
        {"graphicsMemorySize", Text(device.graphicsMemoryMb)},
        {"graphicsDeviceID", Text(device.graphicsDeviceId)},
        {"graphicsDeviceName", device.graphicsDeviceName},
        {"graphicsDeviceType", std::string(EnumName(device.graphicsApi))},
        {"graphicsDeviceVendor", std::string(deviceName.substr(0, deviceName.find(' ')))},
        // The profile names no vendor by number.
        {"graphicsDeviceVendorID", "0"},
        {"graphicsDeviceVersion", std::string(ApiVersion(device.graphicsApi))},
        {"graphicsShaderLevel", Text(shaderLevel)},
        {"npotSupport", es2 ? "Restricted" : "Full"},
        {"operatingSystem", device.operatingSystem},
        {"processorCount", Text(device.processorCount)},
        {"processorType", IsPhoneSystem(device.platform) ? "ARM64" : "x86-64"},
        {"supportedRenderTargetCount", "1"},
        {"supports3DTextures", Text(false)},
        {"supportsAccelerometer", Text(device.isMobile)},
        {"supportsComputeShaders", Text(device.supportsComputeShaders)},
        {"supportsGyroscope", Text(device.isMobile)},
        {"supportsInstancing", Text(device.supportsInstancing)},
        {"supportsLocationService", Text(device.isMobile)},
        {"supportsShadows", Text(false)},
        {"supportsSparseTextures", Text(false)},
        {"supportsVibration", Text(device.isMobile)},
    };
}

} // namespace Engine::SystemInfo
