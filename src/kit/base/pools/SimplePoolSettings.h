#pragma once

#include <cstdint>

namespace OrvenKit {

class ConfigFile;

/// How a pool gives back its surplus.
struct SimplePoolSettings {
    /// The countdown between two trims, in the unit of the pool's ticks.
    float sweepInterval = 60.0F;
    /// The share of the free objects that one trim releases.
    float trimPercent = 0.1F;
    /// A pool is trimmed only while it has more free objects than this.
    int32_t minPoolSize = 10;

    /// What an object pool copies when it is first used; later changes do not reach it.
    static SimplePoolSettings Default;

    /// Reads the section "Root.SimplePool", where a missing key counts as 0. Null changes nothing.
    void ReadFromConfig(ConfigFile* config);

    /// How many of `freeCount` objects one trim releases, when no fewer than `lowWaterMark` were free since the last.
    int32_t TrimCount(int32_t freeCount, int32_t lowWaterMark) const;
};

} // namespace OrvenKit
