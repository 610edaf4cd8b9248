#pragma once

#include "engine/core/types/Type.h"

#include <cstdint>

namespace OrvenKit {

/// The memory ledger's figures by name, for the console and for tests that play the game.
struct AssetMemoryReport {
    ENGINE_STRUCT(AssetMemoryReport);

    /// Bytes, and 0 before the asset system is set up.
    static int64_t totalSize();
    static int32_t totalSizeInMB();
    static int32_t assetObjectCount();
    static int32_t assetRefCount();
    /// The budget's bounds in MB.
    static int32_t budgetLow();
    static int32_t budgetHigh();
    static int32_t level();
    static void FullGC();
};

} // namespace OrvenKit
