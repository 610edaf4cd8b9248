/*
 * Runs bundles through closes, sweeps and reductions of the cache, and checks which stay open and
 * what becomes of the objects and references taken from them. A test fills a shelf with numbered
 * text bundles, starts the library, and opens them by Load, which leaves a reference, or by Touch,
 * which leaves them unused. Hooks and slots let it play the host, which can end a pass early or
 * refuse to give up a bundle.
 */
#include "dynamo/LibraryTest.h"

#include "dynamo/bundles/AssetRequestQueue.h"
#include "engine/core/Clock.h"
#include "engine/core/Time.h"

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace Dynamo {

using BundleSweeping = LibraryTest;

// The returned reference reads false once the object is gone. An object survives its bundle when
// the load was not strong or strong references are off. With the isolated-node setting on, a
// strong load of bundle 3 leaves its object alive too, while bundle 8, flagged Ref_0, still takes
// its object along.
TEST_F(BundleSweeping, ObjectsOutliveTheirBundleWhenNobodyCountedThem)
{
    shelf.AddText(8, {.flags = BundleFlags::Ref_0});
    StartWithTexts(3);
    const auto loadAndLetGo = [](uint64_t guid, AssetLoadFlag flags) {
        const HandleRef<AssetObject> asset = Load(guid, flags);
        const Ref<Object> object = asset->obj();
        asset->UnloadWeak();
        ABMApi::Sweep(true);
        EXPECT_EQ(OpenCount(), 0U);
        return object;
    };
    EXPECT_TRUE(loadAndLetGo(1, AssetLoadFlag::None));
    EXPECT_FALSE(loadAndLetGo(2, kStrong));
    settings().BundleUnloadWithAssetsOnlyForIsolatedNode = true;
    EXPECT_TRUE(loadAndLetGo(3, kStrong));
    EXPECT_FALSE(loadAndLetGo(8, kStrong));
    settings().DisableStrongReferences = true;
    EXPECT_TRUE(loadAndLetGo(8, kStrong));
}

// A record held across a close can still be read, but it no longer counts for the bundle that the
// next load opens. Were its unload passed on, the new record's count of 1 would fall to 0 and a
// sweep could close a bundle in use.
TEST_F(BundleSweeping, RecordsFromBeforeACloseKeepTheirObjectsAndReleaseNothing)
{
    StartWithTexts(1);
    const HandleRef<AssetObject> before = Load(1);
    ABMApi::Close();
    EXPECT_EQ(TextOf(before), "text 1");
    const HandleRef<AssetObject> after = Load(1);
    before->UnloadWeak();
    EXPECT_EQ(RefsOf(1), 1);
    EXPECT_EQ(TextOf(after), "text 1");
}

TEST_F(BundleSweeping, NoSweepTakesAnImmortalAPinnedOrAReferencedBundle)
{
    shelf.AddText(8, {.flags = BundleFlags::Immortal});
    StartWithTexts(3);
    Touch(8);
    Touch(1);
    Load(2);
    const auto command = [](const char* name) {
        return ABMApi::slots().Func_SetAssetBundleStatusFromJSON(1, Value::Map{{name, 0}});
    };
    // Pins are counted: three pins less one unpin leave 2. An unknown command answers false.
    EXPECT_TRUE(command("pin") && command("pin") && command("pin") && command("unpin") && !command("paint"));
    EXPECT_EQ(StatusOf(1)["pinned"], Value(2));
    EXPECT_FALSE(ABMApi::slots().Func_SetAssetBundleStatusFromJSON(1, Value("pin"))) << "commands come in a map";

    const std::vector<std::function<void()>> sweeps = {
        [&] { RunSeconds(9); },
        [&] { ABMApi::Sweep(true); },
        [&] { bundles().UnloadUnused(); },
        [&] { bundles().ReduceBundleCacheSize(-1); },
        [&] {
            settings().DisableDeferredABSweeping = true;
            RunSeconds(25);
        },
    };
    for (const auto& sweep : sweeps) {
        // Bundle 3 has nothing to keep it, so its closing proves that the pass really ran; each
        // round has to open it again.
        Touch(3);
        sweep();
        EXPECT_THAT((std::vector{IsOpen(8), IsOpen(1), IsOpen(2), IsOpen(3)}), ElementsAre(true, true, true, false));
    }
    // Without pins nothing holds bundle 1. While sweeping is disabled even Sweep(true) leaves it
    // open, but UnloadUnused does not heed that switch.
    command("release_pins");
    ABMApi::SetSweepEnabled(false);
    ABMApi::Sweep(true);
    EXPECT_TRUE(IsOpen(1));
    bundles().UnloadUnused();
    EXPECT_FALSE(IsOpen(1));
}

// Bundle 1 is unused throughout. The same 25 seconds that close it at the end must leave it open
// while the three reads are under way.
TEST_F(BundleSweeping, NoPassRunsWhileTheEngineReadsAnAsset)
{
    // The engine reads one large asset a frame, so that the last of three is read two frames after the others began.
    for (const uint64_t guid : {2, 3, 4}) {
        AddLargeText(shelf, guid);
    }
    StartWithTexts(1);
    Touch(1);
    for (const uint64_t guid : {2, 3, 4}) {
        LoadAsync(guid, Note());
    }
    const AssetRequestQueue& requests = AssetBundleManager::sharedInstance().requests();
    ASSERT_TRUE(RunUntil([&] { return requests.curAssetLoadAsyncReqCount() == 3; }, 10));
    // Short of the thirty seconds after which a reading is given up.
    Clock::Advance(25);
    RunFrames(1);
    EXPECT_TRUE(IsOpen(1));
    ASSERT_TRUE(RunUntilNoted(3));
    RunSeconds(25);
    EXPECT_FALSE(IsOpen(1));
}

TEST_F(BundleSweeping, AnIncrementalPassStopsWhenTimeIsUpOrAsTheHostSays)
{
    StartWithTexts(10);
    for (uint64_t guid = 1; guid <= 10; ++guid) {
        Touch(guid);
    }
    int passes = 0;
    hooks().OnBundleCacheSweepStart = [] {};
    hooks().OnBundleCacheSweepEnd = [&] { ++passes; };
    const auto runPass = [&] {
        for (const int before = passes; passes == before && Time::frameCount() < 10000;) {
            RunFrames();
        }
    };

    // Time is up from the start, yet the pass still closes the bundle it has reached: 10 - 1 = 9.
    hooks().ItsTimeToABMStepFowardHook = [](auto...) { return false; };
    runPass();
    EXPECT_EQ(OpenCount(), 9U);

    // Once over its budget, a pass stays over it, though the frame's time comes back.
    int32_t asked = 0;
    hooks().ItsTimeToABMStepFowardHook = [&](auto...) { return asked == 0 ? std::optional(false) : std::nullopt; };
    // The first question comes over budget and is refused; after it the hook no longer says that
    // time is up. If the pass judged its time anew, the second bundle would be let go and fewer
    // than 9 would stay.
    ABMApi::slots().OnBundleUnloadPreCheck = [&](const BundleInfo&, bool overBudget) {
        ++asked;
        return !overBudget;
    };
    runPass();
    EXPECT_EQ(OpenCount(), 9U);

    hooks().ItsTimeToABMStepFowardHook = nullptr;
    // A pass now has room for four bundles, so 9 - 4 = 5. The fifth is asked about over budget and
    // refused.
    ABMApi::slots().OnBundleUnloadPreCheck = [](const BundleInfo&, bool overBudget) { return !overBudget; };
    runPass();
    EXPECT_EQ(OpenCount(), 5U);

    ABMApi::slots().OnBundleUnloadPreCheck = nullptr;
    // With no check to refuse it, the bundle at which time runs out goes too, which makes five: 5
    // - 5 = 0.
    runPass();
    EXPECT_EQ(OpenCount(), 0U);
}

// All three bundles are unused when the pass begins, so a bundle's references have to be looked at
// again just before it is closed, not just when the pass starts.
TEST_F(BundleSweeping, ABundleTakenUpAgainDuringAPassStaysOpen)
{
    StartWithTexts(3);
    for (const uint64_t guid : {1, 2, 3}) {
        Touch(guid);
    }
    // Asked about the first, the host takes up the others.
    std::vector<HandleRef<AssetObject>> held;
    ABMApi::slots().OnBundleUnloadPreCheck = [&](const BundleInfo& info, bool) {
        for (const uint64_t guid : {1, 2, 3}) {
            if (held.size() < 2 && guid != info.guid) {
                held.push_back(Load(guid));
            }
        }
        return true;
    };
    for (int frame = 0; frame < 2000 && OpenCount() == 3; ++frame) {
        RunFrames();
    }
    EXPECT_EQ(OpenCount(), 2U);
    for (const HandleRef<AssetObject>& asset : held) {
        EXPECT_EQ(TextOf(asset).substr(0, 5), "text ");
        EXPECT_TRUE(IsOpen(asset->abRef().guid));
    }
    ABMApi::slots().OnBundleUnloadPreCheck = nullptr;
    for (HandleRef<AssetObject>& asset : held) {
        AssetObject::Delete(asset);
    }
}

TEST_F(BundleSweeping, AFramesPassStopsAtTheFifthOpenBundleWhateverFailedOnesItTakesFirst)
{
    for (uint64_t guid = 11; guid <= 16; ++guid) {
        shelf.AddText(guid, {});
    }
    StartWithTexts(10);
    for (uint64_t guid = 11; guid <= 16; ++guid) {
        std::filesystem::remove(BundleShelf::FileOf(guid));
        EXPECT_FALSE(Load(guid));
    }
    EXPECT_EQ(log.Take("NativeDecompressBundle error input file!"), 6);
    for (uint64_t guid = 1; guid <= 10; ++guid) {
        Touch(guid);
    }
    // Four bundles a frame, and the one at which the pass stops; a record that never opened costs nothing.
    settings().DisableDeferredABSweeping = true;
    std::vector<size_t> openAfterPasses;
    hooks().OnBundleCacheSweepStart = [] {};
    hooks().OnBundleCacheSweepEnd = [&] { openAfterPasses.push_back(OpenCount()); };
    // Six failed records are more than the five bundles that a pass closes. If they counted, the
    // first pass would be used up before it reached an open bundle; as they do not, the pass that
    // closes the first one leaves 10 - 5 = 5.
    ASSERT_TRUE(RunUntil([&] { return OpenCount() < 10; }, 60));
    EXPECT_EQ(openAfterPasses.back(), 5U);
    EXPECT_EQ(ABMApi::slots().Func_GetAssetBundleStatus(16).second, "Invalid") << "the failed ones went first";
}

TEST_F(BundleSweeping, TheHostMayKeepAnUnusedBundle)
{
    StartWithTexts(1);
    Touch(1);
    // Operations are asked for by their bits, negated; 0 and 1 further down are plain answers. The
    // handler captures this variable by reference, so each assignment changes the host's next
    // answer.
    int32_t answer = -BitsOf(CollectOP::KeepAlive | CollectOP::Skip | CollectOP::Weak);
    ABMApi::SetExtraCheckBundleIsCollectableHandler([&](const BundleCacheItem&, int32_t) { return answer; });
    ABMApi::Sweep(true);
    ABMApi::Sweep(true);
    EXPECT_EQ(StatusOf(1)["extraCollectable"], Value(2));
    EXPECT_EQ(StatusOf(1)["weakref"], Value(2));
    // A touch wipes out the skips but not the weak holds, which still number 2 after the next
    // sweep.
    Touch(1);
    EXPECT_TRUE(StatusOf(1)["extraCollectable"].isNull());
    // Skipped alone, it is not held weakly once more; and an answer of none keeps it as it is.
    answer = -BitsOf(CollectOP::KeepAlive | CollectOP::Skip);
    ABMApi::Sweep(true);
    EXPECT_EQ(StatusOf(1)["extraCollectable"], Value(1));
    EXPECT_EQ(StatusOf(1)["weakref"], Value(2));
    // It may also have the bundle count as used.
    RunSeconds(5);
    const int32_t untouchedSince = ABMApi::GetAssetBundleCacheInfo(1).lastTouchedTime;
    answer = -BitsOf(CollectOP::KeepAlive | CollectOP::Touch);
    ABMApi::Sweep(true);
    EXPECT_GT(ABMApi::GetAssetBundleCacheInfo(1).lastTouchedTime, untouchedSince);
    answer = 0;
    ABMApi::Sweep(true);
    EXPECT_TRUE(IsOpen(1));
    // An answer above 0 lets the bundle go, although it still has its two weak holds.
    answer = 1;
    ABMApi::Sweep(true);
    EXPECT_FALSE(IsOpen(1));
}

TEST_F(BundleSweeping, TheHostWeighsABundleByItsSkipsInASweepAloneAndMayKeepItFromAReduction)
{
    StartWithTexts(3);
    for (const uint64_t guid : {1, 2, 3}) {
        Touch(guid);
    }
    constexpr int32_t kReducing = 0;
    constexpr int32_t kSweeping = 1;
    struct Seen {
        int32_t weak = 0;
        float weight = 0;
        bool operator==(const Seen&) const = default;
    };
    std::map<std::pair<uint64_t, int32_t>, Seen> seen;
    ABMApi::SetExtraCheckBundleIsCollectableHandler([&](const BundleCacheItem& item, int32_t mode) {
        const uint64_t guid = item.bundle->guid;
        seen[{guid, mode}] = {item.refCount, item.collectableWeight};
        if (mode == kSweeping) {
            return guid == 1 ? -BitsOf(CollectOP::KeepAlive | CollectOP::Skip | CollectOP::Weak)
                             : -BitsOf(CollectOP::KeepAlive);
        }
        // In a reduction only an answer above none lets the bundle go.
        return std::array{0, 1, -BitsOf(CollectOP::KeepAlive)}.at(guid - 1);
    });
    ABMApi::Sweep(true);
    ABMApi::Sweep(true);
    EXPECT_EQ((seen[{1, kSweeping}]), (Seen{1, -1})) << "held weakly and skipped once, by the first sweep";
    EXPECT_EQ((seen[{2, kSweeping}]), (Seen{0, 0}));
    // Asked to leave none, the reduction still leaves two: the host answers 0 for bundle 1 and
    // KeepAlive for bundle 3. The two sweeps gave bundle 1 the two weak holds seen here.
    bundles().ReduceBundleCacheSize(0);
    EXPECT_EQ((seen[{1, kReducing}]), (Seen{2, 0})) << "a reduction weighs no skips";
    EXPECT_THAT((std::vector{IsOpen(1), IsOpen(2), IsOpen(3)}), ElementsAre(true, false, true));
}

TEST_F(BundleSweeping, AReductionTakesTheYoungest)
{
    StartWithTexts(4);
    // Age goes by opening, not by latest use. The bundles open in the order 3, 1, 4, 2, so a cut
    // from four to two closes 4 and 2; if use counted, the second round of touches would make it 3
    // and 4.
    for (const uint64_t guid : {3, 1, 4, 2}) {
        Touch(guid);
        RunFrames(2);
    }
    for (const uint64_t guid : {1, 2, 3, 4}) {
        Touch(guid);
    }
    hooks().OnBundleCacheSweepStart = [] { ADD_FAILURE() << "a reduction is no sweep to the host"; };
    bundles().ReduceBundleCacheSize(2);
    EXPECT_THAT((std::vector{IsOpen(1), IsOpen(2), IsOpen(3), IsOpen(4)}), ElementsAre(true, false, true, false));
}

TEST_F(BundleSweeping, TheLockHashNamesWhatWasReferenced)
{
    StartWithTexts(3);
    Touch(1);
    Touch(2);
    using enum BundleRefFlags;
    std::vector<uint64_t> deps(33, 0);
    deps[2] = 3;
    deps[32] = 2;
    std::vector<BundleRefFlags> flags(33, None);
    // Bit 0 stands for bundle 1 itself. Bundle 3 was never opened, so its reference fails with a
    // log line and sets no bit.
    EXPECT_EQ(ABMApi::RefBundle(1, deps, None, flags, "test"), 0b11) << "dependency 32 wraps to bit 1";
    EXPECT_EQ(log.Take("ABM: inc_ref: 3"), 1);

    flags[2] = Disable;
    EXPECT_TRUE(ABMApi::UnrefBundle(1, deps, None, flags, 0b11, "test"));
    // Without dependencies the release comes to bit 0 alone, 1 against the 3 handed in, and is
    // refused. The count was already 0 and does not go below it.
    EXPECT_FALSE(ABMApi::UnrefBundle(1, {}, None, {}, 0b11, "surplus"));
    EXPECT_EQ(log.Take("hint: 'surplus'") + log.Take("checkhash error: 1, 1 VS. 3"), 2);
    EXPECT_EQ(RefsOf(1), 0);
}

} // namespace Dynamo
