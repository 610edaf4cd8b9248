#include "game/assets/LoadPacing.h"
#include "kit/base/data/DatasetValue.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "kit/core/services/GamePlayerLoop.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

namespace OrvenKit {
namespace {

/// A smoother that refuses all work.
struct Refuser final : LoadPacing::ISmoother {
    bool CheckExecutable(DatasetValue&, int32_t) override { return false; }
    void UpdateActionTimeCost(DatasetValue&) override {}
};

/// The pacing installed over a smoother that refuses everything, with the bundle library's hooks kept by the test.
class LoadPacingTest : public Testing::KitTest {
protected:
    LoadPacingTest()
    {
        ABMApi::slots().Func_SetStepHook = [this](ABMApi::StepHook hook) { mayStep = std::move(hook); };
        ABMApi::slots().Func_SetLoadRequestHooks = [this](ABMApi::AsyncLoadHook hook, ABMApi::LoadFinishedHook) {
            mayLoad = std::move(hook);
        };
        LoadPacing::Install(MakeShared<Refuser>());
    }

    /// The frame, counting the next as the first, on which a smooth action posted now runs; 0 if none of 20 runs it.
    int32_t FrameOfRun(int32_t nameId, double frameSeconds)
    {
        DeferredActionQueue::SetNextActionNameId(nameId);
        bool ran = false;
        DeferredActionQueue::PostSmoothAction([&ran] { ran = true; });
        for (int32_t frame = 1; frame <= 20; ++frame) {
            runtime->RunFrame(frameSeconds);
            if (ran) {
                return frame;
            }
        }
        return 0;
    }

    ABMApi::StepHook mayStep;
    ABMApi::AsyncLoadHook mayLoad;
};

// Work that the smoother keeps refusing waits more than five frames or more than a tenth of a second, whichever ends
// first, from the frame that first weighed it; work without a name is not the smoother's to weigh.
TEST_F(LoadPacingTest, RefusedWorkRunsOnceItHasWaitedFiveFramesOrATenthOfASecond)
{
    struct Case {
        const char* what;
        int32_t nameId;
        double frameSeconds;
        int32_t frame;
    };
    for (const Case& c : {Case{"short frames", 1, 1.0 / 60, 7}, Case{"long frames", 1, 0.05, 4},
                          Case{"frames of a tenth", 1, 0.1, 3}, Case{"nameless", 0, 1.0 / 60, 1}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FrameOfRun(c.nameId, c.frameSeconds), c.frame);
    }
}

// A bundle load that the smoother refuses still goes once it has waited longer than its block time, or lived longer
// than twice that.
TEST_F(LoadPacingTest, ARefusedLoadGoesOnceItHasWaitedItsBlockTimeOrLivedTwiceThat)
{
    ASSERT_TRUE(mayLoad);
    struct Case {
        ABMApi::LoadPeriods periods;
        bool goes;
    };
    const Shared<DatasetValue> data = DatasetValue::FromPool();
    for (const Case& c :
         {Case{{0, 0, 10}, false}, Case{{10, 20, 10}, false}, Case{{11, 0, 10}, true}, Case{{0, 21, 10}, true}}) {
        SCOPED_TRACE(testing::Message() << c.periods.waitPeriod << " " << c.periods.livePeriod);
        EXPECT_EQ(mayLoad(LoadingPriority::Normal, c.periods, "Assets/x.prefab", 1, *data), std::optional(c.goes));
    }
    data->Dispose();
}

// At a steady frame rate a step of the library has five milliseconds of the frame, and once the frames have slowed to a
// third of their rate, two; an urgent step goes whatever it has cost.
TEST_F(LoadPacingTest, TheSlowerTheFramesTheLessOfEachALoadsStepHas)
{
    ASSERT_TRUE(mayStep);
    GamePlayerLoop::Setup();
    for (int32_t frame = 0; frame < 300; ++frame) {
        runtime->RunFrame(1.0 / 60);
    }
    ASSERT_EQ(GamePlayerLoop::shortTerm_PerformanceFPS_Level(), 3);
    EXPECT_EQ(mayStep(LoadingPriority::Normal, 4), std::optional(true));
    EXPECT_EQ(mayStep(LoadingPriority::Normal, 5), std::optional(false));

    for (int32_t frame = 0; frame < 60; ++frame) {
        runtime->RunFrame(1.0 / 20);
    }
    ASSERT_EQ(GamePlayerLoop::shortTerm_PerformanceFPS_Level(), 1);
    EXPECT_EQ(mayStep(LoadingPriority::Normal, 1), std::optional(true));
    EXPECT_EQ(mayStep(LoadingPriority::Normal, 2), std::optional(false));
    EXPECT_EQ(mayStep(LoadingPriority::High, 500), std::optional(true));
}

} // namespace
} // namespace OrvenKit
