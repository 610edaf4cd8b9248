#include "engine/core/MemoryFigures.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

using namespace Engine;

namespace {

/// The system's own word for the most that the process has held, in bytes.
int64_t PeakAsTheSystemSays()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            return std::stoll(line.substr(line.find_first_not_of(" \t", 6))) * 1024;
        }
    }
    return 0;
}

} // namespace

TEST(MemoryFigures, CountALargeBlockAsUsedAndThePeakInBytesThoughTheProcessHoldsLessNow)
{
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    GTEST_SKIP() << "the sanitizer owns the heap, so the allocator's figures read nothing";
#endif
    constexpr size_t kBlock = size_t{32} << 20;
    {
        // Written through, so that the process held it all, and then given back to the system.
        const auto spike = std::make_unique_for_overwrite<uint8_t[]>(2 * kBlock);
        std::memset(spike.get(), 1, 2 * kBlock);
        asm volatile("" : : "r"(spike.get()) : "memory");
    }
    const MemoryFigures before = MemoryFigures::Measure();
    const auto block = std::make_unique_for_overwrite<uint8_t[]>(kBlock);
    // Kept, as the spike was, from the optimizer, which may otherwise drop an allocation that nothing reads.
    asm volatile("" : : "r"(block.get()) : "memory");
    const int64_t peakBefore = PeakAsTheSystemSays();
    const MemoryFigures with = MemoryFigures::Measure();
    const int64_t peakAfter = PeakAsTheSystemSays();

    EXPECT_GE(with.usedHeapSize - before.usedHeapSize, static_cast<int64_t>(kBlock)) << "a block from its own pages";
    EXPECT_EQ(with.totalAllocatedMemory, with.usedHeapSize);
    EXPECT_GE(with.maxUsedMemory, peakBefore);
    EXPECT_LE(with.maxUsedMemory, peakAfter);
    // What the allocator holds is what is in use and what is free.
    EXPECT_EQ(with.totalReservedMemory, with.usedHeapSize + with.totalUnusedReservedMemory);
    EXPECT_GT(with.totalUnusedReservedMemory, 0);
}
