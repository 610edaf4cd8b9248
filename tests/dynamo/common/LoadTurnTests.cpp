/*
 * Checks when a load request gets its turn in a frame whose time is spent, and what the host hears
 * of it. The fixture's listener plays the host: it records the periods that a question reports and
 * returns answer, which leaves the decision to the request while it is empty.
 */
#include "dynamo/LibraryTest.h"

#include "dynamo/common/BaseLoadReq.h"
#include "engine/core/Clock.h"
#include "kit/base/data/DatasetValue.h"
#include "kit/base/runtime/host/BackgroundLoadingPriority.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/services/FrameTimeStat.h"

#include <optional>
#include <vector>

namespace Dynamo {

/// Requests that ask for their turn in a frame whose time is spent, on the driven clock.
class LoadTurns : public LibraryTest {
protected:
    static constexpr int32_t kBlockMS = 30;

    LoadTurns()
    {
        StartWithTexts(1);
        settings().SetMaxAsyncLoadingBlockTime(static_cast<int32_t>(LoadingPriority::Normal), kBlockMS);
        const auto listen = [this](LoadingPriority, ABMApi::LoadPeriods periods, std::string_view, int32_t,
                                   DatasetValue& data) {
            heard.push_back(periods);
            hadData.push_back(data.HasValue());
            // Marks the data, so that a later question in the same step finds a value and the
            // first of a new step does not.
            data.Set(int32_t{1});
            return answer;
        };
        ABMApi::SetupFrameAsyncLoadSmootherHooks(nullptr, listen, [this](DatasetValue&) { ++finished; });
    }

    /// Runs long enough for the frame rate to be measured, and then spends the last frame's time.
    void SpendTheFrame()
    {
        FrameTimeStat::GetBudgetRemainMS();
        RunSeconds(2);
        Clock::Advance(0.02);
        ASSERT_EQ(FrameTimeStat::GetBudgetRemainMS(), 0);
    }

    static bool Ask(BaseLoadReq& request) { return request.ItsTimeToAsyncLoad("a", BaseLoadReq::LoadType::LoadAsset); }

    std::vector<ABMApi::LoadPeriods> heard;
    std::vector<bool> hadData;
    std::optional<bool> answer;
    int finished = 0;
};

TEST_F(LoadTurns, ASpentFrameHoldsARequestBackUntilItHasWaitedItsBlockTimeOrLivedTwiceThat)
{
    SpendTheFrame();
    BaseLoadReq early({0, LoadingPriority::Normal}, {});
    // A step moves the clock, then asks. The early request is first asked at 20 ms of life, with a
    // wait of 0; a wait of 30 still holds it, as the block time must be exceeded, and 31 frees it.
    // The late one is held at 59 ms of life and freed at 60, after a wait of just 1.
    struct Step {
        bool early;
        int advanceMS;
        bool itsTime;
        int32_t wait;
        int32_t live;
    };
    std::optional<BaseLoadReq> late;
    // The wait starts at the first question; a request first asked late has lived long already.
    for (const Step& s : {Step{true, 20, false, 0, 20}, Step{true, kBlockMS, false, kBlockMS, 50},
                          Step{true, 1, true, kBlockMS + 1, 51}, Step{false, 2 * kBlockMS - 1, false, 0, 59},
                          Step{false, 1, true, 1, 2 * kBlockMS}}) {
        // Life counts from construction: built beside the early request, this one would be 51 ms
        // old before its first step.
        if (!s.early && !late) {
            late.emplace(EnginePriority{0, LoadingPriority::Normal}, "");
        }
        Clock::Advance(s.advanceMS / 1000.0);
        BaseLoadReq& request = s.early ? early : *late;
        EXPECT_EQ(Ask(request), s.itsTime) << s.wait << ", " << s.live;
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.back().waitPeriod, s.wait);
        EXPECT_EQ(heard.back().livePeriod, s.live);
        EXPECT_EQ(heard.back().blockTime, kBlockMS);
    }
}

TEST_F(LoadTurns, OutsidePlayASpentFrameHoldsNothingBack)
{
    options.application.profile.isPlaying = false;
    Restart();
    shelf.Start();
    settings().SetMaxAsyncLoadingBlockTime(static_cast<int32_t>(LoadingPriority::Normal), kBlockMS);
    SpendTheFrame();
    BaseLoadReq request({0, LoadingPriority::Normal}, {});
    EXPECT_TRUE(Ask(request));
}

TEST_F(LoadTurns, EachStepHasFreshDataAndItsEndIsToldOnce)
{
    BaseLoadReq request({0, LoadingPriority::Normal}, {});
    answer = true;
    request.OnLoadRequestStepFinished();
    EXPECT_EQ(finished, 0) << "no step was asked for";
    // Two questions and two ends make up one step. The second question sees the data marked by the
    // first, and the second end is not passed on, so finished equals the number of steps.
    for (int step = 1; step <= 2; ++step) {
        EXPECT_TRUE(Ask(request));
        EXPECT_TRUE(Ask(request));
        request.OnLoadRequestStepFinished();
        request.OnLoadRequestStepFinished();
        EXPECT_EQ(finished, step);
    }
    EXPECT_THAT(hadData, ElementsAre(false, true, false, true));
}

} // namespace Dynamo
