#include "engine/entities/Jobs.h"

#include <atomic>
#include <exception>
#include <memory>
#include <span>
#include <thread>
#include <utility>

#include <pthread.h>

#include <tbb/info.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Engine::Jobs {
namespace {

class Team;

std::atomic<uint64_t> s_order{1};

/// The order of the slice that this thread is running; 0 outside a job.
thread_local uint64_t s_sliceOrder = 0;

/// The team that this thread leads, if any.
thread_local Team* s_team = nullptr;

/// The arena starts its threads at the first job, so a game that never has enough work never gets any.
std::unique_ptr<tbb::task_arena>& Arena()
{
    static auto arena = std::make_unique<tbb::task_arena>(tbb::info::default_concurrency());
    return arena;
}

/// The arena orders a task's start and end by itself, but out of the thread sanitizer's sight. Both sides call this.
void MarkHandover()
{
    static std::atomic<uint32_t> handovers{0};
    handovers.fetch_add(1, std::memory_order_acq_rel);
}

/// Gives up the core now and then, in case the thread that it waits for has none.
void SpinUntil(const auto& condition)
{
    constexpr uint32_t kSpinsBeforeYield = 1024;
    for (uint32_t spins = 1; !condition(); ++spins) {
        if (spins % kSpinsBeforeYield == 0) {
            std::this_thread::yield();
        }
#ifdef __SSE2__
        _mm_pause();
#endif
    }
}

/// The calling thread, and workers that spin at their seats for as long as the team lives. A seat gets the same slices
/// of every job, whose data its cache still holds. The leader takes over a seat that is slow to start, so a job ends
/// even if no worker ever comes.
class Team {
public:
    explicit Team(int32_t size) : m_seats(SeatsFor(std::min(size, workerCount())))
    {
        MarkHandover();
        Arena()->execute([this] {
            for (size_t seat = 1; seat < m_seats.size(); ++seat) {
                m_workers.run([this, seat] { Attend(seat); });
            }
        });
        s_team = this;
    }

    ~Team()
    {
        s_team = nullptr;
        m_dismissed.store(true, std::memory_order_relaxed);
        Arena()->execute([this] { m_workers.wait(); });
        MarkHandover();
    }

    void Run(int32_t slices, const std::function<void(int32_t)>& job)
    {
        const size_t seats = std::min(m_seats.size(), static_cast<size_t>(slices));
        m_job = &job;
        m_slices = slices;
        m_firstOrder = s_order.fetch_add(static_cast<uint64_t>(slices) + 1) + 1;
        m_busySeats.store(seats, std::memory_order_relaxed);
        for (size_t seat = 0; seat < seats; ++seat) {
            m_seats[seat].hasWork.store(true, std::memory_order_release);
        }
        for (size_t seat = 0; seat < seats; ++seat) {
            TryWork(seat);
        }
        SpinUntil([this] { return m_busySeats.load(std::memory_order_acquire) == 0; });

        if (m_failed.load(std::memory_order_relaxed)) {
            m_failed = false;
            std::rethrow_exception(std::exchange(m_firstError, nullptr));
        }
    }

private:
    struct alignas(64) Seat {
        std::atomic<bool> hasWork{false};
    };

    /// A team is made for every burst of jobs, so its seats are kept for the next team that this thread leads. A team
    /// leaves every seat without work, and it has waited for all its workers before it goes.
    static std::span<Seat> SeatsFor(int32_t count)
    {
        thread_local std::unique_ptr<Seat[]> seats;
        thread_local int32_t capacity = 0;
        if (count > capacity) {
            seats = std::make_unique<Seat[]>(static_cast<size_t>(count));
            capacity = count;
        }
        return {seats.get(), static_cast<size_t>(count)};
    }

    void Attend(size_t seat)
    {
        MarkHandover();
        NameWorker();
        SpinUntil([&] {
            TryWork(seat);
            return m_dismissed.load(std::memory_order_relaxed);
        });
        MarkHandover();
    }

    /// The arena's own threads go by one name, so that they can be told from others; the leader keeps its own.
    static void NameWorker()
    {
        thread_local bool isNamed = false;
        if (!isNamed && tbb::this_task_arena::current_thread_index() > 0) {
            pthread_setname_np(pthread_self(), kWorkerThreadName);
            isNamed = true;
        }
    }

    void TryWork(size_t seat)
    {
        std::atomic<bool>& hasWork = m_seats[seat].hasWork;
        if (!hasWork.load(std::memory_order_relaxed) || !hasWork.exchange(false, std::memory_order_acquire)) {
            return;
        }
        try {
            for (size_t slice = seat; slice < static_cast<size_t>(m_slices); slice += m_seats.size()) {
                s_sliceOrder = m_firstOrder + slice;
                (*m_job)(static_cast<int32_t>(slice));
            }
        } catch (...) {
            if (!m_failed.exchange(true)) {
                m_firstError = std::current_exception();
            }
        }
        s_sliceOrder = 0;
        m_busySeats.fetch_sub(1, std::memory_order_release);
    }

    // In three cache lines: what spinning workers read, what a job is, and what finishing workers write.
    std::span<Seat> m_seats;
    std::atomic<bool> m_dismissed{false};

    alignas(64) const std::function<void(int32_t)>* m_job = nullptr;
    int32_t m_slices = 0;
    uint64_t m_firstOrder = 0;

    alignas(64) std::atomic<size_t> m_busySeats{0};
    std::atomic<bool> m_failed{false};
    std::exception_ptr m_firstError;
    tbb::task_group m_workers;
};

bool MustRunInPlace()
{
    return s_sliceOrder != 0 || workerCount() == 1;
}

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

void KeepWorkersReady(int32_t workers, const std::function<void()>& burst)
{
    if (workers < 2 || s_team || MustRunInPlace()) {
        burst();
        return;
    }
    Team team(workers);
    burst();
}

void Detail::RunOnWorkers(int32_t slices, const std::function<void(int32_t)>& job)
{
    if (MustRunInPlace()) {
        for (int32_t slice = 0; slice < slices; ++slice) {
            job(slice);
        }
    } else if (s_team) {
        s_team->Run(slices, job);
    } else {
        Team(slices).Run(slices, job);
    }
}

} // namespace Engine::Jobs
