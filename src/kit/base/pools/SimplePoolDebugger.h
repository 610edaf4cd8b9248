#pragma once

#include "engine/scene/Behaviour.h"
#include "kit/base/Kit.h"
#include "kit/base/collections/List.h"
#include "kit/base/pools/PoolSample.h"

#include <cstdint>
#include <functional>
#include <string>

namespace OrvenKit {

/// Sums up the statistics of the pools that someone asked it to watch. Each query samples them afresh.
class SimplePoolDebugger final : public Behaviour {
    ENGINE_TYPE(SimplePoolDebugger, Behaviour);

public:
    using Sample = PoolSample;

    static void Register(std::function<Sample()> sampler);

    /// In the order of registration.
    static List<Sample> GetSamples();
    /// The objects made and not yet trimmed.
    static int64_t GetTotalCount();
    static int64_t GetTotalSpareCount();
    /// A line for each pool.
    static std::string GetPoolsInfo();
};

} // namespace OrvenKit
