#include "Allocations.h"

#include "fix2d/simulation/DefaultSimulation.h"
#include "fix2d/systems/PhysicsSystems.h"
#include "game/battle/physics/PhysicsEventManager.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/GameWorld.h"
#include "support/game/LastStageBattle.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace TansyGame {
namespace {

using namespace ECS;

constexpr int32_t kWarmUpFrames = 600;
constexpr int32_t kTimedFrames = 600;

/// Frames of warm-up: 600, or the number in BRIGHTMOOR_BATTLE_WARM_UP, to measure a later stretch of the battle.
int32_t WarmUpFrames()
{
    const char* value = std::getenv("BRIGHTMOOR_BATTLE_WARM_UP");
    const int32_t frames = value ? std::atoi(value) : 0;
    return frames > 0 ? frames : kWarmUpFrames;
}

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
    // The battle of the allocation tests, with the skills learnt and the hero kept alive in a release build too.
    Testing::LastStageBattle battle;
    if (!battle.started()) {
        state.SkipWithError("the battle did not start");
        return;
    }
    battle.LearnTheSkills();
    battle.SpareTheHeroInEveryBuild();
    const auto crowd = static_cast<int32_t>(state.range(0));
    // The measure begins once the stage's opening windows are gone, and the later ones are closed as they come, so
    // that a long warm-up does not measure a battle held by a window (at 300 monsters the first comes 70 s in).
    for (int32_t frame = 0, warmUp = WarmUpFrames(); frame < warmUp; ++frame) {
        battle.CloseTheFlowsWindows();
        battle.KeepUpTheCrowd(crowd);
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
            const bool spawned = battle.KeepUpTheCrowd(crowd);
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
