#include "engine/entities/Jobs.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Engine::Tests {
namespace {

/// The threads of this process that go by the workers' name.
int32_t NamedWorkers()
{
    int32_t count = 0;
    for (const auto& thread : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(thread.path() / "comm"), name);
        count += name == Jobs::kWorkerThreadName;
    }
    return count;
}

class JobsTest : public testing::Test {
protected:
    void SetUp() override { Jobs::SetWorkerCount(4); }
    void TearDown() override { Jobs::SetWorkerCount(0); }
};

TEST_F(JobsTest, EverySliceRunsOnceInItsOrderWhateverTheTeamAndTheJob)
{
    Jobs::KeepWorkersReady(4, [] {
        for (const int32_t slices : {1, 2, 3, 4, 7, 16, 61}) {
            std::vector<std::atomic<int32_t>> runs(slices);
            std::vector<uint64_t> orders(slices);
            Jobs::Run(slices, [&](int32_t slice) {
                runs[slice].fetch_add(1);
                orders[slice] = Jobs::CurrentOrder();
            });
            for (int32_t slice = 0; slice < slices; ++slice) {
                EXPECT_EQ(runs[slice].load(), 1) << slice << " of " << slices;
                EXPECT_TRUE(slice == 0 || orders[slice] == orders[slice - 1] + 1) << slice << " of " << slices;
            }
        }
    });
}

// A slice that throws ends its job's run with its error once every other slice has run, and the workers' next run
// starts clean.
TEST_F(JobsTest, AThrowingSliceEndsItsRunWithItsErrorAndTheNextRunIsClean)
{
    Jobs::KeepWorkersReady(4, [] {
        for (int32_t round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            std::vector<std::atomic<int32_t>> runs(8);
            std::string error;
            try {
                Jobs::Run(8, [&runs](int32_t slice) {
                    runs[slice].fetch_add(1);
                    if (slice == 3) {
                        throw std::runtime_error("slice 3 failed");
                    }
                });
            } catch (const std::runtime_error& thrown) {
                error = thrown.what();
            }
            EXPECT_EQ(error, "slice 3 failed");
            for (int32_t slice = 0; slice < 8; ++slice) {
                EXPECT_EQ(runs[slice].load(), 1) << slice;
            }
            EXPECT_NO_THROW(Jobs::Run(8, [](int32_t) {}));
        }
    });
}

TEST_F(JobsTest, AHeldUpSliceHoldsUpNoneOfTheOthers)
{
    // Slice 1 waits for the slices that its seat would have run after it, which other seats must take over.
    constexpr int32_t kSlices = 16;
    constexpr std::array kLaterOfItsSeat{5, 9, 13};
    std::array<std::atomic<bool>, kSlices> ended{};
    bool othersEnded = false;
    Jobs::KeepWorkersReady(4, [&] {
        Jobs::Run(kSlices, [&](int32_t slice) {
            if (slice == 1) {
                const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                const auto allEnded = [&] {
                    return std::ranges::all_of(kLaterOfItsSeat, [&](int32_t later) { return ended[later].load(); });
                };
                while (!allEnded() && std::chrono::steady_clock::now() < giveUp) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                othersEnded = allEnded();
            }
            ended[slice] = true;
        });
    });
    EXPECT_TRUE(othersEnded);
    EXPECT_TRUE(std::ranges::all_of(ended, [](const std::atomic<bool>& flag) { return flag.load(); }));
}

// A worker that the system started only after the workers' start had returned would take what a thread takes at its
// start in the middle of the burst of work that they were started for.
TEST_F(JobsTest, StartingTheWorkersReturnsOnceEachHasCome)
{
    cpu_set_t cores;
    ASSERT_EQ(sched_getaffinity(0, sizeof cores, &cores), 0);
    Jobs::StartWorkers();
    EXPECT_GE(NamedWorkers(), std::min(Jobs::workerCount(), CPU_COUNT(&cores)) - 1);
}

} // namespace
} // namespace Engine::Tests
