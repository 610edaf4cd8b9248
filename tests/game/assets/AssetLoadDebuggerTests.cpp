/*
 * Tests the asset load debugger in two settings: inside a started game, whose asset system it must
 * leave alone, and in a bare scene, where it brings that system up and takes it down itself. Most
 * checks read the log, from which Take removes the matching entries and returns how many there
 * were, so the order of the Take calls matters. The dumps are tested by filling the shared records
 * manager with known records, which each test that makes asset objects deletes again.
 */
#include "engine/assets/Bundle.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Bytes.h"
#include "engine/platform/Files.h"
#include "engine/scene/SceneObject.h"
#include "game/assets/AssetSystemSetup.h"
#include "game/assets/GOU_AssetLoadDebugger.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/assets/bundles/AssetBundleManifest.h"
#include "kit/core/assets/memory/AssetMemoryProfilerMethods.h"
#include "kit/core/assets/memory/AssetMemoryRecordsManager.h"
#include "kit/core/assets/records/AssetObject.h"
#include "kit/core/assets/records/AssetReference.h"
#include "kit/core/locale/LocalPrefs.h"

#include "support/game/AssetTest.h"
#include <algorithm>
#include <string>
#include <vector>

using namespace Engine;
using namespace GOUtility;
using namespace OrvenKit;

namespace {

constexpr std::string_view kAimMarker = "Assets/Resources/Prefab/exp/prefab_aim_at.prefab";

TEST(AssetLoadDebuggerSizes, PadTheFigureToItsUnit)
{
    struct Case {
        int64_t size;
        std::string_view text;
    };
    // The unit is chosen before the figure is rounded: 1048575 is one byte short of a megabyte, so
    // it stays in KB, and 1023.999 is then written as 1024.00. A minus sign goes before the
    // padding, as in -001.50 KB for -1536.
    for (const Case& c : {Case{12, "000012  B"}, Case{1023, "001023  B"}, Case{1024, "001.00 KB"},
                          Case{1536, "001.50 KB"}, Case{1048575, "1024.00 KB"}, Case{1048576, "001.00 MB"},
                          Case{1073741824, "001.00 GB"}, Case{-12, "-012 B"}, Case{-1536, "-001.50 KB"}}) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(GOU_AssetLoadDebugger::FormatMemorySize(c.size), c.text);
    }
}

class AssetLoadDebugger : public Testing::AssetTest {
protected:
    // Created after the base fixture is constructed, so the component wakes in a game whose
    // bundles are already loaded.
    Ref<GOU_AssetLoadDebugger> debugger = SceneObject::Create("debugger")->AddComponent<GOU_AssetLoadDebugger>();
};

TEST_F(AssetLoadDebugger, InAStartedGameOnlyLoadsAndLetsGo)
{
    RunFrames(1);
    EXPECT_EQ(log.Take("GOU_AssetLoadDebugger.Awake"), 1);
    EXPECT_EQ(log.Take("ABMApi is already loaded."), 1);
    EXPECT_EQ(log.Take("DBLocale"), 0) << "nothing is set up again";

    GOU_AssetLoadDebugger::LoadAssetAtPath(kAimMarker);
    EXPECT_EQ(log.Take("GOU_AssetLoadDebugger: load " + std::string(kAimMarker) + "."), 1);
    ASSERT_EQ(debugger->loadedAssets().size(), 1U) << "the debugger in the scene is the one that loads";
    // Only a path was given; the loader and the type of the asset were worked out from it.
    EXPECT_EQ(debugger->m_assetReferencePath.loaderType, LoaderType::Prefab);
    EXPECT_EQ(debugger->m_assetReferencePath.assetType, "Engine.SceneObject");
    EXPECT_TRUE(debugger->loadedAssets()[0]->isLoaded());

    // Clearing the path makes the reference unloadable, so LoadAsset returns without adding to the
    // list, which still holds the marker from before.
    debugger->SetAssetReferencePath("");
    EXPECT_FALSE(debugger->IsLoadable());
    debugger->LoadAsset(false);
    EXPECT_EQ(debugger->loadedAssets().size(), 1U) << "an empty reference loads nothing";

    GOU_AssetLoadDebugger::ClearAll();
    EXPECT_EQ(log.Take("GOU_AssetLoadDebugger: unload 1."), 1);
    EXPECT_TRUE(debugger->loadedAssets().empty());
    Stop();
    EXPECT_EQ(log.Take("OnApplicationQuit"), 0) << "what the game set up, the game takes down";
}

