#pragma once

#include <cstdint>

namespace OrvenKit {

/// Diagnostic byte counts kept by the block allocators.
struct MemoryHelper {
    /// Of all blocks ever made.
    static inline int64_t TotalAllocated = 0;
    /// Of the blocks that were reused, less those that the periodic trim dropped.
    static inline int64_t TotalSaved = 0;
};

} // namespace OrvenKit
