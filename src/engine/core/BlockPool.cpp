/*
 * Serves small blocks of memory from slabs, and turns to the heap when a class cannot serve.
 * MakeRoom carves a slab into one free list for each size class, and Take pops from those lists on
 * the taking thread. Give pushes a block back: straight onto the free list on that thread, or onto
 * an atomic list that Take later collects whole. A block carries no record of its class, so Give
 * must get the size that Take got.
 */
#include "engine/core/BlockPool.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <functional>
#include <new>

namespace Engine {
namespace {

/// Where a slab's blocks begin, past its record, at the alignment that `new` gives.
constexpr size_t kSlabHeader = 32;

} // namespace

BlockPool::~BlockPool()
{
    for (Slab* slab = m_slabs.load(std::memory_order_acquire); slab;) {
        // The record lies inside the memory that is about to be freed, so the link is read first.
        Slab* next = slab->next;
        ::operator delete(slab);
        slab = next;
    }
}

size_t BlockPool::ClassOf(size_t size)
{
    // The first class that is large enough: 32 gives 0, 33 gives 1 (blocks of 64), and 2049 gives
    // 7, which is kClasses.
    return static_cast<size_t>(std::ranges::lower_bound(kSizes, size) - kSizes.begin());
}

void BlockPool::MakeRoom(const Counts& room)
{
    std::thread::id none;
    const std::thread::id self = std::this_thread::get_id();
    // The first caller claims the pool. A failed exchange writes the holder's id into `none`, so a
    // later call from that same thread passes.
    if (!m_taker.compare_exchange_strong(none, self) && none != self) {
        Log::Error("A pool of blocks makes room only on the thread that takes from it");
        return;
    }
    Counts missing{};
    size_t bytes = 0;
    for (size_t i = 0; i < kClasses; ++i) {
        // The min keeps the unsigned subtraction from wrapping: room 10 with 4 kept makes 6 more,
        // and with 12 kept makes none.
        missing[i] = room[i] - std::min(room[i], m_classes[i].kept.load(std::memory_order_relaxed));
        bytes += missing[i] * kSizes[i];
    }
    if (bytes > 0) {
        // Each block size is a multiple of 32, so blocks stay aligned for `new` as long as the
        // header does.
        static_assert(sizeof(Slab) <= kSlabHeader && kSlabHeader % __STDCPP_DEFAULT_NEW_ALIGNMENT__ == 0);
        auto* memory = static_cast<std::byte*>(::operator new(kSlabHeader + bytes));
        auto* slab = new (memory)
            Slab{m_slabs.load(std::memory_order_relaxed), memory + kSlabHeader, memory + kSlabHeader + bytes};
        std::byte* next = slab->begin;
        for (size_t i = 0; i < kClasses; ++i) {
            Class& blocks = m_classes[i];
            for (uint32_t n = 0; n < missing[i]; ++n, next += kSizes[i]) {
                // The link is written into the free block itself, so a free block needs no memory
                // beside it.
                blocks.free = new (next) FreeBlock{blocks.free};
            }
            blocks.kept.fetch_add(missing[i], std::memory_order_relaxed);
        }
        // Published filled, for the threads that give back.
        m_slabs.store(slab, std::memory_order_release);
    }
    for (Class& blocks : m_classes) {
        // Starts from what is out now, not from zero, since those blocks still occupy their class.
        blocks.mostTaken.store(blocks.taken.load(std::memory_order_relaxed), std::memory_order_relaxed);
    }
    m_tooLarge.store(0, std::memory_order_relaxed);
    m_ranDry.store(0, std::memory_order_relaxed);
    m_offThread.store(0, std::memory_order_relaxed);
}

void* BlockPool::Take(size_t size)
{
    const size_t index = ClassOf(size);
    if (index == kClasses) {
        m_tooLarge.fetch_add(1, std::memory_order_relaxed);
        return ::operator new(size);
    }
    if (!IsTakingThread()) {
        // Until MakeRoom has named a taking thread, going to the heap is expected and is not
        // counted.
        if (m_taker.load(std::memory_order_relaxed) != std::thread::id()) {
            m_offThread.fetch_add(1, std::memory_order_relaxed);
        }
        return ::operator new(size);
    }
    Class& blocks = m_classes[index];
    if (!blocks.free) {
        // Taking the whole list in one exchange means that blocks are never popped singly while
        // other threads push. The acquire pairs with the release in Give, which makes the links
        // readable here.
        blocks.free = blocks.givenElsewhere.exchange(nullptr, std::memory_order_acquire);
    }
    FreeBlock* block = blocks.free;
    if (!block) {
        // A class that was never given room has not run dry, so it is not counted.
        if (blocks.kept.load(std::memory_order_relaxed) > 0) {
            m_ranDry.fetch_add(1, std::memory_order_relaxed);
        }
        return ::operator new(size);
    }
    blocks.free = block->next;
    const uint32_t taken = blocks.taken.fetch_add(1, std::memory_order_relaxed) + 1;
    if (taken > blocks.mostTaken.load(std::memory_order_relaxed)) {
        blocks.mostTaken.store(taken, std::memory_order_relaxed);
    }
    return block;
}

void BlockPool::Give(void* block, size_t size) noexcept
{
    // The address decides, not the size: a block of a pooled size may have come from the heap.
    if (!Holds(block)) {
        ::operator delete(block, size);
        return;
    }
    Class& blocks = m_classes[ClassOf(size)];
    blocks.taken.fetch_sub(1, std::memory_order_relaxed);
    if (IsTakingThread()) {
        blocks.free = new (block) FreeBlock{blocks.free};
        return;
    }
    auto* given = new (block) FreeBlock{blocks.givenElsewhere.load(std::memory_order_relaxed)};
    // A failed exchange writes the current head into the new block's link, so the next try needs
    // no other work.
    while (!blocks.givenElsewhere.compare_exchange_weak(given->next, given, std::memory_order_release,
                                                        std::memory_order_relaxed)) {
    }
}

bool BlockPool::Holds(const void* block) const
{
    const auto* address = static_cast<const std::byte*>(block);
    for (const Slab* slab = m_slabs.load(std::memory_order_acquire); slab; slab = slab->next) {
        // std::less orders pointers into unrelated allocations, which the built-in operator does
        // not promise. The end is exclusive.
        if (!std::less<>()(address, slab->begin) && std::less<>()(address, slab->end)) {
            return true;
        }
    }
    return false;
}

BlockPool::Stats BlockPool::stats() const
{
    // The counters are read one by one, so they need not agree with each other while other threads
    // give blocks back.
    Stats stats;
    for (size_t i = 0; i < kClasses; ++i) {
        stats.kept[i] = m_classes[i].kept.load(std::memory_order_relaxed);
        stats.taken[i] = m_classes[i].taken.load(std::memory_order_relaxed);
        stats.mostTaken[i] = m_classes[i].mostTaken.load(std::memory_order_relaxed);
    }
    stats.tooLarge = m_tooLarge.load(std::memory_order_relaxed);
    stats.ranDry = m_ranDry.load(std::memory_order_relaxed);
    stats.offThread = m_offThread.load(std::memory_order_relaxed);
    return stats;
}

namespace {

/// Made without the heap at its first use, and never ended: the last destructors at exit still give back routines'
/// frames and lists.
union NeverEnded {
    NeverEnded() : pool() {}
    // A union does not destroy its members by itself, so the empty body leaves the pool alive.
    ~NeverEnded() {}

    BlockPool pool;
};

} // namespace

BlockPool& RoutineBlocks()
{
    static NeverEnded blocks;
    return blocks.pool;
}

BlockPool& ListenerBlocks()
{
    static NeverEnded blocks;
    return blocks.pool;
}

} // namespace Engine
