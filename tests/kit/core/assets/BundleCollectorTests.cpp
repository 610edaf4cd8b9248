/*
 * Exercises the collector that decides whether a bundle may be collected while other bundles still
 * need it. The fixture plays the bundle library: it fills the API slots, and ABMGC::Setup() hands
 * it a reference table and a verdict handler in return. Tests then put bundles in the cache,
 * announce references through the table, report unloads through the slots and ask the handler for
 * a verdict. Holders recorded by the collector last until an unload or a reset, so tests with
 * several cases reset it and clear the cache between them.
 */
#include "kit/base/logging/UDebug.h"
#include "kit/core/assets/bundles/ABMGC.h"
#include "support/kit/KitTest.h"

#include <array>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace OrvenKit {
namespace {

// Verdicts of the handler. Collect means that the collector has no objection. Two negative
// verdicts also occur below: -9 while a held bundle is spared, and -4 once it is made weak.
constexpr int32_t kCollect = 1;
constexpr int32_t kKeep = 0;

/// Stands in for the bundle library.
class BundleCollector : public Testing::KitTest {
protected:
    BundleCollector()
    {
        // The slots must be filled before Setup(), which calls them to install its table and
        // handler. Both setters return the previous value, as an exchange does.
        slots.Func_IsValid = [] { return true; };
        // Looking up an unknown guid inserts an empty item and returns a copy of it, so a
        // dependency that was never loaded is answered with an item without a bundle.
        slots.Func_GetAssetBundleCacheInfo = [this](uint64_t guid) { return cache[guid]; };
        slots.Func_SetBundleRefVTable = [this](auto table) { return std::exchange(vtable, table); };
        slots.Func_SetExtraCheckBundleIsCollectableHandler = [this](auto handler) {
            return std::exchange(check, handler);
        };
        ABMGC::Setup();
    }

    BundleInfo& Load(uint64_t guid, std::vector<uint64_t> dependencies = {}, BundleFlags flags = BundleFlags::None)
    {
        // Replaces only the bundle; the item's reference count and weight survive. The returned
        // reference points at the bundle in the cache, so changes made through it are seen by the
        // collector.
        cache[guid].bundle = MakeShared<BundleInfo>(BundleInfo{.guid = guid, .depGuids = dependencies, .flags = flags});
        return *cache[guid].bundle;
    }

    // The bundle must have been loaded, since its own dependency list is passed as the listed one.
    void Reference(uint64_t guid) { vtable->addRef(guid, cache[guid].bundle->depGuids, {}, {}, "test"); }
    // The item leaves the cache before the unload is reported, while the extracted node keeps the
    // bundle alive until the call returns.
    void Unload(uint64_t guid) { slots.OnBundleUnload(*cache.extract(guid).mapped().bundle, false, 0); }

