// Routines run in the frames of a fight: the boss's coming, a warning's count-down, a window's opening and a list
// that fills over time. What they wait on, and what they are kept in, takes nothing from the heap once a battle is
// under way.

#include "engine/core/Routine.h"
#include "support/game/Allocations.h"

#include <gtest/gtest.h>

namespace TansyGame {
namespace {

using namespace Engine;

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

TEST(RoutineAllocations, AWaitIsReadWhereItLiesWithoutTheHeap)
{
    if (!Testing::CountsAllocations()) {
        GTEST_SKIP() << "A sanitizer owns the heap";
    }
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

} // namespace
} // namespace TansyGame
