#include "engine/entities/Jobs.h"

#include <atomic>
#include <memory>

#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

namespace Engine::Jobs {
namespace {

std::atomic<uint64_t> s_order{1};

/// The order of the slice that this thread is running; 0 outside a job.
thread_local uint64_t s_sliceOrder = 0;

/// The arena starts its threads at the first job, so a game that never has enough work never gets any.
std::unique_ptr<tbb::task_arena>& Arena()
{
    static auto arena = std::make_unique<tbb::task_arena>(tbb::info::default_concurrency());
    return arena;
}

class SliceScope {
public:
    explicit SliceScope(uint64_t order) { s_sliceOrder = order; }
    ~SliceScope() { s_sliceOrder = 0; }
};

} // namespace

int32_t workerCount()
{
    return Arena()->max_concurrency();
}

void SetWorkerCount(int32_t count)
{
    Arena() = std::make_unique<tbb::task_arena>(count < 1 ? tbb::info::default_concurrency() : count);
}

int32_t SliceCount(size_t count, size_t minimumSlice)
{
    const size_t slices = count / minimumSlice;
    return slices < 2 ? 1 : static_cast<int32_t>(std::min(slices, static_cast<size_t>(workerCount())));
}

uint64_t CurrentOrder()
{
    return s_sliceOrder != 0 ? s_sliceOrder : s_order.load(std::memory_order_relaxed);
}

void Detail::RunOnWorkers(int32_t slices, const std::function<void(int32_t)>& job)
{
    const bool insideJob = s_sliceOrder != 0;
    if (insideJob || workerCount() == 1) {
        for (int32_t slice = 0; slice < slices; ++slice) {
            job(slice);
        }
        return;
    }

    const uint64_t firstOrder = s_order.fetch_add(static_cast<uint64_t>(slices) + 1) + 1;
    const auto runSlice = [&](int32_t slice) {
        const SliceScope scope(firstOrder + static_cast<uint64_t>(slice));
        job(slice);
    };
    // The static partitioner hands a slice to the same thread each time, whose cache still holds its data.
    Arena()->execute([&] { tbb::parallel_for(0, slices, runSlice, tbb::static_partitioner()); });
}

} // namespace Engine::Jobs
