/*
 * Drives a cache of single letters by advancing the clock by hand, and checks which entries its
 * sweeps offer, release and keep. The callbacks given to the cache note each letter in `offered`
 * or `released` and then defer to `answer` or `whileReleasing`, which a test replaces to steer a
 * sweep. Entries ripen as their age outgrows their generation, so the order of fills, uses and
 * clock steps decides each result. The last fixture counts heap allocations instead.
 */
#include "kit/base/pools/DataCache.h"

#include "engine/core/Clock.h"
#include "support/allocations/Allocations.h"
#include "support/engine/EngineTest.h"

namespace OrvenKit {
namespace {

using enum DataCacheSweepLevel;
using Flag = DataCacheCollectableFlag;

/// Each entry is a letter, under itself as the key.
class DataCacheTest : public Testing::EngineTest {
protected:
    using Cache = DataCache<std::string, char>;

    Cache::Options MakeOptions()
    {
        const auto release = [this](char letter) {
            // The letter is noted before the test's own code runs, so a releaser that throws or
            // calls back in still leaves its letter in the right order.
            released += letter;
            whileReleasing(letter);
        };
        const auto ask = [this](char letter) {
            offered += letter;
            return answer(letter);
        };
        const auto take = [this] { return spareItems.empty() ? MakeShared<Cache::Item>() : spareItems.PopBack(); };
        const auto recycle = [this](Shared<Cache::Item> item) { spareItems.Add(std::move(item)); };
        return {.valueReleaser = release, .collectableFunc = ask, .allocator = {take, recycle}};
    }

    void Fill(std::string_view letters)
    {
        for (const char letter : letters) {
            cache.Add(std::string(1, letter), letter);
        }
    }

    // Letters come in the cache's own order, and its count must agree with the walk. The comma
    // expression appends the letter and then yields true, which keeps the walk going.
    std::string Contents()
    {
        std::string letters;
        cache.ForEachValue([&letters](char letter) { return (letters += letter, true); });
        EXPECT_EQ(cache.Count(), std::ssize(letters));
        return letters;
    }

    Cache::ItemInfo Info(std::string_view key)
    {
        Cache::ItemInfo info;
        EXPECT_TRUE(cache.TryGetValueInfo(key, info));
        return info;
    }

    std::string OfferedAt(DataCacheSweepLevel level)
    {
        offered.clear();
        cache.Sweep(level);
        return offered;
    }

