/*
 * Derives the build platform and its group from the platform in the device profile. Both getters
 * take their half from one switch, so the two always belong together. The scene name comes from
 * the active scene instead.
 */
#include "kit/base/runtime/host/BuildPlatform.h"

#include "engine/core/Application.h"
#include "engine/scene/Scenes.h"

#include <utility>

namespace OrvenKit::EngineUtils {
namespace {

std::pair<BuildPlatform, BuildPlatformGroup> BuildPlatformTarget()
{
    switch (platform()) {
    case Platform::Android:
        return {BuildPlatform::Android, BuildPlatformGroup::Android};
    case Platform::IOS:
        return {BuildPlatform::iOS, BuildPlatformGroup::iOS};
    case Platform::Windows:
        // Windows always gives the 64 value; StandaloneWindows is never returned from here.
        return {BuildPlatform::StandaloneWindows64, BuildPlatformGroup::Standalone};
    case Platform::MacOS:
        return {BuildPlatform::StandaloneOSX, BuildPlatformGroup::Standalone};
    case Platform::Linux:
        return {BuildPlatform::StandaloneLinux64, BuildPlatformGroup::Standalone};
    case Platform::Web:
        return {BuildPlatform::WebGL, BuildPlatformGroup::WebGL};
    }
    // Catches a platform value that no case names. Without a default label, compilers can warn
    // about an enumerator left out of the switch.
    return {BuildPlatform::NoTarget, BuildPlatformGroup::Unknown};
}

} // namespace

Platform platform()
{
    return Application::profile().platform;
}

bool isEditor()
{
    return Application::profile().isEditor;
}

BuildPlatform buildPlatform()
{
    return BuildPlatformTarget().first;
}

BuildPlatformGroup buildPlatformGroup()
{
    return BuildPlatformTarget().second;
}

std::string GetActiveSceneName()
{
    return Scenes::active()->name();
}

} // namespace OrvenKit::EngineUtils
