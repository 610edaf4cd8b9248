/*
 * Gives the byte pool's existing allocators a sweeper that returns idle memory at a fixed
 * interval.
 */
#include "game/tools/MemoryPoolSettings.h"

#include "game/Game.h"
#include "kit/base/pools/BlockPool.h"
#include "kit/base/runtime/time/Clock.h"

namespace TansyGame::MemoryPoolSettings {

namespace {

constexpr int32_t kLargestBlock = 32768;
constexpr int32_t kLargestSmallBlock = 256;
constexpr int32_t kTrimIntervalMS = 120'000;
constexpr int32_t kClearIntervalMS = 60'000;

using Allocator = BlockAllocator<uint8_t>;

void SweepEvery(Allocator& allocator, int32_t intervalMS, void (Allocator::*sweep)())
{
    // Each sweeper has its own `lastSweep` and holds the allocator by reference, so the allocator
    // must outlive it.
    allocator.SetSweeper([&allocator, intervalMS, sweep, lastSweep = 0](float) mutable {
        if (const int32_t now = Utils::GetSystemTicksMS(); now - lastSweep > intervalMS) {
            lastSweep = now;
            (allocator.*sweep)();
        }
    });
}

} // namespace

void Setup()
{
    // Sizes double from 1 to 32768: the nine up to 256 are trimmed, the seven above are cleared,
    // and a size without an allocator is skipped.
    for (int32_t size = 1; size <= kLargestBlock; size *= 2) {
        Allocator* allocator = BlockPool<uint8_t>::sharedInstance().TryGet(size);
        if (allocator && size <= kLargestSmallBlock) {
            SweepEvery(*allocator, kTrimIntervalMS, &Allocator::TrimExcess);
        } else if (allocator) {
            SweepEvery(*allocator, kClearIntervalMS, &Allocator::Clear);
        }
    }
}

} // namespace TansyGame::MemoryPoolSettings
