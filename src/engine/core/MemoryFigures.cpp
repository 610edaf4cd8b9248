/*
 * Fills one set of memory figures from the C library's allocator statistics and the kernel's
 * status text for this process.
 */
#include "engine/core/MemoryFigures.h"

#include <fstream>
#include <malloc.h>
#include <string>

namespace Engine {

namespace {

/// A "VmHWM:   1234 kB" line of the process's status, in bytes.
int64_t StatusFigure(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    // Compares the first word of each line and skips the rest. An unreadable file or an unknown
    // name ends the loop and gives 0.
    while (status >> key) {
        if (key == name) {
            int64_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

} // namespace

MemoryFigures MemoryFigures::Measure()
{
    const struct mallinfo2 info = mallinfo2();
    MemoryFigures figures;
    // Large blocks mapped directly count only in hblkhd, so it is added to both the used and the
    // reserved sums.
    figures.usedHeapSize = static_cast<int64_t>(info.uordblks + info.hblkhd);
    figures.maxUsedMemory = StatusFigure("VmHWM:");
    figures.totalAllocatedMemory = figures.usedHeapSize;
    figures.totalReservedMemory = static_cast<int64_t>(info.arena + info.hblkhd);
    figures.totalUnusedReservedMemory = static_cast<int64_t>(info.fordblks);
    return figures;
}

} // namespace Engine
