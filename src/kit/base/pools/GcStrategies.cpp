/*
 * Paces cache sweeps and decides by age when an entry is ripe, both on the millisecond system
 * clock. The sweeping strategy remembers its last sweep, so each sweep must mark its start or the
 * check stays true. The generation strategy keeps no state, so one instance can be shared.
 */
#include "kit/base/pools/GcStrategies.h"

#include "kit/base/runtime/time/Clock.h"

#include <algorithm>
#include <cstdlib>

namespace OrvenKit {
namespace {

constexpr int32_t kMaxGenerations = 32;
constexpr int32_t kGenerationLifeMS = 60000;

} // namespace

// Counts from construction, so the first sweep waits out an interval too.
GcSweepingStrategy::GcSweepingStrategy(int32_t intervalMS) : m_lastTouchTimeMS(Now())
{
    SetIntervalTime(intervalMS);
}

void GcSweepingStrategy::SetIntervalTime(int32_t intervalMS)
{
    m_intervalMS = intervalMS < 1 ? DEFAULT_INTERVAL : intervalMS;
}

bool GcSweepingStrategy::Sweepable()
{
    return std::abs(int64_t{Now() - m_lastTouchTimeMS}) > m_intervalMS;
}

void GcSweepingStrategy::MarkSweepStep()
{
    m_lastTouchTimeMS = Now();
}

int32_t GcSweepingStrategy::Now()
{
    return Utils::GetSystemTicksMS();
}

Shared<GcGenerationStrategy> GcGenerationStrategy::sharedInstance()
{
    static const Shared<GcGenerationStrategy> instance = MakeShared<GcGenerationStrategy>();
    return instance;
}

int32_t GcGenerationStrategy::GetMaxGenerationCount() const
{
    return kMaxGenerations;
}

bool GcGenerationStrategy::Collectable(int32_t gen, int32_t lived) const
{
    // The bound is strict: generation 2 is ripe from 120001 ms, not at 120000.
    return gen * kGenerationLifeMS < lived;
}

float GcGenerationStrategy::CollectableWeight(int32_t gen, int32_t lived) const
{
    // Generation 0 would make the divisor below zero.
    if (gen < 1) {
        return 0;
    }
    const float perMillisecond = 1.0F / static_cast<float>(gen * kGenerationLifeMS);
    return std::clamp(perMillisecond * static_cast<float>(lived), 0.0F, 1.0F);
}

int32_t GcGenerationStrategy::GetGenerationLifeTime() const
{
    return kGenerationLifeMS;
}

int32_t GcGenerationStrategy::Now()
{
    return Utils::GetSystemTicksMS();
}

} // namespace OrvenKit
