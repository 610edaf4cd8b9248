#include "engine/animation/Clocks.h"
#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/core/types/Register.h"
#include "engine/platform/Files.h"
#include "engine/platform/Zip.h"
#include "kit/core/lua/UConfig.h"
#include "objects/clocks/GlobalClockManager.h"

#include <fmt/format.h>

#include <filesystem>

namespace Journey {

using namespace Engine;
using namespace TansyGame;

namespace {

constexpr std::string_view kSettings = "UConfig.lua";

/// What the journey "workshop" does to the scene "Workshop" and reads of it that no node shows.
struct WorkshopStage {
    ENGINE_STRUCT(WorkshopStage);

    /// Loads the settings that the game loads as it starts, among them the shake curves. A scene opened by itself has
    /// no launcher to find them in the package, so they are copied out of it to the data folder first.
    static void Prepare()
    {
        const ZipReader package(Application::info().packagePath);
        const ZipEntry* settings = package.Find("assets/" + std::string(kSettings));
        if (!settings) {
            throw ValueError(fmt::format("the package has no {}", kSettings));
        }
        const std::filesystem::path folder = std::filesystem::path(Application::info().dataDir) / "workshop";
        std::filesystem::create_directories(folder);
        Files::Write(folder / kSettings, package.Read(*settings));
        OrvenKit::UConfig::sharedInstance()->LoadFromFile(kSettings, folder.string());
    }

    /// The scale of the scene's clock in force, 1 before the clocks are made.
    static float sceneTimeScale()
    {
        if (!GlobalClockManager::valid()) {
            return 1;
        }
        const Ref<NamedClock> clock = GlobalClockManager::sharedInstance()->GetClock(GlobalClock::Scene);
        return clock ? clock->timeScale() : 1;
    }
};

} // namespace

ENGINE_REGISTER(WorkshopStage)
{
    type.Method("Prepare", &WorkshopStage::Prepare);
    type.Property("sceneTimeScale", &WorkshopStage::sceneTimeScale);
}

} // namespace Journey
