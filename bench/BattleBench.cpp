#include "Allocations.h"

#include "engine/core/BlockPool.h"
#include "engine/core/Service.h"
#include "engine/render/drawing/RenderLoop.h"
#include "fix2d/simulation/DefaultSimulation.h"
#include "fix2d/systems/PhysicsSystems.h"
#include "game/battle/physics/PhysicsEventManager.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/GameWorld.h"
#include "game/features/stages/BattleCache.h"
#include "support/game/LastStageBattle.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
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

/// Frames in each window of the warm-up whose allocations are reported, from BRIGHTMOOR_BATTLE_SWEEP; 0 for none.
int32_t SweepFrames()
{
    const char* value = std::getenv("BRIGHTMOOR_BATTLE_SWEEP");
    return value ? std::max(std::atoi(value), 0) : 0;
}

/// Whether the battle has its effects' manager from the start, as the game makes it at start-up;
/// BRIGHTMOOR_BATTLE_EFFECTS=0 leaves it out, and then the battle plays no effect until a window of its own makes the
/// manager (a level's or a chest's).
bool WithEffects()
{
    const char* value = std::getenv("BRIGHTMOOR_BATTLE_EFFECTS");
    return !value || std::atoi(value) != 0;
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

/// What the routines or the listeners took of their blocks over the sweep: the most taken at once of each size, beside
/// those kept, and what went to the heap. The battle's room for them is set from these.
void PrintBlocks(int32_t crowd, const char* whose, const Engine::BlockPool& pool)
{
    const Engine::BlockPool::Stats blocks = pool.stats();
    std::string classes;
    for (size_t i = 0; i < Engine::BlockPool::kClasses; ++i) {
        classes += " " + std::to_string(Engine::BlockPool::kSizes[i]) + ": " + std::to_string(blocks.mostTaken[i]) +
                   " of " + std::to_string(blocks.kept[i]) + ",";
    }
    std::fprintf(stderr,
                 "sweep %d: %s blocks, the most taken at once by size:%s to the heap %llu too large, %llu "
                 "dry, %llu off the thread\n",
                 crowd, whose, classes.c_str(), static_cast<unsigned long long>(blocks.tooLarge),
                 static_cast<unsigned long long>(blocks.ranDry), static_cast<unsigned long long>(blocks.offThread));
}

/// Plays the warm-up's frames and prints, for each window of `sweep` of them, the battle's clock, the allocations,
/// the most of any one frame and the kills; with BRIGHTMOOR_ALLOCATION_STACKS, the commonest stacks of each window
/// that allocated. What is printed is made between the windows, outside the count.
void SweepTheWarmUp(Testing::LastStageBattle& battle, int32_t crowd, int32_t warmUp, int32_t sweep)
{
    const int stacksWanted = AllocationStacks::Wanted();
    uint64_t total = 0;
    for (int32_t first = 0; first < warmUp; first += sweep) {
        const float clock = battle.scene->gameTime();
        const int32_t killsBefore = battle.scene->monsterKilledCount();
        AllocationStacks::Record(stacksWanted > 0);
        const uint64_t before = AllocationCount();
        uint64_t most = 0;
        int32_t worst = first;
        const int32_t last = std::min(first + sweep, warmUp);
        for (int32_t frame = first; frame < last; ++frame) {
            const uint64_t frameBefore = AllocationCount();
            battle.CloseTheFlowsWindows();
            battle.KeepUpTheCrowd(crowd);
            battle.run.RunFrames();
            if (const uint64_t taken = AllocationCount() - frameBefore; taken > most) {
                most = taken;
                worst = frame;
            }
        }
        const uint64_t allocations = AllocationCount() - before;
        AllocationStacks::Record(false);
        total += allocations;
        std::fprintf(stderr,
                     "sweep %d: frames %d-%d, clock %.1f-%.1f s: %llu allocations, at most %llu (frame %d), %d kills\n",
                     crowd, first, last - 1, static_cast<double>(clock), static_cast<double>(battle.scene->gameTime()),
                     static_cast<unsigned long long>(allocations), static_cast<unsigned long long>(most), worst,
                     battle.scene->monsterKilledCount() - killsBefore);
        if (stacksWanted > 0 && allocations > 0) {
            const std::string title = "BattleFrame/" + std::to_string(crowd) + ", frames " + std::to_string(first) +
                                      "-" + std::to_string(last - 1);
            AllocationStacks::Print(title.c_str(), stacksWanted, 1);
        } else if (stacksWanted > 0) {
            AllocationStacks::Forget(0);
        }
    }
    std::fprintf(stderr, "sweep %d: %llu allocations in %d frames\n", crowd, static_cast<unsigned long long>(total),
                 warmUp);
    PrintBlocks(crowd, "routines'", Engine::RoutineBlocks());
    PrintBlocks(crowd, "listeners'", Engine::ListenerBlocks());
}

/// Readies the battle of the allocation tests for timed frames: the skills learnt, the hero kept alive in a release
/// build too, and the interface's batches and every pass's draw list made at each frame, as in a window, though
/// nothing is drawn, and made once before the first. False, with the benchmark skipped, when the battle did not start.
bool ReadyForFrames(benchmark::State& state, Testing::LastStageBattle& battle)
{
    if (!battle.started()) {
        state.SkipWithError("the battle did not start");
        return false;
    }
    battle.LearnTheSkills();
    battle.SpareTheHeroInEveryBuild();
    Engine::Service<Engine::RenderLoop>().SetBuildsListsWithoutDevice(true);
    // A window's loading frames have built them already: the first frame measured builds into them.
    Engine::Service<Engine::RenderLoop>().DrawPicture(nullptr);
    return true;
}

/// One iteration is one whole frame of the battle at 60 a second: the entity systems, the units and their skills,
/// the physics and its contacts, the interface, and the draw lists of every camera, without a device. A quiet frame
/// is one in which no monster came or died.
void BattleFrame(benchmark::State& state)
{
    Testing::LastStageBattle battle(WithEffects());
    if (!ReadyForFrames(state, battle)) {
        return;
    }
    const auto crowd = static_cast<int32_t>(state.range(0));
    battle.MakeRoomForTheCrowd(crowd);
    // The measure begins once the stage's opening windows are gone, and the later ones are closed as they come, so
    // that a long warm-up does not measure a battle held by a window (at 300 monsters the first comes 70 s in).
    const int32_t warmUp = WarmUpFrames();
    if (const int32_t sweep = SweepFrames(); sweep > 0) {
        SweepTheWarmUp(battle, crowd, warmUp, sweep);
    } else {
        for (int32_t frame = 0; frame < warmUp; ++frame) {
            battle.CloseTheFlowsWindows();
            battle.KeepUpTheCrowd(crowd);
            battle.run.RunFrames();
        }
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

/// A frame of the battle at 300 monsters that saves its state for a battle taken up again, as the hero's levels and
/// the boss's coming do, with `range(0)` 1; the same frame without the save with 0. The save's share of its frame is
/// the difference, the file's write included where the frame waits for it.
void BattleSaveFrame(benchmark::State& state)
{
    Testing::LastStageBattle battle(WithEffects());
    if (!ReadyForFrames(state, battle)) {
        return;
    }
    constexpr int32_t kCrowd = 300;
    for (int32_t frame = 0; frame < kWarmUpFrames; ++frame) {
        battle.CloseTheFlowsWindows();
        battle.KeepUpTheCrowd(kCrowd);
        battle.run.RunFrames();
    }
    const bool saves = state.range(0) != 0;
    {
        const AllocationCounter allocations(state);
        for (auto _ : state) {
            battle.CloseTheFlowsWindows();
            battle.KeepUpTheCrowd(kCrowd);
            if (saves) {
                BattleScene::SaveResumeRecord();
            }
            battle.run.RunFrames();
        }
    }
}
BENCHMARK(BattleSaveFrame)->Arg(0)->Arg(1)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace TansyGame
