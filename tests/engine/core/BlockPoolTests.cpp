/*
 * Drives a pool of memory blocks, sorted into size classes, through plain use, growth and use from
 * a second thread. Each test sets the room per class with MakeRoom, takes blocks and gives them
 * back with a size of the same class, then judges the result by Holds, which tells the pool's own
 * memory from the heap's, and by the counters in stats(). Each block goes back before its pool
 * leaves scope.
 */
#include "engine/core/BlockPool.h"
#include "support/engine/LogCapture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <thread>
#include <vector>

using namespace Engine;

namespace {

// The empty braces zero the other classes, so a test gets room in one class alone.
BlockPool::Counts RoomOf(size_t index, uint32_t count)
{
    BlockPool::Counts room{};
    room[index] = count;
    return room;
}

TEST(BlockPool, ASizeTakesTheSmallestClassThatHoldsIt)
{
    // Both sides of a class edge are tried: 32 still belongs to class 0, and 33 is the first size
    // of class 1. For 2049, which no class holds, the answer is kClasses instead of an index.
    const struct {
        size_t size;
        size_t index;
    } cases[] = {{1, 0}, {32, 0}, {33, 1}, {200, 3}, {1024, 5}, {2048, 6}, {2049, BlockPool::kClasses}};
    for (const auto& c : cases) {
        EXPECT_EQ(BlockPool::ClassOf(c.size), c.index) << c.size;
    }
}

TEST(BlockPool, BlocksGivenBackAreTakenAgainAndAPoolRunDryOrASizeTooLargeGoesToTheHeap)
{
    BlockPool pool;
    pool.MakeRoom(RoomOf(2, 3));
    std::vector<void*> taken;
    // Class 2 has three blocks, so the fourth take finds it dry and is served from the heap.
    for (int i = 0; i < 4; ++i) {
        taken.push_back(pool.Take(100));
        std::memset(taken.back(), i, 100);
    }
    void* large = pool.Take(3000);
    EXPECT_TRUE(pool.Holds(taken[0]) && pool.Holds(taken[1]) && pool.Holds(taken[2]));
    EXPECT_FALSE(pool.Holds(taken[3]) || pool.Holds(large));
    BlockPool::Stats stats = pool.stats();
    EXPECT_EQ(stats.taken[2], 3u);
    EXPECT_EQ(stats.ranDry, 1u);
    EXPECT_EQ(stats.tooLarge, 1u);

    for (void* block : taken) {
        pool.Give(block, 100);
    }
    pool.Give(large, 3000);
    // 120 bytes fall into the same class as 100, so a returned block serves them. Which of the
    // three comes first is left open.
    void* again = pool.Take(120);
    EXPECT_TRUE(again == taken[0] || again == taken[1] || again == taken[2]);
    pool.Give(again, 120);
    stats = pool.stats();
    EXPECT_EQ(stats.taken[2], 0u);
    EXPECT_EQ(stats.mostTaken[2], 3u);
    EXPECT_EQ(stats.kept[2], 3u);
}

TEST(BlockPool, MoreRoomTopsEachClassUpToItAndKeepsWhatIsTaken)
{
    BlockPool pool;
    pool.MakeRoom(RoomOf(0, 2));
    void* first = pool.Take(16);
    BlockPool::Counts room = RoomOf(0, 5);
    room[6] = 1;
    // The counts are totals to reach, not blocks to add: class 0 goes from 2 to 5, and asking for
    // 1 afterwards takes nothing away.
    pool.MakeRoom(room);
    pool.MakeRoom(RoomOf(0, 1));
    const BlockPool::Stats stats = pool.stats();
    EXPECT_EQ(stats.kept[0], 5u);
    EXPECT_EQ(stats.kept[6], 1u);
    EXPECT_EQ(stats.mostTaken[0], 1u);
    std::vector<void*> blocks{first};
    // With the block taken before the growth, these four use up all five, so ranDry stays 0 only
    // if none was lost.
    for (int i = 0; i < 4; ++i) {
        blocks.push_back(pool.Take(32));
    }
    void* big = pool.Take(2000);
    EXPECT_TRUE(pool.Holds(big));
    EXPECT_EQ(pool.stats().ranDry, 0u);
    for (void* block : blocks) {
        EXPECT_TRUE(pool.Holds(block));
        pool.Give(block, 32);
    }
    pool.Give(big, 2000);
}

TEST(BlockPool, HoldsEveryByteOfItsBlocksAndNoneJustBeforeOrPastThem)
{
    BlockPool pool;
    BlockPool::Counts room{};
    room.back() = 1;
    pool.MakeRoom(room);
    auto* block = static_cast<std::byte*>(pool.Take(BlockPool::kSizes.back()));
    EXPECT_TRUE(pool.Holds(block));
    EXPECT_TRUE(pool.Holds(block + BlockPool::kSizes.back() - 1));
    EXPECT_FALSE(pool.Holds(block + BlockPool::kSizes.back())) << "the one block is all of its memory";
    EXPECT_FALSE(pool.Holds(block - 1));
    pool.Give(block, BlockPool::kSizes.back());
}

TEST(BlockPool, OnlyItsThreadTakesFromItButAnyThreadGivesBack)
{
    BlockPool pool;
    pool.MakeRoom(RoomOf(1, 2));
    void* mine = pool.Take(64);
    void* other = nullptr;
    bool holdsOthers = true;
    // The immediate join orders the thread's writes to other and holdsOthers before the reads
    // below.
    std::thread([&] {
        other = pool.Take(64);
        holdsOthers = pool.Holds(other);
        pool.Give(other, 64);
        pool.Give(mine, 64);
    }).join();
    EXPECT_FALSE(holdsOthers);
    EXPECT_EQ(pool.stats().offThread, 1u);
    EXPECT_EQ(pool.stats().taken[1], 0u);

    // The block given back on the other thread is taken again here, after the one that was never taken.
    void* first = pool.Take(64);
    void* second = pool.Take(64);
    EXPECT_EQ(second, mine);
    EXPECT_TRUE(pool.Holds(first));
    EXPECT_EQ(pool.stats().ranDry, 0u);
    pool.Give(first, 64);
    pool.Give(second, 64);

    Testing::LogCapture log;
    // Refused with a log line, so the class keeps its 2 blocks.
    std::thread([&] { pool.MakeRoom(RoomOf(1, 10)); }).join();
    EXPECT_EQ(log.Take("only on the thread"), 1);
    EXPECT_EQ(pool.stats().kept[1], 2u);
}

} // namespace
