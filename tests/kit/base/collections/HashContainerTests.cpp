/*
 * Checks the dictionary and the hash set, above all the order in which they list their entries: by
 * slot, with the slot vacated last filled first. A random run compares both containers with a
 * simple model of that rule. The remaining tests cover growth, changes made during a walk, refused
 * keys and ranges, values whose destructors call back into the map, and copying.
 */
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/HashHelpers.h"
#include "kit/base/collections/HashSet.h"

#include <gmock/gmock.h>

#include <optional>
#include <random>

namespace OrvenKit {
namespace {

using testing::ElementsAre;

/// Slot order at its simplest: an array searched from the front, and a stack of its gaps.
class SlotModel {
public:
    using Entry = std::pair<int32_t, int32_t>;

    // Returns the slot itself rather than the entry, so that Remove can empty it and work out its
    // index. The pointer holds only until an Add makes the vector grow.
    std::optional<Entry>* Find(int32_t key)
    {
        const auto slot = std::ranges::find_if(m_slots, [key](const auto& s) { return s && s->first == key; });
        return slot == m_slots.end() ? nullptr : &*slot;
    }

    // Refuses a key it already has. Otherwise the newest gap is filled, and a slot is appended
    // only when no gap is left: after 1 and then 3 leave the slots 1, 2, 3, the next key takes the
    // third slot.
    bool Add(int32_t key, int32_t value)
    {
        if (Find(key) != nullptr) {
            return false;
        }
        (m_gaps.empty() ? m_slots.emplace_back() : m_slots[ListExtra::PopBack(m_gaps)]) = Entry{key, value};
        return true;
    }

    bool Remove(int32_t key)
    {
        std::optional<Entry>* slot = Find(key);
        if (slot != nullptr) {
            // The emptied slot stays in the vector, so the entries behind it keep their places.
            slot->reset();
            m_gaps.push_back(slot - m_slots.data());
        }
        return slot != nullptr;
    }

