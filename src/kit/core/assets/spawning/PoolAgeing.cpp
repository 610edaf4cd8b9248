/*
 * Decides when a pool's free instances may go: by age, through generation thresholds, and by
 * number, through two water levels. The sweeper arms a countdown once the free count passes the
 * high level, lets sweeps through after it has run out, and disarms at the average level. A high
 * level of 0 bypasses the countdown and leaves only the interval.
 */
#include "kit/core/assets/spawning/PoolAgeing.h"

#include "kit/core/assets/spawning/PrefabPool.h"

#include <algorithm>

namespace OrvenKit {

namespace {

constexpr int32_t kGenerationCount = 4;
constexpr int32_t kGenerationMS = 30000;

} // namespace

int32_t PoolGenerations::GetMaxGenerationCount() const
{
    return kGenerationCount;
}

bool PoolGenerations::Collectable(int32_t gen, int32_t lived) const
{
    return lived > gen * kGenerationMS;
}

float PoolGenerations::CollectableWeight(int32_t gen, int32_t lived) const
{
    return gen < 1 ? 0 : std::clamp(static_cast<float>(lived) / static_cast<float>(gen * kGenerationMS), 0.0F, 1.0F);
}

void WaterLevelSweeper::Restart()
{
    m_countdown = kNotArmed;
    SetIntervalTime(DefaultInterval);
    MarkSweepStep();
}

bool WaterLevelSweeper::Sweepable()
{
    if (m_pool.freeCount() == 0) {
        m_countdown = kNotArmed;
        return false;
    }
    return (m_pool.settings().waterLevelHigh == 0 || IsDraining()) && GcSweepingStrategy::Sweepable();
}

bool WaterLevelSweeper::IsDraining()
{
    const PrefabPool::Settings& settings = m_pool.settings();
    if (m_countdown == kNotArmed && m_pool.freeCount() > settings.waterLevelHigh) {
        m_countdown = settings.waterLevelControllingDelaySweepCycles;
    }
    // With a delay of 2, the asking that arms and the next one are refused; the third may sweep.
    if (m_countdown > 0) {
        --m_countdown;
        return false;
    }
    if (m_pool.freeCount() <= settings.waterLevelAvg) {
        m_countdown = kNotArmed;
    }
    return m_countdown != kNotArmed;
}

} // namespace OrvenKit
