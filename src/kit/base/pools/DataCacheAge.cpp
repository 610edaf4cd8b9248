/*
 * Ages a cache entry: each use banks the time since the last one and may promote the entry, while
 * a sweep's test adds the idle time without storing it.
 */
#include "kit/base/pools/DataCacheAge.h"

#include "kit/base/runtime/time/Clock.h"

#include <utility>

namespace OrvenKit {

void DataCacheAge::ResetGeneration(int32_t firstGeneration)
{
    generation = firstGeneration;
    lastTouchedTime = Utils::GetSystemTicksMS();
    livedTime = 0;
}

void DataCacheAge::Touch(const IGcGenerationStrategy& rules)
{
    const int32_t now = Utils::GetSystemTicksMS();
    skipNextGC = true;
    livedTime += now - std::exchange(lastTouchedTime, now);
    // At most one step per use: with generations of 60000 ms, an age of 150000 lifts generation 1
    // only to 2.
    if (rules.Collectable(generation, livedTime) && generation < rules.GetMaxGenerationCount()) {
        ++generation;
    }
}

bool DataCacheAge::Collectable(DataCacheSweepLevel level, const IGcGenerationStrategy& rules)
{
    // Taken before any return, so a pinned entry loses its mark too.
    const bool wasUsed = std::exchange(skipNextGC, false);
    if (level <= DataCacheSweepLevel::ForceCollect && immortalCount > 0 && !discarded) {
        return false;
    }
    if (level == DataCacheSweepLevel::Default && wasUsed) {
        return false;
    }
    if (level >= DataCacheSweepLevel::ForceCollect) {
        return true;
    }
    return rules.Collectable(generation, livedTime + (Utils::GetSystemTicksMS() - lastTouchedTime));
}

} // namespace OrvenKit
