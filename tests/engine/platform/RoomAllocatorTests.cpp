#include "engine/platform/ReservedRoom.h"
#include "engine/platform/RoomAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace Engine {
namespace {

const auto kPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
/// Where the system backs a block with huge pages, a written page brings in this many at once.
constexpr size_t kHugePage = size_t{2} << 20;

/// The pages of a block that are in memory.
size_t ResidentPages(const void* block, size_t bytes)
{
    std::vector<unsigned char> resident((bytes + kPage - 1) / kPage);
    if (mincore(const_cast<void*>(block), bytes, resident.data()) != 0) {
        ADD_FAILURE() << "not a mapped block";
        return 0;
    }
    return static_cast<size_t>(std::ranges::count_if(resident, [](unsigned char page) { return (page & 1) != 0; }));
}

TEST(RoomAllocator, AListReservedForTheMostTakesMemoryOnlyForWhatItHolds)
{
    using List = std::vector<uint64_t, RoomAllocator<uint64_t>>;
    constexpr size_t kMost = size_t{4} << 20; // 32 MB of room
    const uint64_t before = RoomPages::reservations();
    List list;
    list.reserve(kMost);
    EXPECT_EQ(RoomPages::reservations() - before, 1u);
    const uint64_t* const start = list.data();
    constexpr size_t kBytes = kMost * sizeof(uint64_t);
    EXPECT_EQ(ResidentPages(start, kBytes), 0u) << "room alone takes no memory";

    constexpr size_t kHeld = size_t{1} << 15; // a quarter of a megabyte
    for (uint64_t i = 0; i < kHeld; ++i) {
        list.push_back(i * 3);
    }
    EXPECT_EQ(list.data(), start) << "it grows in its room";
    EXPECT_EQ(RoomPages::reservations() - before, 1u);
    const size_t written = kHeld * sizeof(uint64_t) / kPage;
    EXPECT_GE(ResidentPages(start, kBytes), written);
    EXPECT_LE(ResidentPages(start, kBytes), written + kHugePage / kPage);
    EXPECT_EQ(list[12345], 3u * 12345);

    // Moved and copied lists keep their items; a copy takes room of its own.
    List moved = std::move(list);
    EXPECT_EQ(moved.data(), start);
    const List copy = moved;
    EXPECT_EQ(copy.size(), kHeld);
    EXPECT_EQ(copy.back(), 3u * (kHeld - 1));
    EXPECT_NE(copy.data(), start);
}

TEST(RoomAllocator, ASmallListComesFromTheHeap)
{
    const uint64_t before = RoomPages::reservations();
    std::vector<int32_t, RoomAllocator<int32_t>> list(100, 7);
    list.reserve(RoomPages::kPagedFrom / sizeof(int32_t) - 1);
    EXPECT_EQ(RoomPages::reservations() - before, 0u);
    EXPECT_EQ(list[99], 7);
}

TEST(ReservedRoom, ACommittedPartBringsInTheWholePagesThatItTouchesAndNoOthers)
{
    // Far below a huge page, so that each page is brought in alone.
    constexpr size_t kPages = 16;
    struct Case {
        size_t offset, size;
        std::string resident;
    };
    const size_t p = kPage;
    // One byte; a page's worth from the middle of one, which spans two; nothing; past the end, which is cut.
    for (const Case& c : {Case{0, 1, "x..............."}, Case{p + 1, p, ".xx............."},
                          Case{3 * p, 0, "................"}, Case{15 * p + 10, 4 * p, "...............x"}}) {
        SCOPED_TRACE(c.resident);
        ReservedRoom room(kPages * p);
        room.Commit(c.offset, c.size);
        std::vector<unsigned char> pages(kPages);
        ASSERT_EQ(mincore(room.bytes().data(), room.bytes().size(), pages.data()), 0);
        std::string resident;
        for (const unsigned char page : pages) {
            resident += (page & 1) != 0 ? 'x' : '.';
        }
        EXPECT_EQ(resident, c.resident);
        EXPECT_EQ(room.bytes()[c.offset], 0) << "the room reads as zeros";
    }
}

TEST(RoomPages, RoomIsGivenBackToTheSystemWhenItIsDone)
{
    const auto isMapped = [](const uint8_t* start, size_t bytes) {
        std::vector<unsigned char> pages((bytes + kPage - 1) / kPage);
        const bool mapped = mincore(const_cast<uint8_t*>(start), bytes, pages.data()) == 0;
        EXPECT_TRUE(mapped || errno == ENOMEM);
        return mapped;
    };
    // Less than a page, and a written part of several that does not end at a page's end.
    for (const size_t bytes : {size_t{1}, 3 * kPage + 1}) {
        SCOPED_TRACE(bytes);
        auto* block = static_cast<uint8_t*>(RoomPages::Reserve(bytes));
        block[bytes - 1] = 1;
        ASSERT_TRUE(isMapped(block, bytes));
        RoomPages::Release(block, bytes);
        EXPECT_FALSE(isMapped(block, bytes));
    }
    const uint8_t* start = nullptr;
    {
        const ReservedRoom room(4 * kPage);
        room.bytes()[kPage] = 1;
        start = room.bytes().data();
        ASSERT_TRUE(isMapped(start, 4 * kPage));
    }
    EXPECT_FALSE(isMapped(start, 4 * kPage));
}

} // namespace
} // namespace Engine
