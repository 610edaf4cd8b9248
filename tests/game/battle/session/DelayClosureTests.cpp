/*
 * Drives two timers of the battle session by hand: a queue that runs delayed closures one after
 * another, and an action with a cool-down. Neither reads a clock; time passes only through Tick,
 * so an owner that stops ticking pauses them. The queue takes one closure from those waiting,
 * counts its delay down on later ticks, fires it and takes the next. The closure being timed is no
 * longer part of count, but it keeps isEmpty false. Steps of 0.25 s are exact in binary and give
 * exact ticks, which steps of 0.1 s do not.
 */
#include "game/battle/session/CoolDownAction.h"
#include "game/battle/session/DelayClosure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TansyGame {
namespace {

// Gives the closures a member function to call. The name and the number are joined in one string,
// so an entry such as c2 shows that both bound arguments arrived.
struct Log {
    void Fire(std::string name, int32_t value) { fired.push_back(name + std::to_string(value)); }

    std::vector<std::string> fired;
};

TEST(DelayClosureQueue, RunsOneAfterAnotherWithDelaysCountedInWholeTicks)
{
    // Declared before the queue and so destroyed after it, because the queued closures hold a
    // plain pointer to it.
    Log log;
    DelayClosureQueue queue;
    for (int32_t index = 1; index <= 3; ++index) {
        // The arguments are bound now and not when the closure fires, so each closure keeps the
        // index of its own round.
        queue.Enqueue(DelayClosure::Create(0.5f, &Log::Fire, &log, std::string("c"), index));
    }
    EXPECT_FALSE(queue.isEmpty());
    std::vector<int32_t> firedAtTick;
    int32_t emptyAtTick = 0;
    for (int32_t tick = 1; tick <= 9; ++tick) {
        const size_t before = log.fired.size();
        queue.Tick(0.25f);
        if (log.fired.size() > before) {
            firedAtTick.push_back(tick);
        }
        if (queue.isEmpty() && emptyAtTick == 0) {
            emptyAtTick = tick;
        }
    }
    // Tick 1 only takes the first; each then waits two ticks of 0.25 s from the tick after it was taken.
    EXPECT_EQ(firedAtTick, (std::vector<int32_t>{3, 5, 7}));
    EXPECT_EQ(log.fired, (std::vector<std::string>{"c1", "c2", "c3"}));
    EXPECT_EQ(emptyAtTick, 7);
    EXPECT_EQ(queue.count(), 0);
}

TEST(DelayClosureQueue, ZeroDelayFiresOnTheTickAfterItIsTakenEvenWithNoTimePassing)
{
    Log log;
    DelayClosureQueue queue;
    queue.Enqueue(DelayClosure::Create(0, &Log::Fire, &log, std::string("now"), 0));
    // Taking and firing never share a tick, so even a delay of 0 needs two. The second fires
    // although no time has passed, since nothing is left to wait for.
    queue.Tick(0);
    EXPECT_TRUE(log.fired.empty());
    queue.Tick(0);
    EXPECT_EQ(log.fired, (std::vector<std::string>{"now0"}));
}

TEST(DelayClosureQueue, NothingFiresWhileTheOwnerStopsTickingAndClearSparesOnlyTheTimedOne)
{
    Log log;
    DelayClosureQueue queue;
    for (int32_t index = 1; index <= 3; ++index) {
        queue.Enqueue(DelayClosure::Create(0.3f, &Log::Fire, &log, std::string("c"), index));
    }
    // Takes c1 without using up any of its delay; c2 and c3 stay waiting, which is the count of 2
    // below.
    queue.Tick(0);
    queue.Tick(0.1f);
    // The owner is paused: it stops ticking, and the count stands however long that lasts.
    EXPECT_TRUE(log.fired.empty());
    EXPECT_EQ(queue.count(), 2);
    // Drops c2 and c3. The closure already being timed goes on and fires later.
    queue.Clear();
    EXPECT_EQ(queue.count(), 0);
    queue.Tick(0.1f);
    queue.Tick(0.1f);
    EXPECT_TRUE(log.fired.empty()) << "float: 0.3 - 0.1 - 0.1 - 0.1 is still above 0";
    // The fourth step of 0.1 uses up the remainder and fires c1. The extra tick after it shows
    // that nothing cleared comes back.
    queue.Tick(0.1f);
    queue.Tick(0.1f);
    EXPECT_EQ(log.fired, (std::vector<std::string>{"c1"}));
    EXPECT_TRUE(queue.isEmpty());
}

TEST(DelayClosureQueue, AnActionMayQueueMoreWorkOnItsOwnQueue)
{
    DelayClosureQueue queue;
    int32_t runs = 0;
    // Queues itself again from inside its own run, while the queue is still in Tick, and stops
    // after the third run. The ten ticks leave ample room, as a delay of 0 needs at most two ticks
    // a run.
    std::function<void()> again = [&] {
        if (++runs < 3) {
            queue.Enqueue(DelayClosure::Create(0, again));
        }
    };
    queue.Enqueue(DelayClosure::Create(0, again));
    for (int32_t tick = 0; tick < 10; ++tick) {
        queue.Tick(0.1f);
    }
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(queue.isEmpty());
}

TEST(DelayClosureQueue, WorkQueuedAfterTheQueueRanDryRunsToo)
{
    Log log;
    DelayClosureQueue queue;
    queue.Enqueue(DelayClosure::Create(0, &Log::Fire, &log, std::string("a"), 1));
    for (int32_t tick = 0; tick < 3; ++tick) {
        queue.Tick(0.1f);
    }
    EXPECT_TRUE(queue.isEmpty());
    // Running dry must not stop the queue for good: a closure added now is taken and timed like
    // the first.
    queue.Enqueue(DelayClosure::Create(0, &Log::Fire, &log, std::string("b"), 2));
    EXPECT_FALSE(queue.isEmpty());
    for (int32_t tick = 0; tick < 3; ++tick) {
        queue.Tick(0.1f);
    }
    EXPECT_EQ(log.fired, (std::vector<std::string>{"a1", "b2"}));
    EXPECT_TRUE(queue.isEmpty());
}

TEST(CoolDownAction, CoolsAndRepeatsByItsRules)
{
    struct Case {
        const char* name;
        float cd;
        bool autoInvake;
        // The share of the cool-down still to go, from 1 just after a run down to 0.
        std::vector<float> progressAfterTicks;
        int32_t runsAfterInvokeEachTick;
    };
    // Each case: one Invok, then four ticks of 0.25 s, calling Invok again after each tick.
    for (const Case& c : {
             // With 1 s, the first call runs and the next three are refused at 0.75, 0.5 and 0.25;
             // the one after the fourth tick runs again, so 2. With 0.5 s and repeating, ticks 2
             // and 4 run it and start over at 1, so 3 with the first call.
             Case{"without a cool-down, every call runs", 0, false, {0, 0, 0, 0}, 5},
             Case{"cools for a second, then runs again", 1, false, {0.75f, 0.5f, 0.25f, 0}, 2},
             Case{"repeats by itself every half second", 0.5f, true, {0.5f, 1, 0.5f, 1}, 3},
         }) {
        SCOPED_TRACE(c.name);
        int32_t runs = 0;
        CoolDownAction action(c.cd, [&runs] { ++runs; }, c.autoInvake);
        action.Invok();
        EXPECT_EQ(action.isCooling(), c.cd > 0);
        std::vector<float> progress;
        for (int32_t tick = 0; tick < 4; ++tick) {
            action.Tick(0.25f);
            // Read before the next Invok, which at 0 would run the action and set the progress
            // back to 1.
            progress.push_back(action.progress());
            action.Invok();
        }
        EXPECT_EQ(progress, c.progressAfterTicks);
        EXPECT_EQ(runs, c.runsAfterInvokeEachTick);
    }

    // One that repeats by itself waits for its first run.
    int32_t runs = 0;
    CoolDownAction idle(0.5f, [&runs] { ++runs; }, true);
    for (int32_t tick = 0; tick < 4; ++tick) {
        idle.Tick(0.25f);
    }
    EXPECT_EQ(runs, 0);
}

} // namespace
} // namespace TansyGame