TEST_F(AssetLoadDebugger, ListsABundleByItsIdAndSaysWhenItIsNotOpen)
{
    // Bundle ids are passed as hexadecimal text, which is why the guid below is formatted with
    // {:x}.
    GOU_AssetLoadDebugger::DumpAssetBundle("7fff");
    EXPECT_EQ(log.Take("AssetBundle '7fff' has not been load."), 1);

    // The load is what opens the bundle. Without it the listing would end in the same "has not
    // been load" answer as above.
    GOU_AssetLoadDebugger::LoadAssetAtPath(kAimMarker);
    const Shared<BundleInfo> bundle = ABMApi::GetAssetBundleManifest()->Find(kAimMarker);
    ASSERT_TRUE(bundle);
    GOU_AssetLoadDebugger::DumpAssetBundle(fmt::format("{:x}", bundle->guid));
    EXPECT_EQ(log.Take(fmt::format("Load asset from bundle: '{}' : 'Prefab', succeeded: True", kAimMarker)), 1);
}

/// A bundle's listing passes over an entry of a kind that is not loaded, as a compute shader is, and goes on to the
/// next.
TEST_F(AssetLoadDebugger, ABundlesListingPassesOverAnEntryThatIsNotLoaded)
{
    // The new bundle rule is appended to the game's own package description, so the game still has
    // its usual content to start with, and the folder prefix gathers the three test assets in one
    // bundle.
    RestartWithContentPackedApart({
        {"package.lua",
         Files::ReadText(BRIGHTMOOR_SOURCE_DIR "/content/package.lua") + R"(bundle("mixed", {"Test/Mixed/"}))"},
        {"templates/test_mixed.lua", R"(use "objects"
            template("Test/Mixed/a", node "a" {})
            asset("Test/Mixed/b.compute", data "ShaderVariantCollection" {variants = {}})
            template("Test/Mixed/c", node "c" {}))"},
    });
    const std::string_view first = "Assets/Resources/Test/Mixed/a.prefab";
    GOU_AssetLoadDebugger::LoadAssetAtPath(first);
    const Shared<BundleInfo> bundle = ABMApi::GetAssetBundleManifest()->Find(first);
    ASSERT_TRUE(bundle);
    // The order matters to the test: with b between a and c, a listing that stopped at b would
    // never reach c.
    ASSERT_EQ(ABMApi::GetLoadedAssetBundle(bundle->guid)->assetPaths(),
              (std::vector<std::string>{std::string(first), "Assets/Resources/Test/Mixed/b.compute",
                                        "Assets/Resources/Test/Mixed/c.prefab"}));
    GOU_AssetLoadDebugger::DumpAssetBundle(fmt::format("{:x}", bundle->guid));
    const std::string listed = LogFileText();
    EXPECT_NE(listed.find("Load asset from bundle: 'Assets/Resources/Test/Mixed/c.prefab' : 'Prefab', succeeded: True"),
              std::string::npos);
    // The closing quote ties the search to the form of a listing line, which puts the path in
    // quotes.
    EXPECT_EQ(listed.find("b.compute'"), std::string::npos);
}

