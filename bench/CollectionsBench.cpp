/*
 * Compares the kit's collections, events, closures and pooled buffers with standard counterparts
 * where there is one. The map benchmarks share `RandomKeys` and `MapOf`, so both map types get the
 * same keys in the same order, and they report time only. The others also count allocations, and
 * make the counter after their setup so that subscribing or first borrowing is left out.
 */
#include "Allocations.h"
#include "engine/core/Event.h"
#include "kit/base/collections/Closure.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/pools/BlockPool.h"
#include "kit/base/pools/GlobalBuffer.h"

#include <benchmark/benchmark.h>

#include <random>
#include <unordered_map>

namespace OrvenKit {
namespace {

using KitMap = Dictionary<int32_t, int32_t>;
using StandardMap = std::unordered_map<int32_t, int32_t>;

// The fixed seed gives the same keys on every run, so that results can be compared between runs
// and map types.
std::vector<int32_t> RandomKeys(int64_t count)
{
    std::mt19937 random(1);
    std::vector<int32_t> keys(static_cast<size_t>(count));
    std::ranges::generate(keys, [&random] { return static_cast<int32_t>(random()); });
    return keys;
}

template <class Map>
Map MapOf(const std::vector<int32_t>& keys)
{
    // No room is reserved, so the map's growth is part of what `MapInsert` times.
    Map map;
    for (const int32_t key : keys) {
        if constexpr (std::is_same_v<Map, KitMap>) {
            map.Set(key, key);
        } else {
            map[key] = key;
        }
    }
    return map;
}

template <class Map>
void MapInsert(benchmark::State& state)
{
    const std::vector<int32_t> keys = RandomKeys(state.range());
    for (auto _ : state) {
        // The map lives for one iteration, so its destruction is timed along with the inserts.
        Map map = MapOf<Map>(keys);
        benchmark::DoNotOptimize(map);
    }
}

template <class Map>
void MapFind(benchmark::State& state)
{
    std::vector<int32_t> keys = RandomKeys(state.range());
    Map map = MapOf<Map>(keys);
    // Looks the keys up in another order than they were inserted in; otherwise the walk could
    // follow the order of the map's memory and flatter it. The seed differs from that of the keys
    // but is fixed too.
    std::ranges::shuffle(keys, std::mt19937(2));
    for (auto _ : state) {
        int32_t sum = 0;
        for (const int32_t key : keys) {
            if constexpr (std::is_same_v<Map, KitMap>) {
                sum += map.At(key);
            } else {
                sum += map.at(key);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

template <class Map>
void MapWalk(benchmark::State& state)
{
    const Map map = MapOf<Map>(RandomKeys(state.range()));
    for (auto _ : state) {
        int32_t sum = 0;
        for (const auto& [key, value] : map) {
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(MapInsert<KitMap>)->Arg(1000)->Arg(100000);
BENCHMARK(MapInsert<StandardMap>)->Arg(1000)->Arg(100000);
BENCHMARK(MapFind<KitMap>)->Arg(1000)->Arg(100000);
BENCHMARK(MapFind<StandardMap>)->Arg(1000)->Arg(100000);
BENCHMARK(MapWalk<KitMap>)->Arg(1000)->Arg(100000);
BENCHMARK(MapWalk<StandardMap>)->Arg(1000)->Arg(100000);

struct Counter : EventTarget {
    void Add(int32_t amount) { total += amount; }
    int32_t total = 0;
};

void RaiseEvent(benchmark::State& state)
{
    // Declared before the event, so the targets outlive the event that calls them.
    std::array<Counter, 4> counters;
    Event<int32_t> event;
    for (Counter& counter : counters) {
        event.Add(&counter, &Counter::Add);
    }
    const AllocationCounter allocations(state);
    for (auto _ : state) {
        // One raise reaches four counters, the same work as one pass over the four callees in
        // `RaiseStandardFunctions`.
        event.Raise(1);
    }
}
BENCHMARK(RaiseEvent);

void RaiseStandardFunctions(benchmark::State& state)
{
    std::array<Counter, 4> counters;
    std::vector<std::function<void(int32_t)>> callees;
    for (Counter& counter : counters) {
        callees.emplace_back([&counter](int32_t amount) { counter.Add(amount); });
    }
    const AllocationCounter allocations(state);
    for (auto _ : state) {
        // Over a copy, which is what it takes to let a callee unsubscribe.
        for (const auto& callee : std::vector(callees)) {
            callee(1);
        }
    }
}
BENCHMARK(RaiseStandardFunctions);

void BindAndCallClosure(benchmark::State& state)
{
    const auto sum = [](int64_t a, int64_t b, int64_t c, int64_t d) { return a + b + c + d; };
    const AllocationCounter allocations(state);
    for (auto _ : state) {
        FuncClosure<int64_t> closure(sum, 1L, 2L, 3L, 4L);
        // Hides the bound arguments from the optimizer, which could otherwise fold the call into
        // its constant result, 1 + 2 + 3 + 4 = 10.
        benchmark::DoNotOptimize(closure);
        benchmark::DoNotOptimize(closure.Invoke());
    }
}
BENCHMARK(BindAndCallClosure);

template <class Borrow>
void FillScratchList(benchmark::State& state, Borrow borrow)
{
    // The list is borrowed and given up within each call. Nothing is reserved here, so a fresh
    // `std::vector` has to grow several times on its way to 100 elements, while a reused buffer
    // may keep its room.
    const auto fill = [&borrow] {
        auto list = borrow();
        for (int32_t i = 0; i < 100; ++i) {
            list.push_back(i);
        }
        benchmark::DoNotOptimize(list.data());
    };
    // An untimed fill, so that a buffer's first growth is not counted.
    fill();
    const AllocationCounter allocations(state);
    for (auto _ : state) {
        fill();
    }
}
BENCHMARK_CAPTURE(FillScratchList, GlobalBuffer, &GlobalBuffer<int32_t>::Get);
BENCHMARK_CAPTURE(FillScratchList, StandardVector, [] { return std::vector<int32_t>(); });

void BorrowBlock(benchmark::State& state)
{
    BlockPool<uint8_t>& pool = BlockPool<uint8_t>::sharedInstance();
    std::vector<uint8_t> block = pool.Allocate(1000);
    const AllocationCounter allocations(state);
    for (auto _ : state) {
        // Gives the block back before asking for the same size again, so at most one block is out
        // at a time and the pool can serve the request from what it was just given.
        pool.Free(block);
        block = pool.Allocate(1000);
    }
}
BENCHMARK(BorrowBlock);

} // namespace
} // namespace OrvenKit
