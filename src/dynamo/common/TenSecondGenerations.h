#pragma once

#include "dynamo/Dynamo.h"
#include "kit/base/pools/GcStrategies.h"

#include <algorithm>

namespace Dynamo {

/// The ages of the bundle table and of the asset cache: an entry of generation g lasts g times ten seconds.
class TenSecondGenerations final : public IGcGenerationStrategy {
public:
    explicit TenSecondGenerations(int32_t maxGen) : m_maxGen(maxGen) {}

    int32_t GetMaxGenerationCount() const override { return m_maxGen; }
    bool Collectable(int32_t gen, int32_t lived) const override { return gen * kGenDelta < lived; }

    float CollectableWeight(int32_t gen, int32_t lived) const override
    {
        return gen < 1 ? 0 : std::clamp(static_cast<float>(lived) / static_cast<float>(gen * kGenDelta), 0.0f, 1.0f);
    }

private:
    static constexpr int32_t kGenDelta = 10000;

    int32_t m_maxGen;
};

} // namespace Dynamo
