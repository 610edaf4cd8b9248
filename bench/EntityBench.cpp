#include "engine/core/math/Vector.h"
#include "engine/entities/EntityQuery.h"
#include "engine/entities/Jobs.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace Engine;

constexpr size_t kEntityCount = 100'000;
constexpr float kTimeStep = 0.02f;

struct Place {
    Vector2 value;
};

struct Pace {
    Vector2 value{1, 2};
};

/// Should cost at most 1.5 times `EntityWalkPlainArrays`.
void EntityWalk(benchmark::State& state)
{
    EntityStore store;
    for (size_t i = 0; i < kEntityCount; ++i) {
        store.Create(Place(), Pace());
    }
    for (auto _ : state) {
        store.Query().ForEach([](Place& place, const Pace& pace) { place.value += pace.value * kTimeStep; });
        benchmark::ClobberMemory();
    }
}
BENCHMARK(EntityWalk)->Unit(benchmark::kMicrosecond);

void EntityWalkPlainArrays(benchmark::State& state)
{
    std::vector<Place> places(kEntityCount);
    std::vector<Pace> paces(kEntityCount);
    for (auto _ : state) {
        for (size_t i = 0; i < kEntityCount; ++i) {
            places[i].value += paces[i].value * kTimeStep;
        }
        benchmark::DoNotOptimize(places.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(EntityWalkPlainArrays)->Unit(benchmark::kMicrosecond);

/// A job on a team of eight threads kept ready, of so many slices with so many µs of work each: 20 µs when every thread
/// has a core and the slices share out evenly.
void TeamJob(benchmark::State& state)
{
    const auto slices = static_cast<int32_t>(state.range(0));
    const auto work = std::chrono::microseconds(state.range(1));
    const auto spin = [&] {
        const auto end = std::chrono::steady_clock::now() + work;
        while (std::chrono::steady_clock::now() < end) {
        }
    };
    Jobs::SetWorkerCount(8);
    Jobs::KeepWorkersReady(8, [&] {
        for (auto _ : state) {
            Jobs::Run(slices, [&](int32_t) { spin(); });
        }
    });
    Jobs::SetWorkerCount(0);
}
BENCHMARK(TeamJob)->Args({8, 20})->Args({32, 5})->Iterations(2000)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
