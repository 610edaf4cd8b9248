#pragma once

#include "kit/base/pools/DataCacheAge.h"

namespace OrvenKit {

class PrefabPool;

/// How template pools and their free instances age: through four generations of 30 seconds each.
class PoolGenerations final : public IGcGenerationStrategy {
public:
    int32_t GetMaxGenerationCount() const override;
    bool Collectable(int32_t gen, int32_t lived) const override;
    float CollectableWeight(int32_t gen, int32_t lived) const override;
};

/// Paces the sweeps of a pool's free instances by its interval and its water levels. Each asking is one sweep cycle.
class WaterLevelSweeper final : public GcSweepingStrategy {
public:
    static constexpr int32_t DefaultInterval = 4000;

    explicit WaterLevelSweeper(const PrefabPool& pool) : GcSweepingStrategy(DefaultInterval), m_pool(pool) {}

    void Restart();
    bool Sweepable() override;

private:
    static constexpr int32_t kNotArmed = -1;

    bool IsDraining();

    /// It owns the sweeper.
    const PrefabPool& m_pool;
    int32_t m_countdown = kNotArmed;
};

} // namespace OrvenKit
