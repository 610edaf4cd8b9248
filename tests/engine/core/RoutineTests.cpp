/*
 * Runs coroutines and timers inside a test engine and checks at which moment each one goes on.
 * Routines append letters to one string held by the fixture, so a single comparison shows both
 * what ran and in what order. Starting a routine runs it at once up to its first unfinished wait;
 * after that it moves only when a test runs frames or steps it by hand. The timer tests at the end
 * count calls instead of collecting letters.
 */
#include "engine/core/Frame.h"
#include "engine/core/Time.h"
#include "engine/core/Timers.h"
#include "engine/scene/Behaviour.h"
#include "support/engine/EngineTest.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

using namespace Engine;

namespace {

class Actor : public Behaviour {
    ENGINE_TYPE(Actor, Behaviour);
};

class RoutineTest : public Testing::EngineTest {
protected:
    // Writes its mark when it is destroyed. As a local of a coroutine it does so when the body
    // ends, when an exception unwinds it, and when the coroutine is destroyed while suspended, so
    // a closing bracket in the trace proves that the locals were released.
    struct Cleanup {
        ~Cleanup() { trace += mark; }
        std::string& trace;
        char mark;
    };

    // Both parameters are taken by value, so they live in the coroutine's own frame and outlast
    // the call that started it.
    Routine WaitThenMark(Wait wait, char mark)
    {
        co_await wait;
        trace += mark;
    }

    Routine Inner(std::function<void()> action)
    {
        const Cleanup cleanup{trace, ')'};
        trace += '(';
        co_await NextFrame();
        action();
        trace += 'a';
        co_await NextFrame();
        trace += 'b';
    }

    // Left alone, this gives "[(ab)c]": the inner bracket closes before 'c', since the locals of
    // Inner are gone by the time the outer routine goes on.
    Routine Outer(std::function<void()> action)
    {
        const Cleanup cleanup{trace, ']'};
        trace += '[';
        co_await Inner(action);
        trace += 'c';
    }

    /// Stops the routine that runs it, by its handle, and ends at once.
    Routine StopsItsRunAndEnds()
    {
        // This wait lets StartRoutine return first, so that the test has stored the handle in
        // running before it is used here.
        co_await NextFrame();
        running.Stop();
    }

    Routine GoesOnAfterIt()
    {
        co_await StopsItsRunAndEnds();
        trace += 'c';
    }

