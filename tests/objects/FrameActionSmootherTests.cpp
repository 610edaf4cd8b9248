/*
 * Drives the shared action smoother through simulated frames by advancing the engine clock, so
 * that the cost of a step is a chosen number. A step asks CheckExecutable for admission and, once
 * it has run, reports through UpdateActionTimeCost; the record this leaves for its key is the
 * estimate for later steps of that key. RunFrames ends the current frame, so where it stands
 * decides which frame a cost or a queued step counts in.
 */
#include "engine/core/Clock.h"
#include "engine/core/Frame.h"
#include "kit/base/runtime/host/BackgroundLoadingPriority.h"
#include "kit/core/services/GamePlayerLoop.h"
#include "objects/utilities/GOU_FrameActionSmoother.h"
#include "support/kit/KitTest.h"

using namespace Engine;
using namespace GOUtility;

namespace {

constexpr int32_t kLoad = 11;

class FrameActions : public Testing::KitTest {
protected:
    /// Runs an admitted step that takes `seconds`.
    void Run(const Shared<FrameActionId>& action, double seconds)
    {
        // The clock has to move between admission and report, as that stretch of time is the
        // step's cost.
        Clock::Advance(seconds);
        smoother->UpdateActionTimeCost(action.get());
    }

    Ref<GOU_FrameActionSmoother> smoother = GOU_FrameActionSmoother::Ensure();
};

TEST_F(FrameActions, OneSharedSmootherAndABudgetThatNeverVanishes)
{
    EXPECT_EQ(GOU_FrameActionSmoother::Ensure(), smoother);
    EXPECT_EQ(smoother->sceneObject()->name(), "[FrameActionSmoother]");
    EXPECT_GE(GOU_FrameActionSmoother::GetFrameBudget(), 0.001F);
    // The raised priority replaces the computed budget with a flat 10 at the very next query.
    OrvenKit::EngineUtils::BackgroundLoadingPriority::SetCurrent(OrvenKit::LoadingPriority::High);
    EXPECT_EQ(GOU_FrameActionSmoother::GetFrameBudget(), 10);
}

TEST_F(FrameActions, AFrameAdmitsStepsUntilWhatTheyCostPassesTheBudget)
{
    const float budget = GOU_FrameActionSmoother::GetFrameBudget();
    // Learns that the kind costs more than a frame has.
    const Shared<FrameActionId> teacher = FrameActionId::New(kLoad);
    ASSERT_TRUE(smoother->CheckExecutable(teacher, false));
    Run(teacher, 0.2);
    EXPECT_EQ(teacher->timeCost, 0.05F) << "a cost is at most 50 ms";
    // Ends the frame that the teacher's cost was charged to, so that the steps below start with
    // nothing spent while the record of their key remains.
    RunFrames();

    const Shared<FrameActionId> first = FrameActionId::New(kLoad);
    const Shared<FrameActionId> second = FrameActionId::New(kLoad);
    EXPECT_TRUE(smoother->CheckExecutable(first, false)) << "nothing has reported in this frame yet";
    // Both steps are estimated dearer than the budget, yet second gets in too: admission looks at
    // what has been reported in this frame, and first has not reported.
    EXPECT_TRUE(smoother->CheckExecutable(second, false));
    // Reports the whole budget as spent, which is what closes the frame to a newcomer such as
    // third.
    Run(first, static_cast<double>(budget));
    const Shared<FrameActionId> third = FrameActionId::New(kLoad);
    EXPECT_FALSE(smoother->CheckExecutable(third, false));
    EXPECT_TRUE(smoother->CheckExecutable(second, false)) << "one admitted may run again";

    // Asking with the queue flag does not reopen this frame. third is let in after RunFrames, even
    // when it asks without the flag.
    EXPECT_FALSE(smoother->CheckExecutable(third, true));
    EXPECT_FALSE(smoother->CheckExecutable(FrameActionId::New(kLoad), true)) << "the next frame's queue is found";
    RunFrames();
    EXPECT_TRUE(smoother->CheckExecutable(third, false));
    // A null action is let through, so a caller that has no id to offer is not held back.
    EXPECT_TRUE(smoother->CheckExecutable(nullptr, false));
}

TEST_F(FrameActions, CostsAreLearntSmoothlyAndTheLeastRecentlyUsedKindIsForgotten)
{
    const auto measure = [&](int32_t key, double seconds) {
        const Shared<FrameActionId> action = FrameActionId::New(key);
        // With one step to a frame, no earlier cost stands in the way of the admission that starts
        // its timing.
        smoother->CheckExecutable(action, false);
        Run(action, seconds);
        RunFrames();
    };
    measure(kLoad, 0.01);
    // Costs of 0.01 and 0.03 leave 0.02 in the record, halfway between them, rather than the
    // latest value.
    measure(kLoad, 0.03);
    EXPECT_NEAR(smoother->TryGetRecord(kLoad)->timeCost, 0.02F, 1e-6F);
    measure(kLoad + 1, 0.00005);
    EXPECT_FALSE(smoother->TryGetRecord(kLoad + 1)) << "too small to say anything";
    // CheckExecutable fills in the estimate of a new action from the record of its key, before the
    // action has run at all.
    const Shared<FrameActionId> next = FrameActionId::New(kLoad);
    smoother->CheckExecutable(next, false);
    EXPECT_NEAR(next->estimatedTimeCost, 0.02F, 1e-6F);
    // The handle turns void while next is still in scope. Holding the shared pointer therefore
    // does not keep an id from being recycled, and code that keeps one across frames has to ask a
    // handle.
    const HandleRef<FrameActionId> handle(next.get());
    RunFrames(2);
    EXPECT_FALSE(handle) << "it went back to its pool";

    // The table holds the record of kLoad when this starts, so MaxRecordNum new keys are one too
    // many. kLoad makes room, and 100, the first of the new ones, stays.
    for (int32_t key = 100; key < 100 + GOU_FrameActionSmoother::MaxRecordNum; ++key) {
        EXPECT_TRUE(smoother->AddRecord({key, 0.001F}));
    }
    EXPECT_EQ(smoother->recordCount(), GOU_FrameActionSmoother::MaxRecordNum);
    EXPECT_FALSE(smoother->TryGetRecord(kLoad));
    EXPECT_TRUE(smoother->TryGetRecord(100));
}

TEST_F(FrameActions, AQueuedStepTakesAnEmptyFrameAtOnceOrTheNextFramesUntouchedQueueWhateverItCosts)
{
    const Shared<FrameActionId> teacher = FrameActionId::New(kLoad);
    ASSERT_TRUE(smoother->CheckExecutable(teacher, false));
    Run(teacher, 0.2);
    ASSERT_GT(teacher->timeCost, GOU_FrameActionSmoother::GetFrameBudget()) << "a kind dearer than a frame";
    RunFrames();

    const Shared<FrameActionId> first = FrameActionId::New(kLoad);
    EXPECT_TRUE(smoother->CheckExecutable(first, true)) << "a frame without a queue takes it at once";
    // The frame that was empty a moment ago is now past its budget, so second has to wait for the
    // next one.
    Run(first, 0.05);
    const Shared<FrameActionId> second = FrameActionId::New(kLoad);
    EXPECT_FALSE(smoother->CheckExecutable(second, true));
    RunFrames();
    EXPECT_NE(GOU_FrameActionSmoother::lastFrameTotalCost(), 0) << "the frame's cost beside its steps is known";
    // second is still estimated dearer than a whole frame. It is admitted because no step has
    // drawn on this frame's queue yet; judged by its cost it would wait forever.
    EXPECT_TRUE(smoother->CheckExecutable(second, true)) << "the queue made for this frame is untouched";
}

// A frame's budget is the short-term frame's length, less the last frame's time. A few frames well slower than the
// blended rate take a fifth off it, a few well quicker add a fifth, and it comes back as the rate settles.
TEST_F(FrameActions, TheBudgetFollowsTheFrameRatesAndTheLastFramesTime)
{
    RunFrames();
    OrvenKit::GamePlayerLoop::Setup();
    // Enough frames for the rates to settle together, which the first case needs for its share of
    // 1.
    RunFrames(400);
    // Turns the interval from milliseconds into seconds, the unit of the budget.
    const auto frame = [] { return OrvenKit::GamePlayerLoop::shortTermFrameInterval() * 0.001F; };
    // After a second at 30 a frame the blended rate follows the short-term one down, so that four frames at 60 again
    // are well quicker than it, though no quicker than the long-term rate.
    struct Case {
        double seconds;
        float share;
        int frames = 4;
    };
    // The cases build on the rates left by the ones before them, so their order matters. For a
    // short-term frame of 1/60 s, about 16.7 ms, a share of 0.8 gives 13.3 ms and a share of 1.2
    // gives 20 ms.
    for (const Case& k : {Case{1.0 / 60, 1}, Case{2.0 / 60, 0.8F}, Case{1.0 / 60, 1}, Case{0.5 / 60, 1.2F},
                          Case{2.0 / 60, 0.8F, 60}, Case{1.0 / 60, 1.2F}}) {
        SCOPED_TRACE(testing::Message() << k.frames << " frames of " << k.seconds);
        for (int i = 0; i < k.frames; ++i) {
            runtime->RunFrame(k.seconds);
        }
        // The interval is read after the frames have run, because it moves with them.
        EXPECT_NEAR(GOU_FrameActionSmoother::GetFrameBudget(), frame() * k.share, 1e-6F);
    }

    // Then the last frame's time comes off, or only what its steps took where steps ran in it, for that frame alone.
    struct Work {
        double beside;
        double steps;
        float taken;
    };
    // The middle row spends 0.003 in its frame but has 0.001 taken off, the part of its step. The
    // first row comes again last to show that this does not linger.
    for (const Work& w : {Work{0.002, 0, 0.002F}, Work{0.002, 0.001, 0.001F}, Work{0.002, 0, 0.002F}}) {
        SCOPED_TRACE(w.steps);
        RunFrames(60);
        const Shared<FrameActionId> step = FrameActionId::New(kLoad);
        // The callback refers to step and w, so the subscription must not outlive this pass of the
        // loop. Declared after step, it is destroyed before it.
        const Subscription work = Frame::On(Phase::Update).Subscribe([&] {
            Clock::Advance(w.beside);
            // A row without steps does not ask for admission, so its frame counts as one in which
            // no step ran.
            if (w.steps > 0 && smoother->CheckExecutable(step, false)) {
                Run(step, w.steps);
            }
        });
        RunFrames(2);
        EXPECT_NEAR(GOU_FrameActionSmoother::GetFrameBudget(), frame() - w.taken, 1e-5F);
    }
}

TEST_F(FrameActions, AKindLookedUpIsKeptOverOnesLookedUpLonger)
{
    for (int32_t key = 100; key < 100 + GOU_FrameActionSmoother::MaxRecordNum; ++key) {
        ASSERT_TRUE(smoother->AddRecord({key, 0.001F}));
    }
    // Looking a record up counts as using it. This moves 100 out of the last place and leaves 101
    // as the next to go when 99 needs room.
    ASSERT_TRUE(smoother->TryGetRecord(100));
    EXPECT_TRUE(smoother->AddRecord({99, 0.001F}));
    EXPECT_TRUE(smoother->TryGetRecord(100)) << "used just now";
    EXPECT_FALSE(smoother->TryGetRecord(101)) << "the least recently used goes";
}

} // namespace
