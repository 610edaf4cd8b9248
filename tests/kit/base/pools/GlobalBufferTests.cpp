/*
 * Checks how borrowed lists, dictionaries and sets return their storage to pools shared by the
 * process, and how much of it those pools keep. Tests recognise reused storage by its capacity, so
 * each borrows under a type of its own, and the last one borrows from several threads at once.
 */
#include "kit/base/pools/GlobalBuffer.h"

#include <gtest/gtest.h>

namespace OrvenKit {
namespace {

/// Pools last for the process, so each test has an element type of its own.
template <int>
struct Element {
    int32_t value;
};

TEST(GlobalBuffer, LendsTheLatestStorageEmptyAndOnlyOnce)
{
    using Buffer = GlobalBuffer<Element<0>>;
    auto first = Buffer::Get();
    auto second = Buffer::Get();
    first.SetCapacity(10);
    second.SetCapacity(20);
    second.Add({7});
    const List<Element<0>> kept = second.ToList();
    first.Dispose();
    second.Dispose();
    // A second Dispose must be ignored, or the storage of 20 would be lent to two borrowers. The
    // braces below borrow from left to right: 20, the latest returned, then 10, then a new list.
    second.Dispose();

    const Buffer again[] = {Buffer::Get(), Buffer::Get(), Buffer::Get()};
    EXPECT_EQ(again[0].Capacity(), 20);
    EXPECT_EQ(again[1].Capacity(), 10);
    EXPECT_EQ(again[2].Capacity(), 0);
    EXPECT_TRUE(again[0].empty());
    EXPECT_EQ(kept[0].value, 7);
}

TEST(GlobalBuffer, KeepsEightListsAndOnlyOneLargeOne)
{
    using Buffer = GlobalBuffer<Element<1>>;
    std::vector<Buffer> loans;
    // Returned in this order, the first 2048 is kept whole, the second is cut to 1024 and 1536
    // stays. With the five small ones that makes eight, so 500 is dropped. Elements take 4 bytes.
    for (const int32_t capacity : {2048, 2048, 1536, 1, 1, 1, 1, 1, 500}) {
        loans.emplace_back(Buffer::Get()).SetCapacity(capacity);
    }
    std::ranges::for_each(loans, &Buffer::Dispose);

    // The family registered last is the one this test has just brought into being by borrowing.
    const GlobalBufferManager::Family family = GlobalBufferManager::families().back();
    EXPECT_EQ(family.elementType, typeid(Element<1>));
    EXPECT_EQ(family.memoryUsed(), (2048 + 1024 + 1536 + 5) * 4);
    family.clear();
    EXPECT_EQ(Buffer::GetTotalMemoryUsed(), 0);
}

TEST(GlobalDictionary, KeepsSixteenWithTheirStorage)
{
    using Map = GlobalDictionary<int32_t, Element<2>>;
    const auto borrowAndCountWarm = [] {
        std::vector<Map> loans;
        int32_t warm = 0;
        for (int32_t i = 0; i < 17; ++i) {
            Map& map = loans.emplace_back(Map::Get());
            // Capacity is read before Add, which would give even a new map some storage. The maps
            // go back when `loans` is destroyed.
            warm += map.Capacity() > 0 ? 1 : 0;
            map.Add(1, {});
        }
        return warm;
    };
    EXPECT_EQ(borrowAndCountWarm(), 0);
    EXPECT_EQ(borrowAndCountWarm(), 16);
}

TEST(GlobalHashSet, IsBorrowedFromAnyThread)
{
    const auto work = [] {
        for (int16_t i = 0; i < 2000; ++i) {
            auto set = GlobalHashSet<int16_t>::Get();
            set.Add(i);
            // A set lent to two threads at once, or lent without being emptied, could count more
            // than 1.
            ASSERT_EQ(set.Count(), 1);
        }
    };
    const std::jthread threads[] = {std::jthread(work), std::jthread(work), std::jthread(work)};
}

} // namespace
} // namespace OrvenKit