TEST_F(AssetLoadDebugger, TheMemoryLevelPicksWhatIsTraced)
{
    namespace Profiler = AssetMemoryProfilerMethods;
    // Empty until a level calls the setter. An empty optional does not equal false, so the first
    // case also proves that the level sets the switch and does not merely leave it off.
    std::optional<bool> renderTextures;
    Profiler::renderTextureMemoryTracing() = {[&] { return renderTextures.value_or(false); },
                                              [&](bool on) { renderTextures = on; }};
    struct Case {
        int32_t level;
        bool scenes, textures;
    };
    // The levels are no rising scale: 50 traces scenes only, 100 textures only, and 5 neither,
    // though control stays on. 0 comes last, so that it has something to turn off.
    for (const Case& c :
         {Case{5, false, false}, Case{50, true, false}, Case{100, false, true}, Case{0, false, false}}) {
        SCOPED_TRACE(c.level);
        GOU_AssetLoadDebugger::MemoryControlLevel(c.level);
        EXPECT_EQ(Profiler::memoryControlEnabled(), c.level != 0);
        EXPECT_EQ(Profiler::sceneMemoryTracing().get(), c.scenes);
        EXPECT_EQ(renderTextures, c.textures);
    }
    // Takes away what the loop logged, so that the counts below are those of Report alone.
    log.Take("memoryControlEnabled");
    // The texture tracing of the game's set-up says when its switch changes.
    log.Take("TraceableRenderTexture.memoryTracingEnabled");
    // The last case left the textures' tracing off, hence the False in the report.
    GOU_AssetLoadDebugger::Report();
    EXPECT_EQ(log.Take("TraceableRenderTexture.memoryTracingEnabled: False"), 1);
    EXPECT_EQ(log.Take("AssetMemoryRecordsManager dump end."), 1);
}

TEST_F(AssetLoadDebugger, ADumpLogsItsObjectsThirtyLinesAtATime)
{
    AssetMemoryRecordsManager& records = AssetMemoryRecordsManager::sharedInstance();
    std::vector<HandleRef<AssetObject>> made;
    // The started game may hold records of its own, so the count is filled up to 65 instead of
    // adding 65. That makes pieces of 30, 30 and 5 lines, numbered 0000 to 0064.
    while (records.assetObjectCount() < 65) {
        made.push_back(AssetObject::New(Create<TextAsset>(ByteView()), {}));
    }
    ASSERT_EQ(records.assetObjectCount(), 65);
    GOU_AssetLoadDebugger::Dump();
    // Taking the entry that holds a line shows which lines shared it: pieces end after the 30th and the 60th.
    EXPECT_EQ(log.Take("-[0064]"), 1);
    EXPECT_EQ(log.Take("-[0060]"), 0);
    EXPECT_EQ(log.Take("-[0059]"), 1);
    EXPECT_EQ(log.Take("-[0030]"), 0);
    EXPECT_EQ(log.Take("AssetMemoryRecordsManager report begin:"), 1);
    EXPECT_EQ(log.Take("] size: "), 0);
    EXPECT_EQ(log.Take("AssetMemoryRecordsManager report end."), 1);
    // The manager is shared, so records made by hand are given back by hand.
    for (HandleRef<AssetObject>& record : made) {
        AssetObject::Delete(record);
    }
}

/// An object loaded while the memory was not traced has no size: the report marks it, and the total leaves it out.
TEST_F(AssetLoadDebugger, AnObjectWhoseSizeIsNotKnownAddsNothingToTheTotal)
{
    // Tracing must be off before the objects are made, since that is when a size would be taken.
    GOU_AssetLoadDebugger::MemoryControlLevel(0);
    std::vector<HandleRef<AssetObject>> made;
    for (int i = 0; i < 3; ++i) {
        made.push_back(AssetObject::New(Create<TextAsset>(ByteView()), {}));
    }
    GOU_AssetLoadDebugger::Dump();
    EXPECT_TRUE(log.Contains("] size: ??????  B, type: "));
    EXPECT_EQ(log.Take("assetObj.totalSize: 0 B\n"), 1);
    for (HandleRef<AssetObject>& record : made) {
        AssetObject::Delete(record);
    }
}

