/*
 * Checks the table of loosely typed values against a standard map, with a hash function that
 * forces collisions, and then rebuilds it from its saved data. Further tests cover numeric keys,
 * refused arguments and an enumerator that notices changes.
 */
#include "kit/base/collections/Hashtable.h"

#include <gtest/gtest.h>

#include <random>

namespace OrvenKit {
namespace {

TEST(Hashtable, AgreesWithAMapUnderHeavyCollisions)
{
    std::mt19937 random(5);
    // The 80 keys share seven hash codes, from 0 down to -6000, so each lookup has to tell
    // colliding keys apart and cope with negative codes.
    Hashtable table(0, 1.0F, [](const Value& key) { return static_cast<int32_t>(key.AsInteger() % 7 * -1000); });
    std::map<int32_t, int32_t> model;
    for (int32_t step = 0; step < 10000; ++step) {
        const auto key = static_cast<int32_t>(random() % 80);
        // A missing key reads as an empty value and must not be added by the lookup.
        ASSERT_EQ(table[key], model.contains(key) ? Value(model[key]) : Value());
        if (random() % 2 == 0) {
            table.Set(key, step);
            model[key] = step;
        } else {
            table.Remove(key);
            model.erase(key);
        }
        ASSERT_EQ(table.Count(), std::ssize(model));
    }

    const Hashtable rebuilt(table.GetObjectData());
    std::vector<Hashtable::Entry> entries(model.size());
    rebuilt.CopyTo(entries, 0);
    for (const auto& [key, value] : entries) {
        EXPECT_EQ(value, Value(model.at(static_cast<int32_t>(key.AsInteger()))));
    }
}

TEST(Hashtable, FindsANumberWhetherItIsWrittenWholeOrReal)
{
    Hashtable table;
    table.Add(3, "three");
    table.Add(2.5, "half");
    // Whole and real 3 are one key, so they must have the same hash and compare equal.
    EXPECT_EQ(table[3.0], "three");
    EXPECT_EQ(table[2.5F], "half");
    EXPECT_THROW(table.Add(3.0, "again"), std::invalid_argument);
}

TEST(Hashtable, RefusesMisuse)
{
    Hashtable table;
    table.Add("gold", 5);
    table.Add(5, "gold");
    EXPECT_THROW(table.Add("gold", 6), std::invalid_argument);
    EXPECT_THROW(table.Set(nullptr, 1), std::invalid_argument);
    EXPECT_THROW(Hashtable(0, 0.09F), std::out_of_range);

    Hashtable::Enumerator walk = table.GetEnumerator();
    EXPECT_THROW(walk.Current(), std::logic_error);
    ASSERT_TRUE(walk.MoveNext());
    // Replacing a value counts as a change as well: the walk cannot move on, but its current entry
    // stays readable.
    table.Set("gold", 7);
    EXPECT_THROW(walk.MoveNext(), std::logic_error);
    EXPECT_NO_THROW(walk.Current());
}

} // namespace
} // namespace OrvenKit
