#pragma once

#include "engine/core/types/Enum.h"

#include <string>

namespace Engine {

enum class Platform : uint8_t { Android, IOS, Windows, MacOS, Linux, Web };
ENGINE_ENUM(Platform, Android, IOS, Windows, MacOS, Linux, Web);

enum class GraphicsApi : uint8_t { OpenGLES2, OpenGLES3, OpenGL, Vulkan, Metal, Direct3D };
ENGINE_ENUM(GraphicsApi, OpenGLES2, OpenGLES3, OpenGL, Vulkan, Metal, Direct3D);

enum class SystemLanguage : uint8_t {
    Unknown,
    English,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    French,
    Indonesian,
    Japanese,
    Korean,
    Russian,
    Thai,
    Vietnamese
};
ENGINE_ENUM(SystemLanguage, Unknown, English, Chinese, ChineseSimplified, ChineseTraditional, French, Indonesian,
            Japanese, Korean, Russian, Thai, Vietnamese);

/// The device that the game takes itself to run on. Code branches on this and never on the preprocessor, so that tests
/// can reach every branch. The default is an Android phone with a release build.
struct DeviceProfile {
    Platform platform = Platform::Android;
    bool isMobile = true;
    bool isDebugBuild = false;
    bool isEditor = false;

    /// False only in an editor outside play mode.
    bool isPlaying = true;

    GraphicsApi graphicsApi = GraphicsApi::OpenGLES3;
    bool supportsInstancing = true;
    bool supportsComputeShaders = true;
    /// Textures compressed as ASTC 4×4 load as they are; without it they take more memory.
    bool supportsAstc = true;
    std::string graphicsDeviceName = "Brightmoor GPU";
    /// The graphics device's number among its maker's.
    int32_t graphicsDeviceId = 0x1b0d;
    int32_t graphicsMemoryMb = 2048;
    int32_t refreshRate = 60;

    std::string deviceId = "brightmoor-device";
    std::string deviceModel = "Brightmoor Phone";
    std::string operatingSystem = "Android OS 13";
    int32_t processorCount = 8;
    int32_t systemMemoryMb = 8192;

    SystemLanguage language = SystemLanguage::English;
    std::string culture = "en-US";
    std::string region = "US";
};

} // namespace Engine
