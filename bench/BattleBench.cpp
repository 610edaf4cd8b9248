#include "Allocations.h"

#include "fix2d/simulation/DefaultSimulation.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "fix2d/systems/PhysicsSystems.h"
#include "game/assets/AssetSystemSetup.h"
#include "game/battle/physics/PhysicsEventManager.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/stages/BattleResult.h"
#include "game/shell/BaseMain.h"
#include "game/shell/loading/SceneLoader.h"
#include "game/shell/startup/Setup.h"
#include "game/tables/Maps.h"
#include "game/ui/framework/WindowsManager.h"
#include "game/units/PlayerUnit.h"
#include "game/units/skills/SkillDefines.h"
#include "support/engine/Stage.h"
#include "support/engine/TestRun.h"
#include "support/game/AssetTest.h"
#include "support/game/CrowdedStage.h"
#include "support/game/Tables.h"
#include "support/game/WindowTest.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace TansyGame {
namespace {

using namespace ECS;
using Engine::Ref;
using Rook::Fix2D::Position2D;

/// Six active skills at their top level, beside the weapon's.
constexpr int32_t kSkills[] = {1002, 1003, 1004, 1005, 1007, 1008};
constexpr int32_t kTopLevel = 5;
constexpr float kMonsterHp = 400;
constexpr float kMonsterAtk = 10;
constexpr int32_t kWarmUpFrames = 600;
constexpr int32_t kTimedFrames = 600;

/// Frames of warm-up: 600, or the number in BRIGHTMOOR_BATTLE_WARM_UP, to measure a later stretch of the battle.
int32_t WarmUpFrames()
{
    const char* value = std::getenv("BRIGHTMOOR_BATTLE_WARM_UP");
    const int32_t frames = value ? std::atoi(value) : 0;
    return frames > 0 ? frames : kWarmUpFrames;
}

/// The real battle of the last stage, entered as the world state enters it, with the hero kept alive and the crowd
/// kept at its size.
class Battle {
public:
    explicit Battle(int32_t crowd) : m_crowd(crowd)
    {
        run.options.seed = 1;
        Testing::RestartWithAssets(run);
        // Effects bind, and share their templates' pooled particle systems, as in the game.
        Setup::InstallBinderHooks();
        BaseMain::InstallPoolHooks();
        Testing::LoadSampleTables();
        AssetSystemSetup::LoadAllShaders();
        windows = Testing::StartWindows();
        // A player who has logged in, for the hero's properties.
        NetPlayer::Create();
        scene = BattleScene::sharedInstance();
        const Row<DBConfig::Maps> map = DBConfig::Maps::Get(Testing::kLastStage.map);
        SceneLoader::LoadLevel(map->Mapres);
        stage.emplace(Testing::kWindowWidth, Testing::kWindowHeight);
        Testing::EnterAsTheWorldStateDoes(*scene, Testing::kLastStage);
        // Nothing hurts the hero: the battle must go on for as long as it is measured.
        PhysicsEventManager::ignorPlayerHurt = true;
        BattleResult::Lobby()->onBattleResult = [](int32_t, int32_t, int8_t, const auto&) {};
        run.RunUntil([this] {
            CloseTheFlowsWindows();
            return scene->status() == BattleScene::Status::PlayerLoaded && scene->player() && !scene->isPaused() &&
                   scene->gameTime() > 0;
        });
        for (const int32_t group : kSkills) {
            scene->player()->AddSkill(group, SkillUseType::Active, kTopLevel, true);
        }
        // The debug switch above spares the hero only where debugging is on, which a release build leaves off; the
        // hero's own health refuses hurt everywhere.
        scene->player()->SetIgnorHurt(true);
        GameWorld::sharedInstance().world().Edit<HealthComponent>(scene->player()->entity()).ignorHurt = true;
    }
    ~Battle()
    {
        PhysicsEventManager::ignorPlayerHurt = false;
        scene->UnloadScene();
    }

    bool started() const { return scene->player() != nullptr && scene->status() == BattleScene::Status::PlayerLoaded; }

    /// Spawns the monsters that are missing; false when none were.
    bool KeepUpTheCrowd()
    {
        const Vector2 hero = GameWorld::sharedInstance().world().Get<Position2D>(scene->player()->entity()).Value;
        return m_ring.KeepUp(m_crowd, hero) > 0;
    }

    /// The stage's opening windows wait for the player, and so do those of a level's skills and of a chest's: the
    /// measure begins once the first are gone, and the others are closed as they come, so that a long warm-up does
    /// not measure a battle held by a window (at 300 monsters the first comes 70 s in).
    void CloseTheFlowsWindows() const
    {
        for (const Ref<WindowID>& id : {WindowIDsStatic::NarrativeWindow(), WindowIDsStatic::BattleSkillDetailWindow(),
                                        WindowIDsStatic::BattleSkillWindow(), WindowIDsStatic::GetBoxSkillWindow()}) {
            if (windows->IsWindowOpen(id)) {
                windows->Close(id);
            }
        }
    }

