// The tests count every allocation made through `new`, so that a test can tell what a stretch of play takes
// from the heap, and every block of pages that a list reserves from the system. The other forms of new are defined in
// terms of these two.

#include "engine/platform/RoomAllocator.h"
#include "support/allocations/Allocations.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<uint64_t> g_allocations{0};
thread_local uint64_t t_allocations = 0;

} // namespace

#if !__has_feature(address_sanitizer) && !__has_feature(thread_sanitizer)
#define BRIGHTMOOR_COUNTS_ALLOCATIONS 1

void* operator new(size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_allocations;
    void* memory = std::malloc(size ? size : 1);
    return memory ? memory : throw std::bad_alloc();
}

void* operator new(size_t size, std::align_val_t alignment)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_allocations;
    const auto step = static_cast<size_t>(alignment);
    void* memory = std::aligned_alloc(step, (size / step + 1) * step);
    return memory ? memory : throw std::bad_alloc();
}
#endif

namespace Testing {

bool CountsAllocations()
{
#ifdef BRIGHTMOOR_COUNTS_ALLOCATIONS
    return true;
#else
    return false;
#endif
}

void SkipWhereTheHeapIsNotCounted()
{
    if (!CountsAllocations()) {
        GTEST_SKIP() << "the sanitizer owns the heap";
    }
}

uint64_t AllocationCount()
{
    return g_allocations.load(std::memory_order_relaxed) + Engine::RoomPages::reservations();
}

uint64_t ThreadAllocationCount()
{
    return t_allocations;
}

} // namespace Testing
