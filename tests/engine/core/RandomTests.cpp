/*
 * Checks that seeds repeat their sequences, that cosmetic draws leave the rules' generator alone,
 * and that ranges and circle points are spread evenly. Apart from the seeding tests, each builds
 * its own generator from a fixed seed, so the tallies are the same on each run.
 */
#include "engine/core/Random.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

using namespace Engine;
using namespace testing;

TEST(Random, SeedingTheGlobalGeneratorRepeatsThoseMadeFromIt)
{
    const auto draw = [](uint64_t seed) {
        Random::Global().Seed(seed);
        // A generator made without a seed takes its start from the global one.
        return Random().NextUInt64();
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
}

TEST(Random, WhatOnlyShowsDrawsApartFromTheRunsRules)
{
    Random::StartRun(5);
    const uint64_t rule = Random::Global().NextUInt64();
    const uint64_t look = Random::Cosmetic().NextUInt64();
    Random::StartRun(5);
    // Draws a different number of cosmetic values than before, which must not shift the global
    // sequence.
    for (int32_t i = 0; i < 3; ++i) {
        Random::Cosmetic().NextUInt64();
    }
    EXPECT_EQ(Random::Global().NextUInt64(), rule);
    EXPECT_NE(rule, look);
    EXPECT_EQ(Random::runSeed(), 5);
    Random::StartRun(5);
    EXPECT_EQ(Random::Cosmetic().NextUInt64(), look) << "a run played again looks the same";
}

TEST(Random, IntegerRangesAreEvenAndExcludeTheirEnd)
{
    Random random(0);
    const auto tally = [&](int32_t from, int32_t to) {
        std::map<int32_t, int32_t> counts;
        for (int i = 0; i < 3000; ++i) {
            ++counts[random.Range(from, to)];
        }
        return counts;
    };
    const auto aThird = AllOf(Gt(900), Lt(1100));
    EXPECT_THAT(tally(-1, 2), ElementsAre(Pair(-1, aThird), Pair(0, aThird), Pair(1, aThird)));
    // With the bounds reversed the start still counts and the end does not: from 5 down to 3 gives
    // 5 and 4.
    EXPECT_THAT(tally(5, 3), ElementsAre(Key(4), Key(5)));
    EXPECT_THAT(tally(4, 4), ElementsAre(Key(4)));
    // The width of this range overflows int32_t; nearly 3000 distinct values show that it is still
    // covered.
    EXPECT_GT(tally(INT32_MIN, INT32_MAX).size(), 2990u);
}

TEST(Random, PointsFillTheCircleEvenly)
{
    Random random(1);
    int inner = 0;
    for (int i = 0; i < 4000; ++i) {
        const float radius = Length(random.InsideUnitCircle());
        ASSERT_LE(radius, 1.0001f);
        // Half the radius encloses a quarter of the area, so about 1000 of 4000 points belong
        // here. Drawing the radius evenly would give about 2000.
        inner += radius < 0.5f;
    }
    EXPECT_THAT(inner, AllOf(Gt(900), Lt(1100)));
}

TEST(Random, AFloatRangeReachesItsEnd)
{
    Random random(0);
    bool reachedEnd = false;
    // Exactly 1 is rare, so up to 2^26 draws are allowed, and the loop stops at the first hit.
    for (int64_t draw = 0; draw < int64_t{1} << 26 && !reachedEnd; ++draw) {
        const float value = random.Range(0.0f, 1.0f);
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        reachedEnd = value == 1.0f;
    }
    EXPECT_TRUE(reachedEnd);
}
