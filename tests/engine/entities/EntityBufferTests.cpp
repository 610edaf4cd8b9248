/*
 * Tests a list that keeps a few items within itself and moves to the heap when it outgrows them. A
 * long random run compares it with a std::vector after every change, and two further tests look at
 * its capacity and at its life as a component of an entity.
 */
#include "engine/entities/EntityStore.h"

#include <gmock/gmock.h>

#include <random>
#include <vector>

using namespace Engine;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// Sets its own number of items to keep in place, where int32_t gets 8.
struct Wide {
    static constexpr int32_t kItemsInPlace = 6;
    int64_t value = 0;
    bool operator==(const Wide&) const = default;
};

std::vector<int32_t> Items(const EntityBuffer<int32_t>& buffer)
{
    return {buffer.begin(), buffer.end()};
}

TEST(EntityBuffer, AgreesWithAVectorThroughChangesCopiesAndMoves)
{
    EntityBuffer<int32_t> buffer;
    std::vector<int32_t> expected;
    // The fixed seed makes every run the same, so a failure can be repeated from the turn it
    // prints.
    std::mt19937 random(3);
    for (int32_t turn = 0; turn < 4000; ++turn) {
        // Three of the nine outcomes add an item, so the list tends to grow between the resizes.
        switch (random() % 9) {
        case 0:
        case 1:
        case 2:
            buffer.Add(turn);
            expected.push_back(turn);
            break;
        case 3:
            if (!expected.empty()) {
                const auto at = static_cast<int32_t>(random() % expected.size());
                buffer.RemoveAt(at);
                expected.erase(expected.begin() + at);
            }
            break;
        case 4:
            if (!expected.empty()) {
                const auto at = static_cast<int32_t>(random() % expected.size());
                buffer.RemoveAtSwapBack(at);
                // When the last item itself is chosen this assigns it to itself, and the pop then
                // removes it.
                expected[static_cast<size_t>(at)] = expected.back();
                expected.pop_back();
            }
            break;
        case 5: {
            const auto size = static_cast<int32_t>(random() % 24);
            // Sizes up to 23 lie on both sides of the 8 kept in place. The fill value differs from
            // turn to turn, so a slot left over from earlier would show.
            buffer.Resize(size, -turn);
            expected.resize(static_cast<size_t>(size), -turn);
            break;
        }
        case 6: {
            // Across the line between in place and the heap, both ways.
            const EntityBuffer<int32_t> copy = buffer;
            EntityBuffer<int32_t> other;
            // Gives the target contents of its own, short or long, which the assignment has to
            // replace.
            other.Resize(static_cast<int32_t>(random() % 20), 5);
            other = copy;
            buffer = std::move(other);
            // A list that was moved from must be empty, not merely valid.
            ASSERT_TRUE(other.empty());
            break;
        }
        case 7: {
            EntityBuffer<int32_t> moved(std::move(buffer));
            ASSERT_TRUE(buffer.empty());
            // An emptied list must be usable again, and the move that follows has to discard this
            // item.
            buffer.Add(1);
            buffer = std::move(moved);
            break;
        }
        default:
            if (random() % 8 == 0) {
                buffer.Clear();
                expected.clear();
            }
        }
        ASSERT_EQ(Items(buffer), expected) << "turn " << turn;
    }
}

TEST(EntityBuffer, ACopyOfAShortListKeepsItInPlace)
{
    EXPECT_EQ(EntityBuffer<int32_t>::kInPlace, 8);
    EXPECT_EQ(EntityBuffer<Wide>::kInPlace, 6);

    EntityBuffer<Wide> grown;
    // The seventh item is the first that does not fit in place.
    for (int64_t i = 0; i < 7; ++i) {
        grown.Add({i});
    }
    EXPECT_GT(grown.capacity(), 6);
    // Back to six items, which would fit in place again.
    grown.RemoveAt(0);
    // A copy needs only the room of its items; the original keeps the room it grew to.
    EXPECT_EQ(EntityBuffer<Wide>(grown).capacity(), 6);
    // Clearing drops the items but not the room.
    grown.Clear();
    EXPECT_GT(grown.capacity(), 6);

    EntityBuffer<Wide> reserved;
    // The room is exactly what was asked for, and filling it does not make it grow.
    reserved.Reserve(40);
    for (int64_t i = 0; i < 40; ++i) {
        reserved.Add({i});
    }
    EXPECT_EQ(reserved.capacity(), 40);
}

TEST(EntityBuffer, IsCopiedWithItsEntityAndRefusesABadIndex)
{
    EntityStore store;
    EntityBuffer<int32_t> list;
    // Twelve items are more than the eight kept in place, so the clone must receive a heap block
    // of its own.
    for (int32_t i = 0; i < 12; ++i) {
        list.Add(i);
    }
    const Entity original = store.Create(list, EntityBuffer<Wide>());
    store.Edit<EntityBuffer<Wide>>(original).Add({7});
    const Entity clone = store.Clone(original);
    // Made after the cloning, so the clone must still show all twelve.
    store.Edit<EntityBuffer<int32_t>>(original).Resize(2);

    EXPECT_THAT(Items(store.Read<EntityBuffer<int32_t>>(original)), ElementsAre(0, 1));
    EXPECT_THAT(Items(store.Read<EntityBuffer<int32_t>>(clone)), ElementsAreArray(Items(list)));
    EXPECT_THAT(store.Read<EntityBuffer<Wide>>(clone).items(), ElementsAre(Wide{7}));
    // Index 2 was valid before the list was cut to two items and is now the first one past its
    // end.
    for (const int32_t bad : {-1, 2}) {
        EXPECT_THROW(store.Edit<EntityBuffer<int32_t>>(original)[bad], std::out_of_range);
    }
}

} // namespace
