#include "engine/entities/Jobs.h"

#include <array>
#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <span>
#include <thread>
#include <utility>

#include <pthread.h>

#include <tbb/info.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

namespace Engine::Jobs {
namespace {

class Team;

std::atomic<uint64_t> s_order{1};

/// The teams' worth of tasks that `StartWorkers` has the calling thread keep.
constexpr int32_t kSpareTeams = 4;

/// How long `StartWorkers` waits for the system to start every worker thread.
constexpr auto kMostWaitForWorkers = std::chrono::milliseconds(100);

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

/// The calling thread, and workers that spin at their seats for as long as the team lives. Each seat has its own run of
/// every job's slices, the same from job to job, so that its cache still holds their data; a seat that has run out
/// takes the slices that another has not yet begun. So a worker that has no core for a while holds up no more than the
/// slice it is running, and a job ends even if no worker ever comes.
class Team {
public:
    explicit Team(int32_t size) : m_seats(SeatsFor(std::min(size, workerCount())))
    {
        MarkHandover();
        Arena()->execute([this] {
            for (size_t seat = 1; seat < m_seats.size(); ++seat) {
                m_workers.run([this] { Attend(); });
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
        const uint32_t generation = m_generation.load(std::memory_order_relaxed) + 1;
        Posting& posting = m_postings[generation % kPostings];
        posting.job.store(&job, std::memory_order_relaxed);
        posting.slices.store(slices, std::memory_order_relaxed);
        posting.seats.store(static_cast<int32_t>(std::min(m_seats.size(), static_cast<size_t>(slices))),
                            std::memory_order_relaxed);
        posting.firstOrder.store(s_order.fetch_add(static_cast<uint64_t>(slices) + 1) + 1, std::memory_order_relaxed);
        m_finished.store(0, std::memory_order_relaxed);
        for (Seat& seat : m_seats) {
            seat.next.store(uint64_t{generation} << 32, std::memory_order_release);
        }
        m_generation.store(generation, std::memory_order_release);

        Work(0, generation);
        SpinUntil([&] { return m_finished.load(std::memory_order_acquire) == slices; });

        if (m_failed.load(std::memory_order_relaxed)) {
            m_failed = false;
            std::rethrow_exception(std::exchange(m_firstError, nullptr));
        }
    }

    /// Until a worker has sat down in every seat that the system has a thread for, or the time is up: it starts no
    /// more threads than there are cores to run them, however many workers were asked for.
    void WaitForWorkers(std::chrono::steady_clock::duration most) const
    {
        const auto wanted =
            static_cast<ptrdiff_t>(std::min<size_t>(m_seats.size(), tbb::info::default_concurrency())) - 1;
        const auto giveUp = std::chrono::steady_clock::now() + most;
        SpinUntil([&] {
            const auto isTaken = [](const Seat& seat) { return seat.isTaken.load(std::memory_order_relaxed); };
            return std::count_if(m_seats.begin() + 1, m_seats.end(), isTaken) >= wanted ||
                   std::chrono::steady_clock::now() >= giveUp;
        });
    }

private:
    /// Which of its slices a seat hands out next: the job's generation above, the count of those handed out below.
    struct alignas(64) Seat {
        std::atomic<uint64_t> next{0};

        /// Whether a worker has sat down here in this team.
        std::atomic<bool> isTaken{false};
    };

    /// A team is made for every burst of jobs, and its seats go to whichever of the arena's threads come. Each thread
    /// has a seat of its own, by the order in which the threads first came, and takes it whenever it is free (else the
    /// next free one), so that from one burst to the next the same thread mostly runs the same slices and finds what
    /// they wrote in its cache. There are as many workers as seats, so each finds one.
    size_t TakeSeat()
    {
        static std::atomic<size_t> s_threadsSeated{0};
        thread_local const size_t preferred = s_threadsSeated.fetch_add(1, std::memory_order_relaxed);
        const size_t seats = m_seats.size() - 1;
        for (size_t look = 0;; ++look) {
            const size_t seat = (preferred + look) % seats + 1;
            if (!m_seats[seat].isTaken.exchange(true, std::memory_order_relaxed)) {
                return seat;
            }
        }
    }

    /// A job as it was posted. A slot is written again only once the job in it has ended, and a slice is read from it
    /// only by whoever took that slice, so nobody reads a slot while it is written. Its fields are atomic for the race
    /// of a thread that comes late: what it reads is of no use to it, and its claim fails.
    struct Posting {
        std::atomic<const std::function<void(int32_t)>*> job{nullptr};
        std::atomic<int32_t> slices{0};
        std::atomic<int32_t> seats{0};
        std::atomic<uint64_t> firstOrder{0};
    };
    static constexpr uint32_t kPostings = 4;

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
        const std::span<Seat> kept(seats.get(), static_cast<size_t>(count));
        for (Seat& seat : kept) {
            seat.next.store(0, std::memory_order_relaxed);
            seat.isTaken.store(false, std::memory_order_relaxed);
        }
        return kept;
    }

    void Attend()
    {
        MarkHandover();
        NameWorker();
        const size_t seat = TakeSeat();
        // Each job begins a new wait, so a worker keeps its core for as long as jobs keep coming.
        for (uint32_t done = 0; !m_dismissed.load(std::memory_order_relaxed);) {
            SpinUntil([&] {
                return m_generation.load(std::memory_order_acquire) != done ||
                       m_dismissed.load(std::memory_order_relaxed);
            });
            if (const uint32_t generation = m_generation.load(std::memory_order_acquire); generation != done) {
                Work(seat, generation);
                done = generation;
            }
        }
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

    /// The seat's own slices, then those that the others have not yet begun. What it ran is counted once at the end,
    /// so that the threads of a job of many slices do not take the count's cache line from each other at each.
    void Work(size_t seat, uint32_t generation)
    {
        int32_t ran = 0;
        while (TakeSlice(seat, generation)) {
            ++ran;
        }
        for (size_t other = 1; other < m_seats.size(); ++other) {
            while (TakeSlice((seat + other) % m_seats.size(), generation)) {
                ++ran;
            }
        }
        if (ran > 0) {
            m_finished.fetch_add(ran, std::memory_order_release);
        }
    }

    /// Runs the next slice of a seat's share, and tells whether there was one.
    bool TakeSlice(size_t seat, uint32_t generation)
    {
        std::atomic<uint64_t>& next = m_seats[seat].next;
        uint64_t claim = next.load(std::memory_order_acquire);
        int32_t slice = 0;
        const Posting& posting = m_postings[generation % kPostings];
        do {
            if (claim >> 32 != generation) {
                return false;
            }
            // A seat's own slices are a run of them, so that what it works on lies together.
            const auto taken = static_cast<int64_t>(claim & 0xFFFF'FFFFu);
            const int64_t slices = posting.slices.load(std::memory_order_relaxed);
            const int64_t seats = posting.seats.load(std::memory_order_relaxed);
            if (static_cast<int64_t>(seat) >= seats) {
                return false;
            }
            slice = static_cast<int32_t>(slices * static_cast<int64_t>(seat) / seats + taken);
            if (slice >= slices * static_cast<int64_t>(seat + 1) / seats) {
                return false;
            }
        } while (!next.compare_exchange_weak(claim, claim + 1, std::memory_order_acquire));

        try {
            s_sliceOrder = posting.firstOrder.load(std::memory_order_relaxed) + static_cast<uint64_t>(slice);
            (*posting.job.load(std::memory_order_relaxed))(slice);
        } catch (...) {
            if (!m_failed.exchange(true)) {
                m_firstError = std::current_exception();
            }
        }
        s_sliceOrder = 0;
        return true;
    }

    // In three cache lines: what spinning workers read, what finishing workers write, and the postings.
    std::span<Seat> m_seats;
    std::atomic<uint32_t> m_generation{0};
    std::atomic<bool> m_dismissed{false};

    alignas(64) std::atomic<int32_t> m_finished{0};
    std::atomic<bool> m_failed{false};
    std::exception_ptr m_firstError;

    alignas(64) std::array<Posting, kPostings> m_postings;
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

void StartWorkers()
{
    if (s_team || MustRunInPlace()) {
        return;
    }
    // A team of every worker seats each that comes, and waits for all of them as it goes. A thread that the system
    // starts late would find the team gone and take what a thread takes at its start in the middle of play, so the team
    // first waits for every seat to be taken.
    {
        const Team team(workerCount());
        team.WaitForWorkers(kMostWaitForWorkers);
    }
    // A team hands each of its workers a task that the calling thread makes, and a worker gives its task back only
    // after the team has seen it end: a team that follows at once may find none given back yet, and make more. So the
    // thread makes a few teams' worth at once, all held until the last is made, and keeps them.
    std::atomic<bool> allMade{false};
    tbb::task_group spares;
    MarkHandover();
    Arena()->execute([&] {
        for (int32_t task = 0; task < kSpareTeams * workerCount(); ++task) {
            spares.run([&] {
                MarkHandover();
                SpinUntil([&] { return allMade.load(std::memory_order_acquire); });
                MarkHandover();
            });
        }
        allMade.store(true, std::memory_order_release);
        spares.wait();
    });
    MarkHandover();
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
