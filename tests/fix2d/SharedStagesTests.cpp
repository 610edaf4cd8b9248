#include "engine/entities/Jobs.h"
#include "fix2d/simulation/SharedStages.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace Rook::Fix2D::Tests {
namespace {

/// Stages of every kind that the solver has: none, one, fewer than the workers, and many shares; slow shares among
/// them, so that the others wait, and take over shares that a slow worker has not reached.
constexpr std::array kShares{5, 0, 1, 1, 32, 3, 64, 1, 8};

struct Record {
    std::array<std::vector<std::atomic<int32_t>>, kShares.size()> runs;
    std::array<std::atomic<int32_t>, kShares.size()> ended{};
    std::atomic<int32_t> early = 0;

    Record()
    {
        for (size_t stage = 0; stage < kShares.size(); ++stage) {
            runs[stage] = std::vector<std::atomic<int32_t>>(static_cast<size_t>(kShares[stage]));
        }
    }

    void Run(SharedStages& stages, int32_t workers)
    {
        stages.Run(
            workers, static_cast<int32_t>(kShares.size()), [](int32_t stage) { return kShares[stage]; },
            [&](int32_t stage, int32_t share) {
                for (int32_t before = 0; before < stage; ++before) {
                    early += ended[before].load() != kShares[before];
                }
                if (share == 0 && stage % 2 == 0) {
                    std::this_thread::sleep_for(std::chrono::microseconds(300));
                }
                ++runs[stage][share];
                ++ended[stage];
            });
    }

    void ExpectEachShareOnce(const std::string& what) const
    {
        EXPECT_EQ(early.load(), 0) << what;
        for (size_t stage = 0; stage < kShares.size(); ++stage) {
            for (size_t share = 0; share < runs[stage].size(); ++share) {
                EXPECT_EQ(runs[stage][share].load(), 1) << what << ", stage " << stage << ", share " << share;
            }
        }
    }
};

/// Each share once, none before the stage before it has ended, whatever the workers and wherever the run is made; and
/// the same stages again, as the solver runs them at every step, with no count left over from the run before.
TEST(SharedStages, RunsEachShareOnceAfterEveryShareOfTheStageBefore)
{
    SharedStages stages;
    for (const int32_t workers : {1, 3, 8, 2, 8}) {
        Engine::Jobs::SetWorkerCount(workers);
        Record alone;
        alone.Run(stages, workers);
        alone.ExpectEachShareOnce(std::to_string(workers) + " workers");

        // With a team kept ready, as the physics step runs.
        Record kept;
        Engine::Jobs::KeepWorkersReady(workers, [&] { kept.Run(stages, workers); });
        kept.ExpectEachShareOnce(std::to_string(workers) + " workers kept ready");

        // From within a job, where the slices run one after another: the first has to do all of it alone, and must
        // not wait for the others.
        Record nested;
        Engine::Jobs::Run(2, [&](int32_t slice) {
            if (slice == 1) {
                nested.Run(stages, workers);
            }
        });
        nested.ExpectEachShareOnce(std::to_string(workers) + " workers within a job");
    }
    Engine::Jobs::SetWorkerCount(0);
}

/// A run needs a count for each worker at each stage, and a stage's count for each stage: whether the room is made
/// ahead or by the run itself, growing in workers, in stages or in both, it is there.
TEST(SharedStages, EveryRunFindsACountForEachWorkerAtEachStage)
{
    struct Case {
        int32_t workers;
        int32_t stages;
        bool ahead;
    };
    SharedStages stages;
    for (const Case& k : {Case{1, 9, false}, Case{3, 9, true}, Case{3, 10, false}, Case{8, 10, false},
                          Case{2, 3, false}, Case{9, 9, true}, Case{9, 12, false}}) {
        SCOPED_TRACE(testing::Message() << k.workers << " workers, " << k.stages << " stages");
        std::atomic<int32_t> ran = 0;
        if (k.ahead) {
            stages.Reserve(k.workers, k.stages);
        } else {
            stages.Run(k.workers, k.stages, [](int32_t) { return 1; }, [&](int32_t, int32_t) { ++ran; });
            EXPECT_EQ(ran.load(), k.stages);
        }
        EXPECT_GE(stages.claimRoom(), static_cast<size_t>(k.workers * k.stages));
        EXPECT_GE(stages.stageRoom(), static_cast<size_t>(k.stages));
    }
}

} // namespace
} // namespace Rook::Fix2D::Tests
