#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace Engine {

/// Blocks of a few sizes, made ahead and handed out again and again, for what is made and let go often at a moment when
/// the heap would cost: routines' frames, their handles' records and their lists, in the frames of a fight.
///
/// One thread takes from it, the one that made its room. Any thread may give back: a block that another thread gives
/// back waits in a list of its own until the taking thread next runs dry. A size above the largest, a class with no
/// block free, or a take on another thread goes to the heap, and is counted; a take never fails because of the pool.
class BlockPool {
public:
    static constexpr std::array<size_t, 7> kSizes{32, 64, 128, 256, 512, 1024, 2048};
    static constexpr size_t kClasses = kSizes.size();
    using Counts = std::array<uint32_t, kClasses>;

    struct Stats {
        /// Blocks made in each class, free or taken.
        Counts kept{};
        Counts taken{};
        /// The most taken at once since the last MakeRoom.
        Counts mostTaken{};
        /// What went to the heap since the last MakeRoom: sizes above the largest, classes that ran dry and takes on a
        /// thread other than the pool's.
        uint64_t tooLarge = 0;
        uint64_t ranDry = 0;
        uint64_t offThread = 0;
    };

    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    /// Every block must have been given back.
    ~BlockPool();

    /// The class of a size, or kClasses for one above the largest.
    static size_t ClassOf(size_t size);

    /// Makes blocks until each class holds at least `room` of them, free or taken. The calling thread becomes the one
    /// that takes; a call from another is refused with an error. Starts the counts of what went to the heap anew.
    void MakeRoom(const Counts& room);

    void* Take(size_t size);
    /// `size` is the one it was taken with. A block that the heap gave goes back to the heap.
    void Give(void* block, size_t size) noexcept;

    bool Holds(const void* block) const;
    Stats stats() const;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    /// The memory of one call of MakeRoom. Published once filled and kept until the pool ends, so that any thread can
    /// tell the pool's blocks from the heap's.
    struct Slab {
        Slab* next;
        std::byte* begin;
        std::byte* end;
    };
    struct Class {
        FreeBlock* free = nullptr;
        std::atomic<FreeBlock*> givenElsewhere{nullptr};
        std::atomic<uint32_t> kept{0};
        std::atomic<uint32_t> taken{0};
        std::atomic<uint32_t> mostTaken{0};
    };

    bool IsTakingThread() const { return m_taker.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

    std::array<Class, kClasses> m_classes;
    std::atomic<Slab*> m_slabs{nullptr};
    std::atomic<std::thread::id> m_taker{};
    std::atomic<uint64_t> m_tooLarge{0};
    std::atomic<uint64_t> m_ranDry{0};
    std::atomic<uint64_t> m_offThread{0};
};

/// The blocks of routines (Routine.h). The battle makes their room as it begins.
BlockPool& RoutineBlocks();

/// The blocks of events' listeners (Event.h). The battle makes their room as it begins.
BlockPool& ListenerBlocks();

} // namespace Engine
