/*
 * Checks the ordered containers and the helpers around them: the list, its algorithms on both it
 * and a standard vector, the stable sort, bounded views, the queue and the byte ring. The queue,
 * the ring and the sort are compared with their standard counterparts on random input. The other
 * tests pin down capacities, refused arguments, and what happens when a container changes while it
 * is walked.
 */
#include "kit/base/collections/ArrayView.h"
#include "kit/base/collections/List.h"
#include "kit/base/collections/Queue.h"
#include "kit/base/collections/RingBuffer.h"
#include "kit/base/collections/StableSort.h"

#include <gmock/gmock.h>

#include <deque>
#include <random>

namespace OrvenKit {
namespace {

using testing::ElementsAre;

TEST(List, EditsInOrder)
{
    List<std::string> list{"a", "b", "c"};
    // The argument refers into the list's own full storage, so its text must be copied before the
    // old storage goes. Growth doubles the room from 3 to 6.
    list.Add(list[0]);
    EXPECT_EQ(list.Capacity(), 6);
    list.Insert(1, "x");
    list.RemoveRange(2, 2);
    list.Insert(3, "y");
    // The list is a, x, a, y at this point, and only the first "a" leaves.
    EXPECT_TRUE(list.Remove("a"));
    EXPECT_THAT(list, ElementsAre("x", "a", "y"));
    // The comparison only puts "a" last and holds all other texts equal, so x has to stay ahead of
    // y.
    list.Sort([](const std::string& a, const std::string& b) { return (a == "a") < (b == "a"); });
    EXPECT_THAT(list, ElementsAre("x", "y", "a"));
}

TEST(List, RefusesBadIndexesAndStaysAsItWas)
{
    List<int32_t> list{1, 2, 3, 4};
    EXPECT_THROW(list[4], std::out_of_range);
    EXPECT_THROW(list[-1], std::out_of_range);
    EXPECT_THROW(list.RemoveAt(4), std::out_of_range);
    EXPECT_THROW(list.Insert(5, 0), std::out_of_range);
    // The sum of start and count does not fit in int32_t, so the range check must not depend on
    // adding them.
    EXPECT_THROW(list.RemoveRange(1, INT32_MAX), std::invalid_argument);
    EXPECT_THROW(list.SetCapacity(3), std::out_of_range);
    EXPECT_THROW(list.SetInternalCount(5), std::out_of_range);
    EXPECT_THAT(list, ElementsAre(1, 2, 3, 4));

    const auto shrinkWhileWalking = [&list] {
        // Each removal moves the rest down while the walk goes on: once 1 and 3 are gone, two
        // elements are left and the third read is out of range.
        for (const int32_t value : list) {
            list.Remove(value);
        }
    };
    EXPECT_THROW(shrinkWhileWalking(), std::out_of_range);
}

TEST(List, IsFilledInPlaceAndReleasesWhatItDrops)
{
    const auto held = std::make_shared<int32_t>();
    List<std::shared_ptr<int32_t>> list;
    // PreAdd hands out the slot behind the last element, and the element counts only after
    // Advance.
    list.PreAdd() = held;
    list.Advance();
    // This slot is filled but never counted, yet Clear has to release it too, or the use count
    // would stay at 2.
    list.PreAdd() = held;
    EXPECT_EQ(list.Count(), 1);
    list.Clear();
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(list.Capacity(), 4);
}

template <class Sequence>
void CheckListAlgorithms()
{
    const auto isEven = [](int32_t value) { return value % 2 == 0; };
    Sequence list{1, 2, 3, 4, 5};
    EXPECT_EQ(ListExtra::FindIndex(list, isEven), 1);
    EXPECT_EQ(ListExtra::FindLastIndex(list, isEven), 3);
    EXPECT_EQ(ListExtra::RemoveAll(list, isEven), 2);
    // Now 1, 3, 5 are left, so index 3 does not exist and the call reports false.
    EXPECT_FALSE(ListExtra::RemoveAtUnordered(list, 3));
    // The last element moves into the hole, which leaves 5, 3 instead of 3, 5.
    EXPECT_TRUE(ListExtra::RemoveAtUnordered(list, 0));
    ListExtra::Resize(list, 4, 9);
    EXPECT_THAT(list, ElementsAre(5, 3, 9, 9));

    list = {0, 1, 0, 2, 0};
    // Zero counts as null for numbers. The zeros at indexes 2 and 4 leave and the first one stays.
    EXPECT_EQ(ListExtra::RemoveAllNull(list, 2), 2);
    // The span shows the storage itself, not a copy, and may be longer than the list, hence the
    // look at its first three elements only.
    const auto storage = ListExtra::ExtractArrayFromList(list);
    EXPECT_THAT(storage.first(3), ElementsAre(0, 1, 2));
    EXPECT_EQ(storage.data(), list.data());
    EXPECT_THROW(ListExtra::Resize(list, -1), std::out_of_range);
    ListExtra::Resize(list, 0);
    EXPECT_THROW(ListExtra::PopBack(list), std::out_of_range);
}

TEST(ListExtra, WorksOnBothKindsOfList)
{
    CheckListAlgorithms<List<int32_t>>();
    CheckListAlgorithms<std::vector<int32_t>>();
}

TEST(ListExtra, TestsEachElementOnceAndGrowsAListOnlyAsFarAsAsked)
{
    List<int32_t> list{1, 2, 3, 4, 5};
    int32_t calls = 0;
    // The comma operator counts the call and then gives the comparison as the result. Two passes
    // over five elements must make ten calls, whether or not anything is removed.
    EXPECT_EQ(ListExtra::RemoveAll(list, [&](int32_t value) { return ++calls, value > 9; }), 0);
    EXPECT_EQ(ListExtra::RemoveAll(list, [&](int32_t value) { return ++calls, value % 2 == 0; }), 2);
    EXPECT_EQ(calls, 10);
    EXPECT_THAT(list, ElementsAre(1, 3, 5));

    List<int32_t> three{1, 2, 3};
    ListExtra::Resize(three, 5, 9);
    EXPECT_THAT(three, ElementsAre(1, 2, 3, 9, 9));
    EXPECT_EQ(three.Capacity(), 5) << "one reallocation to the size asked for, not a doubling";

    // The backing storage with its spare slots, as a producer that fills it in place sees it.
    List<int32_t> roomy(8);
    roomy.AddRange(std::vector{7, 8, 7});
    const std::span<int32_t> storage = ListExtra::ExtractArrayFromList(roomy);
    EXPECT_EQ(storage.size(), 8U);
    EXPECT_THAT(storage.first(3), ElementsAre(7, 8, 7));
}

TEST(StableSort, AgreesWithTheStandardStableSortAndKeepsItsBuffer)
{
    // Few keys, so that most elements tie; sizes about a run and a merge of runs.
    std::mt19937 random(7);
    std::vector<std::pair<int32_t, int32_t>> buffer;
    for (const size_t count : {0, 1, 15, 16, 17, 33, 100, 1000}) {
        SCOPED_TRACE(count);
        std::vector<std::pair<int32_t, int32_t>> items(count);
        for (size_t i = 0; i < count; ++i) {
            // The second number records the starting place, so the comparison below notices when
            // equal keys change their order.
            items[i] = {static_cast<int32_t>(random() % 5), static_cast<int32_t>(i)};
        }
        const auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
        auto expected = items;
        std::ranges::stable_sort(expected, byKey);
        StableSort(std::span(items), byKey, buffer);
        EXPECT_EQ(items, expected);
    }
    // The buffer has served 1000 elements by now, so sorting 500 must not reallocate it.
    const auto* storage = buffer.data();
    std::vector<std::pair<int32_t, int32_t>> again(500, {1, 1});
    StableSort(std::span(again), [](const auto& a, const auto& b) { return a.first < b.first; }, buffer);
    EXPECT_EQ(buffer.data(), storage);
}

TEST(ArrayView, ChecksAgainstItsOwnLength)
{
    const std::vector<std::vector<int32_t>> rows{{7, 8, 7, 9}, {}};
    const TArrayView<int32_t> front(rows[0], 3);
    EXPECT_THAT(front, ElementsAre(7, 8, 7));
    EXPECT_THROW(front[3], std::out_of_range);
    // The search starts at index 1 and so passes over the 7 at the front.
    EXPECT_EQ(front.FindIndex([](int32_t value) { return value == 7; }, 1), 2);
    // A length beyond the row is cut to the row's four elements.
    EXPECT_EQ(TArrayView<int32_t>(rows[0], 9).Length(), 4);

    const TArrayView2D<int32_t> table = rows;
    EXPECT_EQ(table[0][3], 9);
    // An empty row is a valid index whose view tests false, while index 2 is past the last row and
    // throws.
    EXPECT_FALSE(table[1]);
    EXPECT_THROW(table[2], std::out_of_range);
    EXPECT_THROW(TArrayView2D<int32_t>::Empty[0], std::out_of_range);
}

TEST(Queue, AgreesWithADeque)
{
    std::mt19937 random(2);
    Queue<int32_t> queue;
    std::deque<int32_t> model;
    // Steps start at 1, so the 0 that First gives for an empty queue cannot be mistaken for an
    // element.
    for (int32_t step = 1; step < 20000; ++step) {
        const uint32_t choice = random() % 200;
        if (choice < 100) {
            queue.Enqueue(step);
            model.push_back(step);
        } else if (model.empty()) {
            ASSERT_THROW(choice % 2 == 0 ? queue.Dequeue() : queue.DequeueEnd(), std::logic_error);
        } else if (choice < 150) {
            ASSERT_EQ(queue.Dequeue(), model.front());
            model.pop_front();
        } else if (choice < 190) {
            ASSERT_EQ(queue.DequeueEnd(), model.back());
            model.pop_back();
        } else if (choice < 199) {
            queue.TrimExcess();
            // Trimming may leave some spare room, but the queue must be at least nine tenths full.
            ASSERT_LE(queue.Capacity() * 9, queue.Count() * 10);
        } else {
            queue.Clear();
            model.clear();
        }
        ASSERT_TRUE(std::ranges::equal(queue, model));
        ASSERT_EQ(queue.First(), model.empty() ? 0 : model.front());
    }
}

TEST(Queue, IteratorEndsEarlyWhenElementsLeave)
{
    Queue<int32_t> queue;
    for (const int32_t value : {1, 2, 3}) {
        queue.Enqueue(value);
    }
    std::vector<int32_t> seen;
    // The 3 leaves while the walk is at 1, and the 2 leaves while the walk is on it, so the next
    // step finds the end.
    for (auto it = queue.Begin(); it; it.Next()) {
        seen.push_back(it.Value());
        queue.DequeueEnd();
    }
    EXPECT_THAT(seen, ElementsAre(1, 2));
    // One element is left, but index 2 is already the end of the target.
    EXPECT_THROW(queue.CopyTo(seen, 2), std::out_of_range);
}

TEST(RingBuffer, AgreesWithADeque)
{
    std::mt19937 random(3);
    RingBuffer ring(0);
    std::deque<uint8_t> model;
    for (int32_t step = 0; step < 10000; ++step) {
        std::vector<uint8_t> bytes(random() % 12);
        const auto size = static_cast<int32_t>(random() % 14);
        // The requested size can exceed the buffer, up to 13 against 11 bytes, so the shorter of
        // the two limits each transfer.
        const auto limit = std::min<ptrdiff_t>(size, std::ssize(bytes));
        const uint32_t choice = random() % 20;
        if (choice < 9) {
            std::ranges::generate(bytes, [&random] { return static_cast<uint8_t>(random()); });
            ring.Write(bytes, size);
            model.insert(model.end(), bytes.begin(), bytes.begin() + limit);
        } else if (choice < 19) {
            // A read also gives no more than the ring holds and returns how many bytes it gave.
            const ptrdiff_t expected = std::min(limit, std::ssize(model));
            ASSERT_EQ(ring.Read(bytes, size), expected);
            ASSERT_TRUE(std::equal(model.begin(), model.begin() + expected, bytes.begin()));
            model.erase(model.begin(), model.begin() + expected);
        } else {
            // Asks for the least capacity that still holds the content, which makes later writes
            // grow and wrap.
            ring.SetCapacity(ring.Count());
        }
        ASSERT_EQ(ring.Count(), std::ssize(model));
    }
}

TEST(RingBuffer, GrowsToAMultipleOfFourAndRefusesBadSizes)
{
    std::vector<uint8_t> bytes(10);
    RingBuffer ring(8);
    ring.Write(bytes);
    // Ten bytes do not fit in 8, and the new capacity is rounded up from 10 to 12.
    EXPECT_EQ(ring.Capacity(), 12);
    // A capacity of 9 would lose one of the ten bytes held, so it is refused.
    EXPECT_THROW(ring.SetCapacity(9), std::invalid_argument);
    EXPECT_THROW(ring.Write(bytes, -1), std::out_of_range);
    EXPECT_THROW(ring.Read(bytes, -1), std::out_of_range);
    EXPECT_EQ(ring.Count(), 10);
}

} // namespace
} // namespace OrvenKit
