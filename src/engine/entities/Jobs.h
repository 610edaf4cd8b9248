#pragma once

#include "engine/core/Processor.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <thread>

/// Spreads work over the worker threads. Every call returns when its work is done, so there is nothing to wait for
/// afterwards and a job may use the caller's locals. An exception in a job reaches the caller.
namespace Engine::Jobs {

/// What the worker threads are called, so that they can be told from others.
inline constexpr const char* kWorkerThreadName = "Jobs";

/// The threads that share a job, the calling one included. One for each core unless it was set.
int32_t workerCount();

/// Below 1 goes back to one for each core. Not to be called from a job.
void SetWorkerCount(int32_t count);

/// Starts the worker threads, which would otherwise start at the first job that needs them, and lets each take what a
/// worker takes at its first job, as does the calling thread for a job of all of them: so that a burst of work that
/// begins later, such as a battle's, finds them ready. Returns once every worker that there is a core for has come, or
/// a tenth of a second has gone by without, and every thread that came has gone back to wait. Not to be called from a
/// job.
void StartWorkers();

/// The number of slices worth cutting `count` items into, so that each has at least `minimumSlice` of them.
int32_t SliceCount(size_t count, size_t minimumSlice);

/// Grows from slice to slice and from job to job. What is recorded with it, and stably sorted by it, comes out in the
/// order in which a single thread would have recorded it.
uint64_t CurrentOrder();

/// Runs `burst` on the calling thread while that many workers wait without sleeping, so that each of its jobs starts at
/// once. For a millisecond or so of many short jobs: the waiting costs as much power as work.
void KeepWorkersReady(int32_t workers, const std::function<void()>& burst);

/// A wait for another thread that keeps the core while the wait is short, and then gives it up now and then, in case
/// the thread waited for has none. Not within the first stretch, since what a worker waits for is mostly a few
/// microseconds away, and a thread that gives up its core on a busy machine may not have it back for milliseconds.
class Backoff {
public:
    static constexpr auto kSpinBeforeYielding = std::chrono::microseconds(200);

    void Pause()
    {
        if (++m_spins % kSpinsBetweenLooks == 0) {
            const auto now = std::chrono::steady_clock::now();
            if (m_yieldFrom == std::chrono::steady_clock::time_point{}) {
                m_yieldFrom = now + kSpinBeforeYielding;
            } else if (now >= m_yieldFrom) {
                std::this_thread::yield();
            }
        }
        Engine::PauseInSpin();
    }

private:
    static constexpr uint32_t kSpinsBetweenLooks = 64;

    uint32_t m_spins = 0;
    std::chrono::steady_clock::time_point m_yieldFrom{};
};

/// Returns once `condition()` holds, waiting as `Backoff` does.
template <class Condition>
void SpinUntil(const Condition& condition)
{
    for (Backoff backoff; !condition();) {
        backoff.Pause();
    }
}

namespace Detail {
void RunOnWorkers(int32_t slices, const std::function<void(int32_t)>& job);
}

/// Calls `job(slice)` for each slice, side by side. A single slice runs in place and touches no thread.
template <class Job>
void Run(int32_t slices, const Job& job)
{
    if (slices == 1) {
        job(0);
    } else if (slices > 1) {
        Detail::RunOnWorkers(slices, std::cref(job));
    }
}

/// Cuts [0, count) into at most `slices` even ranges and calls `job(first, end)` for each, side by side.
template <class Job>
void ForRanges(size_t count, int32_t slices, const Job& job)
{
    const size_t ranges = std::min(count, static_cast<size_t>(std::max(slices, 1)));
    Run(static_cast<int32_t>(ranges), [&](int32_t slice) {
        const auto index = static_cast<size_t>(slice);
        job(count * index / ranges, count * (index + 1) / ranges);
    });
}

} // namespace Engine::Jobs