    std::string trace;
    RoutineHandle running;
    Ref<Actor> actor = SceneObject::Create("actor")->AddComponent<Actor>();
};

TEST_F(RoutineTest, EachWaitEndsAtItsOwnMoment)
{
    bool isReady = false;
    // At half speed a scaled second lasts two real ones: 's' is still missing after 1.9 real
    // seconds (0.95 scaled) and present after 2.1 (1.05 scaled).
    Time::SetScale(0.5F);
    actor->StartRoutine(WaitThenMark(Seconds(1), 's'));
    const RoutineHandle real = actor->StartRoutine(WaitThenMark(RealSeconds(1), 'r'));
    // Calling the operator by name turns the handle into a plain Wait for the end of that routine,
    // so 'h' can only follow 'r'.
    actor->StartRoutine(WaitThenMark(real.operator co_await(), 'h'));
    actor->StartRoutine(WaitThenMark(EndOfFrame(), 'e'));
    actor->StartRoutine(WaitThenMark(NextFrame(), 'n'));
    actor->StartRoutine(WaitThenMark(Until([&] { return isReady; }), 'u'));
    // The condition is false already, so this wait is over before it begins and 'w' is written
    // within StartRoutine.
    actor->StartRoutine(WaitThenMark(While([&] { return isReady; }), 'w'));
    EXPECT_EQ(trace, "w");

    RunSeconds(0.9);
    // 'n' precedes 'e' although it was started later, because the end of a frame comes after the
    // routines' ordinary turn.
    EXPECT_EQ(trace, "wne");
    isReady = true;
    RunSeconds(1);
    EXPECT_EQ(trace, "wneurh");
    RunSeconds(0.2);
    EXPECT_EQ(trace, "wneurhs");
}

TEST_F(RoutineTest, AWaitEndsOnTheFrameThatReachesItAndNeverOnTheOneThatBeganIt)
{
    // Started within a frame, ahead of the routines' turn in it.
    bool isStarted = false;
    bool isReady = false;
    const Subscription early = Frame::On(Phase::Input).Subscribe([&] {
        // The exchange returns the old flag, so the routines start in the first frame only and not
        // again in the second.
        if (!std::exchange(isStarted, true)) {
            actor->StartRoutine(WaitThenMark(NextFrame(), 'n'));
            actor->StartRoutine(WaitThenMark(RealSeconds(0), 'r'));
            actor->StartRoutine(WaitThenMark(Until([&] { return isReady; }), 'u'));
        }
    });
    // A condition that comes about after the routines' turn is seen at the next frame's.
    const Subscription late = Frame::On(Phase::Animation).Subscribe([&] { isReady = true; });
    RunFrames();
    EXPECT_EQ(trace, "");
    RunFrames();
    EXPECT_EQ(trace, "nru");

    // Seconds end on the frame at which just so many have gone.
    actor->StartRoutine(WaitThenMark(Seconds(0.5F), 's'));
    // A quarter is exact in binary, so two such frames add up to precisely 0.5 with no rounding to
    // blur the edge.
    runtime->RunFrame(0.25);
    runtime->RunFrame(0.25);
    EXPECT_EQ(trace, "nrus");
}

TEST_F(RoutineTest, ARunnerSteppedByHandEndsEveryWaitButAPausedOnesAndCountsWhatStillRuns)
{
    // This runner belongs to no actor, and one Step ends waits for a frame's end and for a fixed
    // step alike.
    RoutineRunner runner;
    runner.Start(WaitThenMark(EndOfFrame(), 'e'));
    runner.Start(WaitThenMark(NextFixedStep(), 'f'));
    const RoutineHandle paused = runner.Start(WaitThenMark(NextFrame(), 'p'));
    const RoutineHandle stopped = runner.Start(WaitThenMark(NextFrame(), 's'));
    stopped.Stop();
    EXPECT_FALSE(runner.Contains(stopped));
    paused.SetPaused(true);
    // Four were started and one was stopped; the paused one still counts as running.
    EXPECT_EQ(runner.count(), 3);
    runner.Step();
    EXPECT_EQ(trace, "ef");
    paused.SetPaused(false);
    runner.Step();
    EXPECT_EQ(trace, "efp");
    EXPECT_EQ(runner.count(), 0);
    const RoutineHandle broken = runner.Start(Inner([] { throw std::runtime_error("broken"); }));
    // The exception does not leave Step: it ends the routine and is found in the log.
    runner.Step();
    EXPECT_FALSE(broken.isRunning()) << "a routine that threw ends there";
    EXPECT_EQ(log.Take("broken"), 1);
    trace.clear();
    runner.Start(WaitThenMark(Wait{.kind = Wait::Kind::End}, 'x'));
    EXPECT_EQ(trace, "x") << "the end of no routine has come";
    trace.clear();

    // A routine stopped from within one that it waits for goes no further, though that one ends in the same step.
    running = actor->StartRoutine(GoesOnAfterIt());
    // The first frame stops the run from inside; the second shows that nothing resumes it later.
    RunFrames(2);
    EXPECT_EQ(trace, "");
    EXPECT_FALSE(running.isRunning());
}

TEST_F(RoutineTest, NestedRoutinesCleanUpHoweverTheyEnd)
{
    // Declared ahead of the cases because one of them captures it by reference; it is filled anew
    // before each action runs.
    RoutineHandle handle;
    // The action runs between '(' and 'a'. Stopping a routine from inside lets its body go on to
    // the next wait, so 'a' is still written but 'b' is not. A throw skips 'a' as well, and passes
    // through Outer, so 'c' is missing too. Disabling the owner stops nothing, while deactivating
    // its object does.
    const struct {
        const char* name;
        std::function<void()> action;
        const char* trace;
    } cases[] = {
        {"to the end", [] {}, "[(ab)c]"},
        {"owner disabled", [&] { actor->SetEnabled(false); }, "[(ab)c]"},
        {"throws", [] { throw std::runtime_error("broken"); }, "[()]"},
        {"stops itself", [&] { handle.Stop(); }, "[(a)]"},
        {"owner deactivated", [&] { actor->sceneObject()->SetActive(false); }, "[(a)]"},
        {"owner destroyed now", [&] { DestroyNow(actor->sceneObject()); }, "[(a)]"},
        {"owner destroyed later", [&] { Destroy(actor); }, "[(a)]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        // Each case needs a new actor, since the one before may have been disabled or destroyed.
        actor = SceneObject::Create("actor")->AddComponent<Actor>();
        handle = actor->StartRoutine(Outer(c.action));
        EXPECT_EQ(trace, "[(");
        // Two frames cover the two waits of Inner, and the third gives a routine that should have
        // ended the chance to write more.
        RunFrames(3);
        EXPECT_EQ(trace, c.trace);
        EXPECT_FALSE(handle.isRunning());
    }
    EXPECT_EQ(log.Take("broken"), 1);
}

TEST_F(RoutineTest, CanBeSteppedByHandAndIsRefusedOnAnInactiveObject)
{
    Routine routine = Outer([] {});
    // Step tells whether the routine has more to do. Nothing runs before the first call; the first
    // two calls stop at the two waits of Inner, and the third runs to the end.
    EXPECT_TRUE(routine.Step() && routine.Step());
    EXPECT_FALSE(routine.Step());
    EXPECT_EQ(trace, "[(ab)c]");

    actor->sceneObject()->SetActive(false);
    EXPECT_FALSE(actor->StartRoutine(Outer([] {})));
    EXPECT_EQ(log.Take("inactive"), 1);
}

TEST_F(RoutineTest, ARepeatingTimerSkipsTheBeatsThatAHitchMissedRatherThanBurstingThem)
{
    int beats = 0;
    actor->CallEvery(0.1F, 0.1F, [&] { ++beats; });
    // One frame of a second spans about ten beats of a tenth.
    runtime->RunFrame(1);
    RunFrames(3);
    // Once in the long frame and once as it catches up with the frame after it, and then on its beat again.
    EXPECT_EQ(beats, 2);
}

TEST_F(RoutineTest, CancellingAnOwnersTimersCancelsTheOneShotsAsWellAsTheRepeatingOnes)
{
    int fired = 0;
    const TimerId shot = actor->CallAfter(0.5F, [&] { ++fired; });
    actor->CallEvery(0.5F, 0.5F, [&] { ++fired; });
    const Ref<Actor> other = actor->sceneObject()->AddComponent<Actor>();
    // Worth ten so that the sum tells whose timers fired. This owner sits on the same object,
    // which shows that cancelling goes by component and not by object.
    other->CallAfter(0.5F, [&] { fired += 10; });
    Timers::CancelAll(actor);
    EXPECT_FALSE(Timers::IsPending(shot));
    RunSeconds(1);
    EXPECT_EQ(fired, 10);
}

TEST_F(RoutineTest, TimersRepeatUntilCancelledOrOwnerless)
{
    int fast = 0;
    int slow = 0;
    TimerId id{};
    // The callback reads id by reference at its third call, when the assignment has long been
    // made.
    id = actor->CallEvery(0, 0.1F, [&] { ++fast == 3 ? Timers::Cancel(id) : void(); });
    actor->CallEvery(0.5F, 1, [&] { ++slow; });
    // Unlike routines, timers go on while their object is inactive: slow fires at 0.5, 1.5 and 2.5
    // seconds, and then no more once its owner is destroyed.
    actor->sceneObject()->SetActive(false);
    RunSeconds(3);
    DestroyNow(actor);
    RunSeconds(3);
    EXPECT_EQ(fast, 3);
    EXPECT_EQ(slow, 3);
}

} // namespace
