#include "engine/animation/Clocks.h"
#include "engine/core/types/Register.h"
#include "journey/client/GameSettings.h"
#include "objects/clocks/GlobalClockManager.h"

namespace Journey {

using namespace Engine;
using namespace TansyGame;

namespace {

/// What the journey "workshop" does to the scene "Workshop" and reads of it that no node shows.
struct WorkshopStage {
    ENGINE_STRUCT(WorkshopStage);

    /// Loads the settings that the game loads as it starts, among them the shake curves.
    static void Prepare() { LoadGameSettings("workshop"); }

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
