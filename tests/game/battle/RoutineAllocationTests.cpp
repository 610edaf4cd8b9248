// Routines run in the frames of a fight: the boss's coming, a warning's count-down, a window's opening and a list
// that fills over time. What they wait on, and what they are kept in, takes nothing from the heap once a battle is
// under way.

#include "engine/core/BlockPool.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "game/battle/session/FightListeners.h"
#include "game/battle/session/FightRoutines.h"
#include "kit/base/runtime/singletons/Root.h"
#include "support/allocations/Allocations.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace TansyGame {
namespace {

using namespace Engine;

using RoutineAllocations = Testing::HeapCounted<testing::Test>;

Routine HoldWhile(const bool* isHeld)
{
    co_await While([isHeld] { return *isHeld; });
}

Routine HoldUntil(const bool* isHeld)
{
    co_await Until([isHeld] { return !*isHeld; });
}

Routine AwaitEnd(RoutineHandle other)
{
    co_await other;
}

TEST_F(RoutineAllocations, AWaitIsReadWhereItLiesWithoutTheHeap)
{
    bool isHeld = true;
    RoutineRunner runner;
    const RoutineHandle whileHeld = runner.Add(HoldWhile(&isHeld));
    const RoutineHandle untilFreed = runner.Add(HoldUntil(&isHeld));
    const RoutineHandle waiter = runner.Add(AwaitEnd(whileHeld));

    const uint64_t before = Testing::AllocationCount();
    runner.Step();
    runner.Step();
    EXPECT_TRUE(whileHeld && untilFreed && waiter);
    isHeld = false;
    runner.Step();
    EXPECT_FALSE(whileHeld || untilFreed);
    runner.Step();
    EXPECT_FALSE(waiter);
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
}

/// A window's steps, as a window's opening runs them: a routine that awaits its transition's, inside it.
Routine Transition(const bool* isHeld)
{
    co_await While([isHeld] { return *isHeld; });
}

Routine Opening(const bool* isHeld, int32_t* opened)
{
    co_await Transition(isHeld);
    co_await NextFrame();
    ++*opened;
}

class Opener : public Behaviour {
    ENGINE_TYPE(Opener, Behaviour);
};

using RoutineRoom = Testing::HeapCounted<Testing::KitTest>;

TEST_F(RoutineRoom, RoutinesOfAFightTakeTheirFramesHandlesAndListsFromTheBattlesRoom)
{
    // A chest's windows: a few behaviours with a few routines each, and the boss's coming on the root.
    constexpr int32_t kActors = 3;
    constexpr int32_t kEach = 4;
    std::vector<Ref<Opener>> actors;
    for (int32_t i = 0; i < kActors; ++i) {
        actors.push_back(SceneObject::Create("actor")->AddComponent<Opener>());
    }
    MakeRoomForAFightsRoutines();
    OrvenKit::Root::coro();
    RunFrames();
    bool isHeld = true;
    int32_t opened = 0;
    for (int32_t round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        isHeld = true;
        const uint64_t before = Testing::AllocationCount();
        for (const Ref<Opener>& actor : actors) {
            for (int32_t i = 0; i < kEach; ++i) {
                actor->StartRoutine(Opening(&isHeld, &opened));
            }
        }
        const RoutineHandle coming = OrvenKit::Root::coro()->RunCoroutine(Opening(&isHeld, &opened));
        RunFrames(2);
        isHeld = false;
        RunFrames(3);
        EXPECT_FALSE(coming);
        EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    }
    EXPECT_EQ(opened, 2 * (kActors * kEach + 1));
    const BlockPool::Stats blocks = Engine::RoutineBlocks().stats();
    EXPECT_EQ(blocks.ranDry + blocks.tooLarge + blocks.offThread, 0u);
}

using ListenerRoom = Testing::KitTest;

TEST_F(ListenerRoom, AFightBegunWhileListenersHoldEveryBlockStillFindsRoomForItsOwn)
{
    BlockPool& blocks = ListenerBlocks();
    std::vector<std::pair<void*, size_t>> held;
    const auto hear = [&](size_t size, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) {
            held.emplace_back(blocks.Take(size), size);
        }
    };
    // A fight has begun, and listeners of every size, 64 and 128 bytes above all (a method with its object, a function
    // of a few pointers), now hold every block of their classes as the next one begins.
    struct Need {
        size_t size;
        uint32_t count;
    };
    // Its windows and units take 203 and 103 at most, some twice that in its loading; of the other sizes, a few.
    constexpr Need kNextFight[] = {{32, 16}, {64, 406}, {128, 206}, {256, 16}, {512, 4}, {1024, 2}, {2048, 1}};
    MakeRoomForAFightsListeners();
    for (const Need& need : kNextFight) {
        const size_t kind = BlockPool::ClassOf(need.size);
        const BlockPool::Stats stats = blocks.stats();
        hear(need.size, stats.kept[kind] - stats.taken[kind]);
    }
    MakeRoomForAFightsListeners();
    for (const Need& need : kNextFight) {
        const size_t kind = BlockPool::ClassOf(need.size);
        const BlockPool::Stats stats = blocks.stats();
        EXPECT_GE(stats.kept[kind] - stats.taken[kind], need.count) << need.size << " bytes";
        hear(need.size, need.count);
    }
    EXPECT_EQ(blocks.stats().ranDry, 0u);
    for (const auto& [block, size] : held) {
        blocks.Give(block, size);
    }
}

} // namespace
} // namespace TansyGame