/// The ledger lists the records of live objects first, scenes before the other kinds and the largest first, with their
/// ids in a column of twenty and a size not known as question marks.
TEST_F(AssetLoadDebugger, TheLedgerListsLiveRecordsFirstThenScenesThenTheLargest)
{
    AssetMemoryRecordsManager& records = AssetMemoryRecordsManager::sharedInstance();
    HandleRef<AssetObject> loaded = AssetObject::New(Create<TextAsset>(ByteView()), {});
    const auto object = [] { return Create<TextAsset>(ByteView()); };
    records.AddRef("small-texture", object(), AssetType::Texture, 10);
    records.AddRef("large-texture", object(), AssetType::Texture, 30);
    records.AddRef("scene", object(), AssetType::Level, 5);
    // This record has no live object. Its 99 is the largest size of all, yet it must come last,
    // just as the scene comes first with only 5: being alive counts before kind, and kind before
    // size. The -1 below stands for a size not known and sorts after 10.
    records.AddRef("gone-texture", nullptr, AssetType::Texture, 99);
    records.AddRef("unsized-texture", object(), AssetType::Texture, -1);
    GOU_AssetLoadDebugger::Dump();
    const std::string text = LogFileText();
    std::vector<size_t> places;
    // The lines are in the order expected, not the order of adding. One space follows the colon,
    // then the id is right-aligned: large-texture has 13 letters, so 7 more spaces fill its
    // column.
    for (const std::string_view line :
         {"id:                scene,", "id:        large-texture,", "id:        small-texture,",
          "size: ??????  B, id:      unsized-texture,", "id:         gone-texture,"}) {
        places.push_back(text.find(line));
        // A line not found gives npos, the largest size_t, which in last place would still pass as
        // sorted, so each place is checked by itself.
        EXPECT_NE(places.back(), std::string::npos) << line;
    }
    EXPECT_TRUE(std::ranges::is_sorted(places));
    AssetObject::Delete(loaded);
}

TEST_F(AssetLoadDebugger, AsksForTheFullBundleCheckOnlyWithDebugOutput)
{
    constexpr std::string_view kRequest = "__FULLCHECK_ALL_ASSETBUNDLES";
    // The refusal is tested first: once the request is written it stays in the preferences, and a
    // later call that wrote nothing could not be told apart.
    UDebug::SetEnable(false, false);
    GOU_AssetLoadDebugger::CheckAllAssetBundle();
    EXPECT_EQ(LocalPrefs::GetInt(kRequest), 0);
    UDebug::SetEnable(true, false);
    GOU_AssetLoadDebugger::CheckAllAssetBundle();
    // The call itself checks no bundle. It leaves this mark in the preferences, and the log line
    // puts the check off to the next start.
    EXPECT_EQ(LocalPrefs::GetInt(kRequest), 1);
    EXPECT_EQ(log.Take("Will check all assetbundles after next application reboot."), 1);
}

/// A test scene: the game's start has not run.
class AssetLoadDebuggerAlone : public Testing::KitTest {
protected:
    AssetLoadDebuggerAlone() { Testing::RestartWithUnpackedAssets(*this); }
};

TEST_F(AssetLoadDebuggerAlone, BringsTheAssetSystemUpLoadsThroughItAndTakesItDown)
{
    // With no game started, the component finds no asset system and sets one up on waking: the
    // bundles, the locale and the late update that drives loading.
    const Ref<GOU_AssetLoadDebugger> debugger = SceneObject::Create("debugger")->AddComponent<GOU_AssetLoadDebugger>();
    RunFrames(1);
    EXPECT_TRUE(ABMApi::loaded());
    EXPECT_EQ(log.Take("DBLocale: "), 1);
    EXPECT_EQ(log.Take("RegisterGlobalLateUpdate: LateUpdate"), 1);

    debugger->SetAssetReferencePath(kAimMarker);
    // Called with true, the load need not be done on return, so the test runs frames until the
    // handle says it is loaded.
    debugger->LoadAsset(true);
    ASSERT_EQ(debugger->loadedAssets().size(), 1U);
    const HandleRef<AssetReference> marker = debugger->loadedAssets()[0];
    EXPECT_TRUE(RunUntil([&] { return marker->isLoaded(); })) << "its own late update drives the load";
    // The counterpart of the started game, where stopping logs no OnApplicationQuit: here the
    // debugger owns the set-up, so it unregisters its late update and the bundles' interface is no
    // longer valid.
    Stop();
    EXPECT_EQ(log.Take("OnApplicationQuit"), 1);
    EXPECT_EQ(log.Take("UnregisterGlobalLateUpdate: Main.LateUpdate"), 1);
    EXPECT_FALSE(ABMApi::valid());
}

} // namespace