    std::string released;
    std::string offered;
    std::function<void(char)> whileReleasing = [](char) {};
    // None leaves the choice to the sweep itself, so ripe entries still go under it.
    std::function<Flag(char)> answer = [](char) { return Flag::None; };
    List<Shared<Cache::Item>> spareItems;
    // Declared last because its options capture `this`: the members its callbacks use are built
    // before it and destroyed after it.
    Cache cache{MakeOptions()};
};

TEST_F(DataCacheTest, UseLiftsARipeEntryIntoTheNextGeneration)
{
    Fill("ab");
    // Generation 99 is cut down to 32, the last one.
    cache.Add("z", 'z', 99);
    Clock::Advance(30);
    // A refused Add still counts as a use, but at 30 seconds "a" is not ripe and stays in
    // generation 1. At 70 seconds it is, so Set lifts it to 2, where its weight is only 70 / 120.
    EXPECT_FALSE(cache.Add("a", 'X'));
    EXPECT_EQ(Info("a").generation, 1);
    Clock::Advance(40);
    cache.Set("a", 'A');
    EXPECT_EQ(Info("a").generation, 2);
    EXPECT_EQ(Info("z").generation, 32);
    EXPECT_FLOAT_EQ(cache.GetGCGenerationStrategy().CollectableWeight(2, Info("a").livedTime), 70.0F / 120);
    EXPECT_EQ(cache.GetGCGenerationStrategy().CollectableWeight(0, 1000), 0) << "the first generation weighs nothing";

    EXPECT_EQ(cache.Get("absent"), 0) << "which also sweeps";
    EXPECT_EQ(released, "b");
    // Age runs on from the first Add. At 120 seconds "a" weighs 120 / 120 = 1 and stays; at 129 it
    // weighs more than 1 and goes.
    Clock::Advance(50);
    EXPECT_EQ(cache.Sweep(), 0);
    Clock::Advance(9);
    EXPECT_EQ(cache.Sweep(), 1);
    EXPECT_EQ(Contents(), "z");

    Clock::Advance(33 * 60);
    cache.Get("z", false);
    EXPECT_EQ(Info("z").generation, 32) << "a ripe entry of the last generation is used and goes no further";
}

TEST_F(DataCacheTest, EachLevelOffersMore)
{
    answer = [](char) { return Flag::No; };
    Fill("rupd");
    // Both are immortal, but the target of "d" is discarded, and that makes "d" collectable again
    // while "p" stays exempt from every level but All.
    cache.IncreaseImmortalCount("p");
    cache.IncreaseImmortalCount("d");
    Info("d").target->Discard();
    EXPECT_EQ(OfferedAt(ForceSweep), "");
    Clock::Advance(130);
    Fill("n");

    // Lifted to generation 2, and ripe even so.
    cache.Get("u", false);
    EXPECT_EQ(OfferedAt(Default), "rd");
    // This second use lifts "u" to generation 3, too high for its age of 130 seconds.
    cache.Get("u", false);
    EXPECT_EQ(OfferedAt(ForceSweep), "rd") << "generation 3 is not ripe";
    EXPECT_EQ(OfferedAt(ForceCollect), "rudn");
    EXPECT_EQ(OfferedAt(All), "rupdn");

    // After the reset nothing is ripe, although no entry has become newer by the clock.
    cache.ResetGeneration();
    EXPECT_EQ(OfferedAt(ForceSweep), "");
    cache.DecreaseImmortalCount("p");
    EXPECT_EQ(OfferedAt(ForceCollect), "rupdn");
}

TEST_F(DataCacheTest, TimedSweepsKeepTheirInterval)
{
    Clock::Advance(8);
    EXPECT_FALSE(cache.IsSweepable());
    // This call comes too early and must not restart the interval, or half a second later the
    // cache would not be sweepable.
    cache.Sweep();
    Clock::Advance(0.5);
    EXPECT_TRUE(cache.IsSweepable());

    Fill("a");
    cache.EnableSweep(false);
    // Switched off, even All removes nothing, and the attempt leaves the interval as it was. The
    // forced sweep below does restart it.
    EXPECT_EQ(cache.Sweep(All), 0);
    cache.EnableSweep(true);
    EXPECT_TRUE(cache.IsSweepable());
    cache.Sweep(ForceSweep);
    EXPECT_FALSE(cache.IsSweepable());
}

TEST_F(DataCacheTest, ASweepThatBrokeOffResumesUnlessItRemovedSomething)
{
    Fill("abc");
    // Touching marks "b" to be skipped by the next collection, and BreakCollect ends the sweep
    // there. Nothing was removed, so the next sweep carries on at "c".
    answer = [](char letter) { return letter == 'b' ? Flag::Touching | Flag::BreakCollect : Flag::No; };
    EXPECT_EQ(OfferedAt(All), "ab");
    EXPECT_TRUE(Info("b").skipNextGC);
    EXPECT_EQ(OfferedAt(All), "c");

    // Now "b" is removed before the break, so the following sweep starts over from "a" instead of
    // resuming.
    answer = [](char letter) { return letter == 'b' ? Flag::Yes | Flag::BreakCollect : Flag::No; };
    EXPECT_EQ(OfferedAt(All), "ab");
    EXPECT_EQ(OfferedAt(All), "ac");
}

TEST_F(DataCacheTest, AFailingTestLeavesNoReleasedEntryBehind)
{
    Fill("abc");
    answer = [](char letter) { return letter == 'b' ? throw std::runtime_error("cannot tell") : Flag::Yes; };
    EXPECT_THROW(cache.Sweep(All), std::runtime_error);
    EXPECT_EQ(Contents(), "bc");
    // The first sweep removed "a" before it failed, so this one starts over and fails at "b"
    // again. Having removed nothing, it lets the third sweep resume behind "b".
    EXPECT_THROW(cache.Sweep(All), std::runtime_error);
    EXPECT_EQ(OfferedAt(All), "c");
    EXPECT_EQ(released, "ac");
}

TEST_F(DataCacheTest, AFailingReleaserIsLoggedAndItsEntryStillGoes)
{
    Fill("ab");
    whileReleasing = [](char letter) {
        if (letter == 'a') {
            throw std::runtime_error("stuck");
        }
    };
    cache.Clear();
    EXPECT_EQ(Contents(), "");
    // Only the item of "b" is recycled; the one whose releaser threw is not handed back.
    EXPECT_EQ(spareItems.Count(), 1);
    EXPECT_EQ(log.Take("stuck"), 1);
    EXPECT_EQ(log.Take("DataCache.ReleaseValue error: 'a'"), 1);
}

TEST_F(DataCacheTest, AReleaserMayCallBackIn)
{
    Fill("abcd");
    whileReleasing = [this](char letter) {
        if (letter == 'b') {
            EXPECT_EQ(cache.Get("a"), 0);
            EXPECT_FALSE(cache.Remove("b"));
            // Takes the item that has just been recycled.
            cache.Add("a", 'A');
            cache.Remove("c");
        }
    };
    // Counts "a", "b" and "d". The releaser of "b" removed "c" itself, and the "A" it added
    // survives the sweep that was under way.
    EXPECT_EQ(cache.Sweep(All), 3);
    EXPECT_EQ(released, "abcd");
    EXPECT_EQ(Contents(), "A");
}

TEST_F(DataCacheTest, RemovesWithoutReleasingOnRequest)
{
    Fill("abcd");
    cache.IncreaseImmortalCount("a");
    // Holding the item lets it go back in under another key, with its immortal count intact.
    const Shared<Cache::Item> item = Info("a").target;
    EXPECT_TRUE(cache.Remove("a", false));
    EXPECT_TRUE(cache.AddItem("renamed", item));
    EXPECT_EQ(Info("renamed").immortalCount, 1);

    const auto allButA = [](const Cache::ItemInfo& info) {
        // A predicate that throws keeps its entry: "c" stays, the error does not reach the caller,
        // and "b" and "d" are still removed.
        return info.value == 'c' ? throw std::runtime_error("cannot tell") : info.value != 'a';
    };
    EXPECT_EQ(cache.RemoveAll(allButA, false), 2);
    EXPECT_EQ(Contents(), "ac");
    EXPECT_EQ(released, "");
    EXPECT_EQ(spareItems.Count(), 2);
    // The callback accepts "renamed" and turns down the other key, which leaves a count of 1.
    EXPECT_EQ(cache.ForEach([](const std::string& key, char) { return key == "renamed"; }), 1);
}

TEST_F(DataCacheTest, AsksBySnapshotAndTakesCompoundKeys)
{
    using Tiles = DataCache<std::pair<int32_t, int32_t>, int32_t>;
    const auto onlyColumnOne = [](const Tiles::ItemInfo& info) { return info.key.first == 1 ? Flag::Yes : Flag::No; };
    // This callback gets a snapshot of the entry with its key, not just the value, so it can
    // decide by column. Without a releaser or allocator the cache must still sweep and clear.
    Tiles tiles({.collectableAltFunc = onlyColumnOne});
    tiles.Add({1, 5}, 15);
    tiles.Add({2, 5}, 25);
    EXPECT_EQ(tiles.Sweep(ForceCollect), 1);
    EXPECT_EQ(tiles.Get({2, 5}), 25);
    tiles.Clear();
    EXPECT_EQ(tiles.Count(), 0);
}

class DataCacheAllocations : public testing::Test {
protected:
    void SetUp() override { Testing::SkipWhereTheHeapIsNotCounted(); }
};

TEST_F(DataCacheAllocations, ACachesSweepTakesBackAllThatItHoldsWithoutTheHeap)
{
    DataCache<int32_t, int32_t> cache;
    constexpr int32_t kEntries = 300;
    for (int32_t i = 0; i < kEntries; ++i) {
        cache.Add(i, i);
    }
    // Read after the fill, so that the growth of the cache is not charged to the sweep.
    const uint64_t before = Testing::AllocationCount();
    EXPECT_EQ(cache.Sweep(DataCacheSweepLevel::All), kEntries);
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    EXPECT_EQ(cache.Count(), 0);
}

} // namespace
} // namespace OrvenKit
