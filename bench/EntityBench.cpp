#include "engine/core/math/Vector.h"
#include "engine/entities/EntityQuery.h"

#include <benchmark/benchmark.h>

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

} // namespace
