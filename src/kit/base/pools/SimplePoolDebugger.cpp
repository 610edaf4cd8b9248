/*
 * Reports on object pools by asking them at the moment of the query, so no figure is stored here.
 * Register appends a sampler to one process-wide list; GetSamples calls the samplers in it, and
 * the two totals and the text dump are worked out from its result.
 */
#include "kit/base/pools/SimplePoolDebugger.h"

#include "engine/core/types/Register.h"
#include "kit/base/pools/Immortal.h"

#include <fmt/format.h>

namespace OrvenKit {
namespace {

using Samplers = List<std::function<PoolSample()>>;

int32_t LiveCount(const PoolSample& sample)
{
    // A pool that made 12 objects and destroyed 5 counts 7.
    return sample.TotalCreate - sample.TotalDestory;
}

} // namespace

ENGINE_REGISTER(SimplePoolDebugger) {}

void SimplePoolDebugger::Register(std::function<Sample()> sampler)
{
    Immortal<Samplers>().Add(std::move(sampler));
}

List<PoolSample> SimplePoolDebugger::GetSamples()
{
    List<Sample> samples;
    // A copy, because a sampler may register another.
    for (const auto& sampler : Samplers(Immortal<Samplers>())) {
        samples.Add(sampler());
    }
    return samples;
}

int64_t SimplePoolDebugger::GetTotalCount()
{
    // Wider than the 32-bit counts of the single pools, so that their sum has room.
    int64_t total = 0;
    for (const Sample& sample : GetSamples()) {
        total += LiveCount(sample);
    }
    return total;
}

int64_t SimplePoolDebugger::GetTotalSpareCount()
{
    int64_t total = 0;
    for (const Sample& sample : GetSamples()) {
        total += sample.SpareCurrent;
    }
    return total;
}

std::string SimplePoolDebugger::GetPoolsInfo()
{
    std::string text = "Dump SimplePool begin:\n";
    for (const Sample& sample : GetSamples()) {
        text += fmt::format("{} count = {}\n", sample.PoolName, LiveCount(sample));
    }
    return text + "Dump SimplePool end.\n";
}

} // namespace OrvenKit
