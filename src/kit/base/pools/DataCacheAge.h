#pragma once

#include "kit/base/pools/GcStrategies.h"

#include <cstdint>

namespace OrvenKit {

/// Which entries a sweep offers to the cache's owner for collection.
enum class DataCacheSweepLevel : int32_t {
    /// When the sweeper says it is time: ripe entries that were not used since their last test.
    Default = 0,
    /// Now: ripe entries.
    ForceSweep = 1,
    /// Now: every entry that is not pinned.
    ForceCollect = 2,
    /// Now: every entry.
    All = 3,
};

/// The owner's answer to an entry offered for collection. The flags combine with `|`.
enum class DataCacheCollectableFlag : int32_t {
    /// No opinion, which means `Yes`.
    None = 0,
    No = 1,
    Yes = 2,
    /// If the entry stays, count it as used.
    Touching = 4,
    /// End the sweep after this entry.
    BreakCollect = 8,
};

constexpr DataCacheCollectableFlag operator|(DataCacheCollectableFlag a, DataCacheCollectableFlag b)
{
    return static_cast<DataCacheCollectableFlag>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

constexpr bool HasFlag(DataCacheCollectableFlag answer, DataCacheCollectableFlag flag)
{
    return (answer | flag) == answer;
}

/// How a cache entry has been used. Times are milliseconds on the framework's clock.
struct DataCacheAge {
    int32_t lastTouchedTime = 0;
    /// The age at `lastTouchedTime`.
    int32_t livedTime = 0;
    int32_t generation = 0;
    /// The entry is pinned while this is above 0, unless it is discarded.
    int32_t immortalCount = 0;
    bool discarded = false;
    /// Used since the last collectable test.
    bool skipNextGC = false;

    /// Starts the age at 0. Pins and marks stay.
    void ResetGeneration(int32_t firstGeneration = 1);
    /// Counts a use, which lifts a ripe entry into the next generation.
    void Touch(const IGcGenerationStrategy& rules);
    /// Whether a sweep at `level` offers the entry. Consumes the mark of use.
    bool Collectable(DataCacheSweepLevel level, const IGcGenerationStrategy& rules);
    /// Takes the protection of its pins away.
    void Discard() { discarded = true; }
};

} // namespace OrvenKit
