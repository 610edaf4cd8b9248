#pragma once

#include "engine/core/DeviceProfile.h"
#include "kit/base/Kit.h"

#include <cstdint>
#include <string>

namespace OrvenKit {

/// What content is built for.
enum class BuildPlatform : int32_t {
    NoTarget = -2,
    StandaloneOSX = 2,
    StandaloneWindows = 5,
    iOS = 9,
    Android = 13,
    StandaloneWindows64 = 19,
    WebGL = 20,
    StandaloneLinux64 = 24,
};
ENGINE_ENUM(BuildPlatform, NoTarget, StandaloneOSX, StandaloneWindows, iOS, Android, StandaloneWindows64, WebGL,
            StandaloneLinux64);

enum class BuildPlatformGroup : int32_t { Unknown = 0, Standalone = 1, iOS = 4, Android = 7, WebGL = 13 };
ENGINE_ENUM(BuildPlatformGroup, Unknown, Standalone, iOS, Android, WebGL);

namespace EngineUtils {

/// These follow from the device profile, and any thread may ask.
Platform platform();
bool isEditor();
BuildPlatform buildPlatform();
BuildPlatformGroup buildPlatformGroup();

std::string GetActiveSceneName();

} // namespace EngineUtils
} // namespace OrvenKit
