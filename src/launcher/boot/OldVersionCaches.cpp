/*
 * Clears what an earlier package left behind when the saved build text differs from the running
 * one. The removals are spread over several frames, and the new text is saved after them.
 */
#include "engine/core/Application.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/files/FileUtils.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/core/locale/LocalPrefs.h"
#include "launcher/boot/BootSteps.h"
#include "launcher/bundles/DefaultResources.h"
#include "launcher/net/WebGameProgressor.h"

#include <filesystem>

namespace Launcher {

namespace {

constexpr std::string_view kBuildKey = "APP_BUILD_GUID";

// Takes its strings by value, because the routine's own frame must hold them across the
// `co_await`.
Routine RemoveFolder(std::string folder, std::string logFormat)
{
    if (std::filesystem::is_directory(folder)) {
        ULogFile::sharedInstance().Log(logFormat, folder);
        FileUtils::RemoveTree(folder, true);
        co_await NextFrame();
    }
}

} // namespace

Routine Boot::ClearOldVersionAppCaches()
{
    const std::string build = Application::info().buildId + '|' + Application::info().version;
    if (LocalPrefs::GetString(kBuildKey) != build) {
        ULogFile::sharedInstance().Log("clear old version app caches...");
        WebGameProgressor::Post(kClearingOldCaches);
        if (DefaultResources::ClearCache()) {
            co_await NextFrame();
        }
        co_await RemoveFolder(ProjectPath::persistentDataPath() + "/__cache__", "Clear cache: {0}");
        co_await RemoveFolder(ProjectPath::persistentDataPath_StreamingAssets(), "Clear old version assets: {0}");

        ProjectPath::ResetAssetsTransferredVersion();
        Utils::PCall([&build] {
            // Written after the removals, so a run that stops part way finds the old text next
            // time and clears again. Build "a1" of version "2.0" is saved as "a1|2.0".
            LocalPrefs::SetString(kBuildKey, build);
            LocalPrefs::Save();
        });
    }
    co_await NextFrame();
}

} // namespace Launcher