    std::vector<Entry> Entries() const
    {
        std::vector<Entry> entries;
        for (const auto& slot : m_slots) {
            if (slot) {
                entries.push_back(*slot);
            }
        }
        return entries;
    }

private:
    std::vector<std::optional<Entry>> m_slots;
    std::vector<ptrdiff_t> m_gaps;
};

TEST(HashContainers, AgreeWithASimpleModel)
{
    std::mt19937 random(1);
    SlotModel model;
    Dictionary<int32_t, int32_t> map;
    HashSet<int32_t> set;
    for (int32_t step = 0; step < 20000; ++step) {
        // Multiples of two table sizes, of both signs, make long chains.
        const int32_t key = (static_cast<int32_t>(random() % 150) - 75) * 37 * 109;
        const uint32_t choice = random() % 1000;
        if (choice < 400) {
            const bool added = model.Add(key, step);
            ASSERT_EQ(map.TryAdd(key, step), added);
            ASSERT_EQ(set.Add(key), added);
        } else if (choice < 600) {
            // Add does nothing when the key is present, so the assignment after it is what makes
            // this match Set.
            model.Add(key, step);
            (*model.Find(key))->second = step;
            map.Set(key, step);
            set.Add(key);
        } else if (choice < 999) {
            const bool removed = model.Remove(key);
            ASSERT_EQ(map.Remove(key), removed);
            ASSERT_EQ(set.Remove(key), removed);
        } else {
            // A new model has no gaps either, so after Clear the containers must fill their slots
            // from the front again.
            model = {};
            map.Clear();
            set.Clear();
        }
        ASSERT_EQ(map.ContainsKey(key), model.Find(key) != nullptr);
        ASSERT_EQ(set.Contains(key), map.ContainsKey(key));
        if (step % 16 == 0) {
            ASSERT_EQ(std::vector<SlotModel::Entry>(map.begin(), map.end()), model.Entries());
            // Both containers have seen the same adds and removals, so their orders must agree
            // too.
            ASSERT_EQ(List<int32_t>::From(set), map.Keys());
        }
    }
}

TEST(HashContainers, GrowThroughTheirPrimeSizes)
{
    Dictionary<int32_t, bool> map;
    HashSet<int32_t> set;
    HashSet<int32_t> mapCapacities;
    HashSet<int32_t> setCapacities;
    for (int32_t key = 0; key < 100; ++key) {
        map.Add(key, true);
        set.Add(key);
        // The set ignores repeats and lists its items in the order they came, so each capacity
        // shows once, in order of growth.
        mapCapacities.Add(map.Capacity());
        setCapacities.Add(set.Capacity());
    }
    EXPECT_THAT(mapCapacities, ElementsAre(10, 33, 98, 225));
    EXPECT_THAT(setCapacities, ElementsAre(3, 7, 17, 37, 89, 197));
    // For these inputs ToPrime gives the number just below and GetPrime the one just above.
    EXPECT_EQ(HashHelpers::ToPrime(13845164), 13845163);
    EXPECT_EQ(HashHelpers::GetPrime(7199370), 7199371);
    // The square of a prime has no divisor between 1 and its root, so a search that stops one
    // short of the root would take 9 for a prime.
    for (const int32_t square : {9, 25, 121, 2687 * 2687}) {
        EXPECT_FALSE(HashHelpers::IsPrime(square)) << square;
    }
}

TEST(Dictionary, KeepsItsEntriesAndTheirOrderAsItTakesRoomAhead)
{
    Dictionary<int32_t, std::string> map{{1, "one"}, {2, "two"}, {3, "three"}};
    map.Remove(2);
    map.Reserve(40);
    EXPECT_GE(map.Capacity(), 40);
    // The gap left by 2 has to survive the move to larger storage: 4 lands in it, and 2 goes to
    // the end when it comes back.
    map.Set(4, "four");
    map.Set(2, "two");
    map.Reserve(2);
    EXPECT_GE(map.Capacity(), 40) << "never less";
    EXPECT_THAT(map.Keys(), ElementsAre(1, 4, 3, 2)) << "the removed entry's slot is the first filled again";
    EXPECT_EQ(map[3], "three");
}

TEST(Dictionary, SurvivesChangesDuringAWalk)
{
    Dictionary<int32_t, std::string> map{{1, "one"}, {2, "two"}, {3, "three"}, {4, "four"}};
    std::string seen;
    for (auto& [key, name] : map) {
        if (key == 1) {
            // A hundred additions make the map grow while name still refers to an entry, which
            // must go on reading "one".
            for (int32_t added = 100; added < 200; ++added) {
                map.Add(added, "+");
            }
            map.Remove(3);
        } else if (key == 2) {
            // The removed value is emptied in place, so name now reads as an empty text and adds a
            // bare comma.
            map.Remove(key);
        } else if (key == 101) {
            // Clearing ends the walk, so keys 102 to 199 are not visited.
            map.Clear();
        }
        seen += name + ",";
    }
    EXPECT_EQ(seen, "one,,four,+,,");
}

TEST(HashSet, FillsTheSlotVacatedLastEvenDuringAWalk)
{
    HashSet<int32_t> set;
    for (const int32_t key : {1, 2, 3}) {
        set.Add(key);
    }
    std::vector<int32_t> seen;
    for (const int32_t key : set) {
        seen.push_back(key);
        if (key == 1) {
            // The 9 takes the third slot, which the walk has yet to reach, so it is seen.
            set.Remove(3);
            set.Add(9);
        } else if (key == 2) {
            set.Remove(1);
            set.Add(8);
        }
    }
    EXPECT_THAT(seen, ElementsAre(1, 2, 9)) << "8 went into the slot behind the walk";
    EXPECT_THAT(set, ElementsAre(8, 2, 9));
}

TEST(Dictionary, RefusesDuplicateAndMissingKeys)
{
    Dictionary<std::string, int32_t> map{{"gold", 5}};
    EXPECT_THROW(map.Add("gold", 6), std::invalid_argument);
    // The view is four characters of a longer literal with no terminator after them, so the lookup
    // must go by its length.
    EXPECT_EQ(map[std::string_view("golden").substr(0, 4)], 5);
    EXPECT_THROW(map["gems"], std::out_of_range);
    int32_t value = 7;
    EXPECT_FALSE(map.TryGetValue("gems", value));
    // A failed lookup overwrites the 7 with the default value.
    EXPECT_EQ(value, 0);
    EXPECT_THROW((Dictionary<int32_t, int32_t>(-1)), std::out_of_range);

    int32_t room[1] = {};
    EXPECT_THROW(map.CopyValuesTo(room, 1), std::invalid_argument);
    EXPECT_THROW(map.CopyValuesTo(room, -1), std::out_of_range);
}

TEST(Dictionary, LetsAValuesDestructorChangeIt)
{
    Dictionary<int32_t, std::shared_ptr<void>> map;
    // Makes a value whose deleter removes another key; the pointer it carries is just a non-null
    // placeholder and is not freed.
    const auto removerOf = [&map](int32_t key) {
        return std::shared_ptr<void>(&map, [&, key](void*) { map.Remove(key); });
    };
    map.Add(1, removerOf(2));
    map.Add(2, removerOf(1));
    map.Add(3, removerOf(4));
    map.Add(4, nullptr);
    // Destroying the value of 1 removes 2, whose own value then asks to remove 1 again, all inside
    // this one call.
    map.Remove(1);
    EXPECT_THAT(map.Keys(), ElementsAre(3, 4));
    // The value of 3 removes 4 while the map is being cleared, and that entry must not be counted
    // off twice.
    map.Clear();
    EXPECT_EQ(map.Count(), 0);
}

TEST(Dictionary, CopiesAndMovesWithCompoundKeys)
{
    enum class Side { Left, Right };
    Dictionary<std::pair<Side, int64_t>, List<int32_t>> map;
    // The number does not fit in 32 bits, and GetOrAdd starts the missing key with an empty list.
    map.GetOrAdd({Side::Right, 1LL << 40}).Add(7);
    auto copy = map;
    // The copy owns its lists, so the 8 must not show up in the map it came from.
    copy.At({Side::Right, 1LL << 40}).Add(8);
    const auto moved = std::move(map);
    EXPECT_THAT(moved.Values(), ElementsAre(ElementsAre(7)));
    EXPECT_THAT(copy.Values(), ElementsAre(ElementsAre(7, 8)));
    EXPECT_FALSE(copy.ContainsKey({Side::Left, 1LL << 40}));
}

} // namespace
} // namespace OrvenKit
