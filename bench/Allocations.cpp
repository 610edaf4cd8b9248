#include "Allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<uint64_t> g_allocations{0};

} // namespace

uint64_t AllocationCount()
{
    return g_allocations.load(std::memory_order_relaxed);
}

#if !__has_feature(address_sanitizer) && !__has_feature(thread_sanitizer)

// The other forms of new and delete are defined by the standard library in terms of these and of free().
void* operator new(size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    void* memory = std::malloc(size ? size : 1);
    return memory ? memory : throw std::bad_alloc();
}

void* operator new(size_t size, std::align_val_t alignment)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto step = static_cast<size_t>(alignment);
    void* memory = std::aligned_alloc(step, (size / step + 1) * step);
    return memory ? memory : throw std::bad_alloc();
}

#endif
