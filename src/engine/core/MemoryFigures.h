#pragma once

#include <cstdint>

namespace Engine {

/// What the process's memory looks like now, in bytes, for reports. A figure that the system cannot tell is 0.
struct MemoryFigures {
    /// Allocated and in use.
    int64_t usedHeapSize = 0;
    /// The most that the process has held in physical memory.
    int64_t maxUsedMemory = 0;
    /// Held for short-lived allocations.
    int64_t tempAllocatorSize = 0;
    int64_t totalAllocatedMemory = 0;
    /// Taken from the system by the allocator.
    int64_t totalReservedMemory = 0;
    /// Taken from the system and not in use.
    int64_t totalUnusedReservedMemory = 0;

    static MemoryFigures Measure();
};

} // namespace Engine
