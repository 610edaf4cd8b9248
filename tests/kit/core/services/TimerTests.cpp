/*
 * Checks when timers fire, pause, repeat and end, in frames of a quarter second. The callback
 * notes the number of the frame it runs in, so the expected lists are frame numbers counted from
 * the restart in the fixture's constructor. Cancelled timers go back to a pool at the next frame,
 * and handles are checked against that reuse.
 */
#include "engine/core/Time.h"
#include "kit/core/services/Timer.h"
#include "support/kit/KitTest.h"

namespace OrvenKit {
namespace {

class Countdown : public Testing::KitTest {
protected:
    Countdown()
    {
        options.drivenFrameSeconds = 0.25;
        Restart();
    }

    std::vector<int32_t> firedIn;
    const Timer::CompleteCallback note = [this](Timer&) { firedIn.push_back(Time::frameCount()); };
};

TEST_F(Countdown, ALoopStartsEachRunWhereItFired)
{
    const HandleRef<Timer> timer = Timer::Register(0.6f, note, {}, true);
    RunFrames(10);
    // 0.6 seconds are passed in the third frame, at 0.75, and the extra 0.15 is dropped. If it
    // were carried over, the runs would end in frames 3, 5, 8 and 10.
    EXPECT_EQ(firedIn, (std::vector{3, 6, 9}));

    Timer::Cancel(timer);
    EXPECT_EQ(timer->GetTimeElapsed(), 0.25f);
    RunFrames();
    // The pooled object is in use again, and the old handle must not reach it.
    const HandleRef<Timer> next = Timer::Register(1, note);
    Timer::Cancel(timer);
    EXPECT_FALSE(timer);
    EXPECT_FALSE(next->isDone());
}

TEST_F(Countdown, APausePutsTheEndOff)
{
    std::vector<float> elapsed;
    const HandleRef<Timer> timer = Timer::Register(1, note, [&](Timer&, float time) { elapsed.push_back(time); });
    RunFrames(2);
    Timer::PauseAllRegisteredTimers();
    RunFrames(8);
    EXPECT_EQ(timer->GetRatioRemaining(), 0.5f);
    Timer::Resume(timer);
    RunFrames(4);
    // Half a second was left after frame 2. The eight paused frames add nothing, so two more after
    // frame 10 finish it.
    EXPECT_EQ(firedIn, std::vector{12});
    EXPECT_EQ(elapsed, (std::vector{0.25f, 0.5f, 0.75f, 1.0f}));
}

TEST_F(Countdown, AnAttachedOneFollowsScaledTimeAndEndsWithItsOwner)
{
    const Ref<Behaviour> owner = SceneObject::Create("Window")->AddComponent<Behaviour>();
    TimerExtensions::AttachTimer(owner, 0.25f, note, {}, true);
    Time::SetScale(0.5f);
    // At half speed a frame adds 0.125 seconds, so each run takes two frames.
    RunFrames(5);
    DestroyNow(owner);
    RunFrames(5);
    EXPECT_EQ(firedIn, (std::vector{2, 4}));
}

TEST_F(Countdown, CallbacksMayThrowAndCancelEverything)
{
    Timer::Cancel(Timer::Register(0, note));
    Timer::Register(0, [](Timer&) { throw std::runtime_error("broken"); });
    Timer::Register(0, note);
    // Cancelling from inside a callback also stops the timer just registered here and the one
    // after it, which was due in this same frame.
    Timer::Register(0, [this](Timer&) {
        Timer::Register(0, note);
        Timer::CancelAllRegisteredTimers();
    });
    Timer::Register(0, note);
    RunFrames(3);
    EXPECT_EQ(firedIn, std::vector{1});
    EXPECT_EQ(log.Take("broken"), 1);
}

TEST_F(Countdown, CancellingAllEndsTheWaitingOnesAsWellAsTheRunningOnes)
{
    const HandleRef<Timer> running = Timer::Register(1, note);
    RunFrames();
    const HandleRef<Timer> waiting = Timer::Register(1, note);
    Timer::CancelAllRegisteredTimers();
    EXPECT_TRUE(running->isCancelled());
    EXPECT_TRUE(waiting->isCancelled());
    EXPECT_EQ(waiting->GetTimeElapsed(), 0.0f);

    // Both go back to the pool at the next frame, as a timer cancelled alone does.
    RunFrames();
    EXPECT_FALSE(running);
    EXPECT_FALSE(waiting);
    // Two seconds, enough for either timer to have fired.
    RunFrames(8);
    EXPECT_TRUE(firedIn.empty());
}

} // namespace
} // namespace OrvenKit
