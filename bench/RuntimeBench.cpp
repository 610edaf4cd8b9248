/*
 * Times two small helpers of the kit, formatting text and running callbacks, with their set-up
 * kept out of the allocation count.
 */
#include "Allocations.h"
#include "kit/base/runtime/frame/UpdateCallbackGroup.h"
#include "kit/base/runtime/text/Format.h"

namespace {

using namespace OrvenKit;

void FormatIntoBuffer(benchmark::State& state)
{
    // Clearing a string keeps its capacity in practice, so the 128 characters reserved here serve
    // each iteration.
    std::string buffer(128, ' ');
    const AllocationCounter allocations(state);
    for (auto _ : state) {
        buffer.clear();
        benchmark::DoNotOptimize(
            StringUtils::AppendFormatFast(buffer, "{0} hits for {1} ({2:f2} s)", "Hero", 12345, 1.5f));
    }
}
BENCHMARK(FormatIntoBuffer);

void RunHundredUpdateCallbacks(benchmark::State& state)
{
    UpdateCallbackGroup group;
    int64_t calls = 0;
    // Each callback gets an order of its own, 0 to 99, and bumps a shared counter, so the time is
    // mostly the group's own.
    for (int32_t order = 0; order < 100; ++order) {
        group.Register([&calls] { ++calls; }, order);
    }
    const AllocationCounter allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(group.Update());
    }
}
BENCHMARK(RunHundredUpdateCallbacks);

} // namespace
