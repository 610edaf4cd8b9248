#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

/// Heap allocations made through `new` so far, by all threads. Always 0 under a sanitizer, which owns the heap.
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