    ABMApi::Slots& slots = ABMApi::slots();
    std::map<uint64_t, BundleCacheItem> cache;
    std::optional<BundleRefVTable> vtable;
    ABMApi::CollectableChecker check;
};

TEST_F(BundleCollector, ABundleStaysUntilItsLastHolderIsUnloaded)
{
    Load(1, {9, 7, 5, 2});
    Load(7, {9});
    Load(9);
    Load(5, {}, BundleFlags::Immortal);
    Load(2);
    // Bundle 2 has a reference of its own while 1 is referenced, so no hold is recorded for it. It
    // remains collectable after the count returns to 0. The immortal bundle 5 is not held either.
    cache[2].refCount = 1;
    Reference(1);
    cache[2].refCount = 0;
    for (const auto& [guid, verdict] : {std::pair{1, kCollect}, {7, kKeep}, {9, kKeep}, {5, kCollect}, {2, kCollect}}) {
        EXPECT_EQ(check(cache[guid], 0), verdict) << guid;
    }
    // Frees 7 but not 9, which 7 needs as well. That second hold exists although only 1 was
    // referenced; it ends with the unload of 7.
    Unload(1);
    EXPECT_EQ(check(cache[7], 0), kCollect);
    EXPECT_EQ(check(cache[9], 0), kKeep);
    Unload(7);
    EXPECT_EQ(check(cache[9], 0), kCollect);
}

TEST_F(BundleCollector, AHeldBundleIsSparedForSomeSweepsAndThenMadeWeak)
{
    Load(1, {2, 3});
    Load(2, {3}).assetTypeMask = MaskOf(AssetType::Material);
    Reference(1);
    std::vector<int32_t> verdicts;
    for (const float skipped : {0.0f, 3.0f, 4.0f}) {
        // A negative weight tells how many sweeps have passed the bundle over. A material is
        // spared up to 3, so 0 and 3 give -9 and 4 gives -4.
        cache[2].collectableWeight = -skipped;
        verdicts.push_back(check(cache[2], 1));
    }
    EXPECT_EQ(verdicts, (std::vector{-9, -9, -4}));
    // A reset forgets the holders, so the same bundle becomes collectable at once.
    ABMGC::Reset();
    EXPECT_EQ(check(cache[2], 1), kCollect);

    EXPECT_TRUE(slots.OnBundleUnloadPreCheck(*cache[2].bundle, false));
    EXPECT_FALSE(slots.OnBundleUnloadPreCheck(*cache[2].bundle, true));
}

TEST_F(BundleCollector, EachKindOfBundleIsSparedForItsOwnNumberOfSweeps)
{
    struct Case {
        const char* what;
        AssetType type;
        BundleFlags flags;
        int32_t sweeps;
    };
    for (const Case& c : {Case{"a texture", AssetType::Texture, BundleFlags::None, 4},
                          Case{"a prefab read from memory", AssetType::Prefab, BundleFlags::LoadFromMemory, 1},
                          Case{"a prefab", AssetType::Prefab, BundleFlags::None, 2},
                          Case{"a level", AssetType::Level, BundleFlags::None, 2},
                          Case{"a material", AssetType::Material, BundleFlags::None, 3}}) {
        SCOPED_TRACE(c.what);
        ABMGC::Reset();
        cache.clear();
        // Bundle 2 needs a dependency of its own, because a held bundle that needs nothing is kept
        // outright and never reaches the counting of sweeps.
        Load(1, {2, 3});
        BundleInfo& held = Load(2, {3}, c.flags);
        held.assetType = c.type;
        held.assetTypeMask = MaskOf(c.type);
        Reference(1);
        // Tests both sides of the limit: a texture is still spared at -4 and made weak at -5.
        // Being read from memory lowers a prefab's limit from 2 to 1.
        cache[2].collectableWeight = static_cast<float>(-c.sweeps);
        EXPECT_EQ(check(cache[2], 1), -9) << "still spared";
        cache[2].collectableWeight = static_cast<float>(-c.sweeps - 1);
        EXPECT_EQ(check(cache[2], 1), -4) << "made weak";
    }
}

TEST_F(BundleCollector, AHolderCountsEitherWayRoundAndNoLongerOnceTheHeldOneIsUnloadedItself)
{
    Load(1, {2});
    Load(2, {1});
    Load(3, {4});
    Load(4);
    Reference(1);
    Reference(3);
    EXPECT_EQ(check(cache[1], 0), kKeep) << "held by the bundle that it needs";
    EXPECT_EQ(check(cache[4], 1), kKeep) << "a held bundle that needs nothing is kept";
    // With a reference of its own the bundle is left to the library's count, so the verdict is
    // collect although 3 still holds it.
    cache[4].refCount = 1;
    EXPECT_EQ(check(cache[4], 0), kCollect) << "one that is referenced itself is the library's to judge";
    cache[4].refCount = 0;

    // Bundle 3 is still loaded and still lists 4, but the hold went with the old 4 and returns
    // only with a new reference.
    Unload(4);
    Load(4);
    EXPECT_EQ(check(cache[4], 0), kCollect) << "loaded again, it starts without the holders it had";
}

TEST_F(BundleCollector, AReferenceHoldsWhatItListsAndAFirstLevelReferenceListingNothingHoldsNothing)
{
    using enum BundleRefFlags;
    struct Case {
        const char* what;
        std::vector<uint64_t> listed;
        BundleRefFlags flags;
        BundleFlags heldFlags;
        int32_t verdict;
    };
    // Bundle 1 depends on 2 in every case, so the verdict turns on the list and the flags alone.
    // An empty list falls back to the bundle's own dependencies for a plain reference, but not for
    // a first-level one.
    for (const Case& c :
         {Case{"a first-level reference with its list", {2}, Ref_0, BundleFlags::None, kKeep},
          Case{"a first-level reference listing nothing", {}, Ref_0, BundleFlags::None, kCollect},
          Case{"a plain reference listing nothing", {}, BundleRefFlags::None, BundleFlags::None, kKeep},
          Case{"a held bundle of the first level", {2}, BundleRefFlags::None, BundleFlags::Ref_0, kCollect}}) {
        SCOPED_TRACE(c.what);
        ABMGC::Reset();
        cache.clear();
        Load(1, {2});
        Load(2, {3}, c.heldFlags);
        vtable->addRef(1, c.listed, c.flags, {}, "test");
        EXPECT_EQ(check(cache[2], 0), c.verdict);
    }

    // A bundle that lists itself among its dependencies does not hold itself.
    ABMGC::Reset();
    cache.clear();
    Load(1, {1, 2});
    Load(2);
    Reference(1);
    EXPECT_EQ(check(cache[1], 0), kCollect);
    EXPECT_EQ(check(cache[2], 0), kKeep);

    // A reference that the library refuses holds all the same, as the library may have taken it in part.
    ABMGC::Reset();
    // The exception reaches the caller, yet the hold must be there afterwards. The reset just
    // before ensures that it comes from this reference.
    slots.Func_RefBundle = [](auto&&...) -> int32_t { throw std::runtime_error("refused"); };
    EXPECT_THROW(Reference(1), std::runtime_error);
    EXPECT_EQ(check(cache[2], 0), kKeep);
    slots.Func_RefBundle = nullptr;
}

TEST_F(BundleCollector, CountsOpeningsAndClosingsInDebugModeAlone)
{
    const BundleInfo& plain = Load(1);
    const BundleInfo& immortal = Load(2, {}, BundleFlags::Immortal);
    for (const int32_t debug : {0, 1}) {
        SCOPED_TRACE(debug == 1 ? "debug mode" : "not in debug mode");
        UDebug::SetEnable(debug == 1, false);
        ABMGC::Reset();
        slots.OnBundleLoaded(plain, true, false);
        slots.OnBundleLoaded(plain, true, true);
        slots.OnBundleLoaded(immortal, false, false);
        slots.OnBundleUnload(plain, true, 0);
        slots.OnBundleUnload(immortal, false, 1);
        const ABMGC::Stat stat = ABMGC::stat();
        // Multiplying by the mode makes each expected figure 0 outside debug mode. Inside it,
        // three loads count as opened, two with the first flag set and one with the second, and
        // one of them is immortal.
        EXPECT_EQ((std::array{stat.open, stat.openFromRequest, stat.openFromMemory, stat.openImmortal}),
                  (std::array{3 * debug, 2 * debug, debug, debug}));
        EXPECT_EQ((std::array{stat.close, stat.closeWithDestroy}), (std::array{2 * debug, debug}));
    }
    EXPECT_EQ(log.Take("ABMGC: Reset"), 2);
    EXPECT_EQ(log.errors().size(), 0U);
    // The same call with 1 as its last argument passed without complaint above; with 0 it raises
    // the assertion.
    slots.OnBundleUnload(immortal, false, 0);
    EXPECT_EQ(log.Take("Assertion failed!"), 1) << "an immortal bundle unloaded as any other is";
}

TEST_F(BundleCollector, StaysOutOfTheLibraryOutsidePlay)
{
    options.application.profile.isPlaying = false;
    Restart();
    ABMApi::Slots& library = ABMApi::slots();
    // The library reports itself valid, so only the profile's isPlaying can be what keeps the
    // collector out.
    library.Func_IsValid = [] { return true; };
    bool tableSet = false;
    library.Func_SetBundleRefVTable = [&tableSet](auto table) {
        tableSet = true;
        return std::optional<BundleRefVTable>(table);
    };
    ABMGC::Setup();
    EXPECT_FALSE(ABMGC::enabled());
    EXPECT_FALSE(tableSet);
    EXPECT_FALSE(library.OnBundleLoaded);
    ABMGC::Reset();
    EXPECT_FALSE(ABMGC::enabled()) << "a reset does not switch it on";
}

TEST_F(BundleCollector, PlainDataNeedsNoReference)
{
    using enum BundleRefFlags;
    BundleInfo& root = Load(1, {}, BundleFlags::Ref_0 | BundleFlags::Immortal);
    root.assetTypeMask = MaskOf(AssetType::Prefab);
    // A first-level bundle holding nothing but prefabs is marked Disable; adding a texture to the
    // mask takes the mark away.
    EXPECT_EQ(AssetBundleRef::FromBundleInfo(root, nullptr), Ref_0 | Disable | Immortal);
    root.assetTypeMask |= MaskOf(AssetType::Texture);
    EXPECT_EQ(AssetBundleRef::FromBundleInfo(root, nullptr), Ref_0 | Immortal);

    BundleInfo& leaf = Load(2, {}, BundleFlags::Ref_1);
    leaf.assetTypeMask = MaskOf(AssetType::Bin);
    // For a second-level bundle the mark depends on the other argument too: the same plain data is
    // marked only when a root is passed along.
    EXPECT_EQ(AssetBundleRef::FromBundleInfo(leaf, nullptr), Ref_1);
    EXPECT_EQ(AssetBundleRef::FromBundleInfo(leaf, &root), Ref_1 | Disable);
}

using BundleReferences = Testing::KitTest;

TEST_F(BundleReferences, WithoutTheCollectorEachFlagOfTheBundleCarriesAsItsOwn)
{
    using enum BundleRefFlags;
    struct Case {
        BundleFlags flags;
        BundleRefFlags carried;
    };
    // LoadFromMemory has no counterpart among the reference flags and is dropped, while combined
    // flags are carried over together.
    for (const Case& c : {Case{BundleFlags::Ref_0, Ref_0}, Case{BundleFlags::Ref_1, Ref_1},
                          Case{BundleFlags::Immortal | BundleFlags::Ref_1, Immortal | Ref_1},
                          Case{BundleFlags::LoadFromMemory, BundleRefFlags::None}}) {
        EXPECT_EQ(AssetBundleRef::FromBundleInfo(BundleInfo{.flags = c.flags}, nullptr), c.carried);
    }
}

} // namespace
} // namespace OrvenKit
