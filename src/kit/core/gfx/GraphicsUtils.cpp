/*
 * Builds a plain-text report on the device and sends it to the shared log in four messages.
 * ShowSystemInfo asks one section builder after another for a finished string, and no state is
 * kept between calls. The two memory getters forward to the engine and also feed the system
 * section on iOS. One template makes both format lists by running over the entries of an enum and
 * asking the engine about each.
 */
#include "kit/core/gfx/GraphicsUtils.h"

#include "engine/core/Application.h"
#include "engine/core/SystemInfo.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/textures/RenderTexture.h"
#include "engine/render/textures/TextureFormat.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/text/Format.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace OrvenKit::Gfx::GraphicsUtils {
namespace {

/// What a phone of the one system reports, in this order.
constexpr std::array<std::string_view, 26> kIOSProperties = {
    "deviceModel",
    "deviceName",
    "deviceType",
    "deviceUniqueIdentifier",
    "systemMemorySize",
    "graphicsMemorySize",
    "graphicsDeviceID",
    "graphicsDeviceName",
    "graphicsDeviceVendor",
    "graphicsDeviceVendorID",
    "graphicsDeviceVersion",
    "graphicsShaderLevel",
    "npotSupport",
    "operatingSystem",
    "processorCount",
    "processorType",
    "supportedRenderTargetCount",
    "supports3DTextures",
    "supportsAccelerometer",
    "supportsComputeShaders",
    "supportsGyroscope",
    "supportsInstancing",
    "supportsLocationService",
    "supportsShadows",
    "supportsSparseTextures",
    "supportsVibration",
};

std::string GraphicsUtilsLine(std::string_view name, std::string_view value)
{
    return StringUtils::Format("{0} = {1}", name, value);
}

std::string SystemSection()
{
    const std::vector<SystemInfo::Property> properties = SystemInfo::Properties();
    std::string text;
    // Other platforms print whatever the engine lists, in the engine's order, with a newline after
    // every line. On iOS the fixed table decides both the names and their order.
    if (Application::profile().platform != Platform::IOS) {
        for (const SystemInfo::Property& property : properties) {
            text += GraphicsUtilsLine(property.name, property.value) + "\n";
        }
        return text;
    }
    for (size_t i = 0; i < kIOSProperties.size(); ++i) {
        const std::string_view name = kIOSProperties[i];
        std::string value;
        // The memory sizes come from the getters, not from the property list. A name that the
        // engine does not list keeps an empty value and is still printed, as "deviceModel = ".
        if (name == "systemMemorySize") {
            value = std::to_string(systemMemorySize());
        } else if (name == "graphicsMemorySize") {
            value = std::to_string(graphicsMemorySize());
        } else if (const auto found = std::ranges::find(properties, name, &SystemInfo::Property::name);
                   found != properties.end()) {
            value = found->value;
        }
        text += GraphicsUtilsLine(name, value);
        // Newlines only separate here: 26 names give 25 of them, so this text has no trailing
        // newline, unlike the branch above.
        if (i + 1 < kIOSProperties.size()) {
            text += "\n";
        }
    }
    return text;
}

/// The names of the formats that the test passes, joined by ", ".
template <class Format>
std::string SupportedFormats(bool (*supports)(Format))
{
    std::string text;
    for (const EnumEntry& entry : EnumEntries<Format>()) {
        try {
            if (supports(static_cast<Format>(entry.value))) {
                // The separator waits until something is in the text: if the first and third
                // formats pass, the result is "A, C"; if none passes, it is "".
                text += text.empty() ? "" : ", ";
                text += entry.name;
            }
        } catch (const std::exception&) {
            // A format that cannot be tested is not reported.
        }
    }
    return text;
}

std::string QualitySection()
{
    using namespace Engine::QualitySettings;
    std::string text;
    text += GraphicsUtilsLine("asyncUploadBufferSize", std::to_string(asyncUploadBufferSize)) + "\n";
    text += GraphicsUtilsLine("asyncUploadTimeSlice", std::to_string(asyncUploadTimeSlice)) + "\n";
    text += GraphicsUtilsLine("anisotropicFiltering", EnumName(anisotropicFiltering)) + "\n";
    return text;
}

} // namespace

int32_t systemMemorySize()
{
    return SystemInfo::systemMemorySize();
}

int32_t graphicsMemorySize()
{
    return SystemInfo::graphicsMemorySize();
}

void ShowSystemInfo()
{
    LogFile& log = ULogFile::sharedInstance();
    try {
        // Each section is built in full before its Log call starts, so a section that throws logs
        // the exception in place of its message, and the messages already sent stay.
        log.Log("SystemInfo:{0}{1}", "\n", SystemSection());
        // The enum to run over is deduced from the parameter type of the function passed in.
        log.Log("SupportsRenderTextureFormat:{0}{1}", "\n", SupportedFormats(&SupportsRenderTextureFormat));
        log.Log("SupportsTextureFormat:{0}{1}", "\n", SupportedFormats(&SupportsTextureFormat));
        log.Log("QualitySettings:{0}{1}", "\n", QualitySection());
    } catch (const std::exception& error) {
        log.LogException(error);
    }
}

} // namespace OrvenKit::Gfx::GraphicsUtils
