#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

/// Heap allocations made through `new` so far, by all threads, and the blocks of pages that lists reserved from the
/// system (`Engine::RoomPages`). The heap's are always 0 under a sanitizer, which owns the heap.
uint64_t AllocationCount();

/// Reports the allocations per iteration as the counter "allocations". Make it just before the timed loop.
class AllocationCounter {
public:
    explicit AllocationCounter(benchmark::State& state) : m_state(state), m_start(AllocationCount()) {}

    ~AllocationCounter()
    {
        const auto count = static_cast<double>(AllocationCount() - m_start);
        m_state.counters["allocations"] = benchmark::Counter(count, benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& m_state;
    uint64_t m_start;
};

/// The call stacks of allocations, kept while recording is on, to tell what allocates in a stretch of a benchmark.
/// Asked for with the environment variable BRIGHTMOOR_ALLOCATION_STACKS: its value, a number, is how many of the
/// commonest stacks are printed (1 to 200), and a "q" after it keeps only those of quiet stretches, as a benchmark
/// defines them. The stacks are kept in a fixed table, so recording itself allocates
/// nothing; past its room, allocations are counted but their stacks are lost.
namespace AllocationStacks {

/// How many stacks to print, from the environment; 0 when none were asked for.
int Wanted();

/// Whether only the quiet stretches' stacks are wanted.
bool QuietOnly();

/// Starts or stops keeping stacks.
void Record(bool on);

/// The number of stacks kept so far, to return to with `Forget`.
size_t Mark();

/// Forgets the stacks kept since `mark`, e.g. those of a frame that is not to be looked at.
void Forget(size_t mark);

/// Prints the `most` commonest of the kept stacks to stderr, each with how often it was seen, and forgets them all.
/// `per` divides the counts, e.g. by the frames looked at.
void Print(const char* title, int most, double per);

} // namespace AllocationStacks