    Testing::TestRun run;
    std::optional<Testing::Stage> stage;
    Ref<WindowsManager> windows;
    Ref<BattleScene> scene;

private:
    int32_t m_crowd;
    Testing::MonsterRing m_ring{
        {Testing::kLastStagesMonsters, Testing::kRingOutsideTheView, kMonsterHp, kMonsterAtk, 0}};
};

/// Milliseconds of the slowest frame but one in a hundred.
double Percentile99(std::vector<double>& times)
{
    const auto at = times.begin() + static_cast<std::ptrdiff_t>(times.size() * 99 / 100);
    std::nth_element(times.begin(), at, times.end());
    return *at;
}

/// Contacts whose shapes touch, in the last physics step.
double TouchingContacts()
{
    auto& simulation = static_cast<Rook::Fix2D::DefaultSimulation&>(
        GameWorld::sharedInstance().world().System<Rook::Fix2D::StepPhysicsWorldSystem>().Simulation());
    int64_t count = 0;
    for (const Rook::Fix2D::WorkItem& item : simulation.WorkItems()) {
        for (const Rook::Fix2D::Contact& contact : item.contacts) {
            count += contact.Manifold.Points[0].Distance <= 0;
        }
    }
    return static_cast<double>(count);
}

/// One iteration is one whole frame of the battle at 60 a second: the entity systems, the units and their skills,
/// the physics and its contacts, the interface, and the draw lists of every camera, without a device. A quiet frame
/// is one in which no monster came or died.
void BattleFrame(benchmark::State& state)
{
    Battle battle(static_cast<int32_t>(state.range(0)));
    if (!battle.started()) {
        state.SkipWithError("the battle did not start");
        return;
    }
    for (int32_t frame = 0, warmUp = WarmUpFrames(); frame < warmUp; ++frame) {
        battle.CloseTheFlowsWindows();
        battle.KeepUpTheCrowd();
        battle.run.RunFrames();
    }

    std::vector<double> times;
    times.reserve(kTimedFrames);
    uint64_t quietAllocations = 0;
    int32_t quietFrames = 0;
    const int64_t droppedBefore = PhysicsEventManager::droppedCount();
    const int32_t killsBefore = battle.scene->monsterKilledCount();
    const int stacksWanted = AllocationStacks::Wanted();
    const bool quietStacksOnly = AllocationStacks::QuietOnly();
    AllocationStacks::Record(stacksWanted > 0);
    {
        const AllocationCounter allocations(state);
        for (auto _ : state) {
            battle.CloseTheFlowsWindows();
            const size_t stacksBefore = AllocationStacks::Mark();
            const uint64_t allocationsBefore = AllocationCount();
            const auto start = std::chrono::steady_clock::now();
            const bool spawned = battle.KeepUpTheCrowd();
            const int32_t killed = battle.scene->monsterKilledCount();
            const int32_t counted = battle.scene->monsterCount();
            battle.run.RunFrames();
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (!spawned && killed == battle.scene->monsterKilledCount() && counted == battle.scene->monsterCount()) {
                quietAllocations += AllocationCount() - allocationsBefore;
                ++quietFrames;
            } else if (quietStacksOnly) {
                AllocationStacks::Forget(stacksBefore);
            }
        }
    }
    AllocationStacks::Record(false);
    if (stacksWanted > 0) {
        const std::string title =
            "BattleFrame/" + std::to_string(state.range(0)) + (quietStacksOnly ? ", quiet frames" : ", all frames");
        AllocationStacks::Print(title.c_str(), stacksWanted, quietStacksOnly ? std::max(quietFrames, 1) : kTimedFrames);
    }
    state.counters["p99_ms"] = Percentile99(times);
    state.counters["dropped_contacts"] = benchmark::Counter(
        static_cast<double>(PhysicsEventManager::droppedCount() - droppedBefore), benchmark::Counter::kAvgIterations);
    state.counters["quiet_frames"] = quietFrames;
    state.counters["quiet_allocations"] = quietFrames ? static_cast<double>(quietAllocations) / quietFrames : 0.0;
    state.counters["kills"] =
        benchmark::Counter(battle.scene->monsterKilledCount() - killsBefore, benchmark::Counter::kAvgIterations);
    state.counters["contacts"] = TouchingContacts();
}
BENCHMARK(BattleFrame)->Arg(300)->Arg(1200)->Arg(5000)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace TansyGame
