/*
 * Copies one Lua file from the package's assets to disk and has the UConfig singleton load that
 * copy.
 */
#include "journey/client/GameSettings.h"

#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/platform/Files.h"
#include "engine/platform/Zip.h"
#include "kit/core/lua/UConfig.h"

#include <fmt/format.h>

#include <filesystem>

namespace Journey {

using namespace Engine;

void LoadGameSettings(std::string_view folderName)
{
    constexpr std::string_view kSettings = "UConfig.lua";
    const ZipReader package(Application::info().packagePath);
    const ZipEntry* settings = package.Find("assets/" + std::string(kSettings));
    if (!settings) {
        throw ValueError(fmt::format("the package has no {}", kSettings));
    }
    // The name must be relative, since joining an absolute path would drop dataDir; "shots" gives
    // dataDir/shots/UConfig.lua.
    const std::filesystem::path folder = std::filesystem::path(Application::info().dataDir) / folderName;
    // A folder left by an earlier run is no error here.
    std::filesystem::create_directories(folder);
    Files::Write(folder / kSettings, package.Read(*settings));
    OrvenKit::UConfig::sharedInstance()->LoadFromFile(kSettings, folder.string());
}

} // namespace Journey
