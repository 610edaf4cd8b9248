/*
 * Checks how the asset cache shares one record among the handles of a path, when it ends that
 * record, and when waiting callbacks are served. The fixture goes through the shared AssetManager
 * over two text bundles; the last tests build their own AssetCache with a loader that they
 * control. A handle holds its asset until Free, and background loads note what they got in texts,
 * which the tests then compare.
 */
#include "dynamo/LibraryTest.h"

#include "dynamo/cache/AssetCache.h"
#include "engine/render/materials/Material.h"
#include "engine/render/textures/Texture.h"
#include "engine/scene/SceneObject.h"
#include "kit/core/assets/caches/AssetManager.h"
#include "kit/core/assets/caches/ImageInfo.h"
#include "kit/core/services/ShaderCache.h"
#include "support/engine/TempDir.h"

#include <optional>

namespace Dynamo {

using AssetHandleHelper::Free;

class CachedAssets : public LibraryTest {
protected:
    CachedAssets() { StartWithTexts(2); }

    static AssetManager& assets() { return AssetManager::sharedInstance(); }

    static HandleRef<IAssetHandle> Hold(std::string_view path)
    {
        return assets().Load(path, &TypeOf<TextAsset>(), AssetTag::None, kStrong);
    }

    HandleRef<IAssetHandle> HoldAsync(std::string_view path)
    {
        const auto note = [this](uint32_t, HandleRef<AssetObject> asset) { texts.push_back(TextOf(asset)); };
        return assets().LoadAsync(path, note, &TypeOf<TextAsset>(), AssetTag::None, kStrong);
    }

    // Updates the cache after each second, so that it sees the time pass in small steps and not in
    // one leap.
    void Age(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            RunSeconds(1);
            assets().Update();
        }
    }
};

TEST_F(CachedAssets, AnAssetAgesOutAfterItsLastHandleAndTakesItsBundleAlong)
{
    HandleRef<IAssetHandle> first = Hold("1.txt");
    EXPECT_EQ(log.Take("AssetManager: create cache class 'Dynamo.AssetCache' loader."), 1);
    // A second load of the path gets a handle with its own id onto the same record, so freeing one
    // must not end the asset for the other.
    HandleRef<IAssetHandle> second = Hold("1.txt");
    const HandleRef<AssetObject> record = first->asset();
    EXPECT_EQ(second->asset(), record);
    EXPECT_NE(second->id(), first->id());
    HandleRef<IAssetHandle> pinned = Hold("2.txt");
    assets().SetImmortal("2.txt", true);
    Free(pinned);

    Free(first);
    EXPECT_FALSE(assets().Remove("1.txt"));
    // Longer than the 20 seconds that end the asset below, but none of it counts while a handle is
    // left.
    Age(25);
    Free(second);
    std::vector<CollectableAsset> collectable;
    assets().GetAllCollectableAssets(collectable);
    EXPECT_EQ(collectable.at(0).value, record);
    Age(20);
    EXPECT_FALSE(record);
    EXPECT_FALSE(IsOpen(1));
    EXPECT_TRUE(IsOpen(2));
}

TEST_F(CachedAssets, WaitingCallersAreServedOnceAndNeverInsideTheirCall)
{
    HandleRef<IAssetHandle> impatient = HoldAsync("1.txt");
    const HandleRef<IAssetHandle> patient = HoldAsync("1.txt");
    Free(impatient);
    EXPECT_TRUE(patient->isLoading());
    ASSERT_TRUE(RunUntilNoted(1));
    // The asset is there by now, yet the count stays at 1 until a frame has run.
    HoldAsync("1.txt");
    EXPECT_EQ(texts.size(), 1U);
    RunFrames();
    EXPECT_THAT(texts, ElementsAre("text 1", "text 1"));

    HoldAsync("2.txt");
    // A load that cannot wait overtakes the one under way and serves its waiting callback at once,
    // without a frame between.
    const HandleRef<IAssetHandle> overtaking = Hold("2.txt");
    EXPECT_EQ(texts.back(), "text 2");
    // The condition is never met, so this runs for the full 0.3 seconds, in which the overtaken
    // load must not call back again: two earlier texts and one here make 3.
    RunUntil([] { return false; }, 0.3);
    EXPECT_EQ(texts.size(), 3U);
    EXPECT_EQ(TextOf(overtaking->asset()), "text 2");
}

TEST_F(CachedAssets, ACallbackMayFreeItsOwnHandleAndOthersAndSweep)
{
    std::array<HandleRef<IAssetHandle>, 3> handles;
    // Also frees the next caller's handle, whose callback must then stay away although it waited
    // for the same load.
    const auto freeTwo = [&](uint32_t, HandleRef<AssetObject>) {
        Free(handles[0]);
        Free(handles[1]);
    };
    handles[0] = assets().LoadAsync("1.txt", freeTwo, &TypeOf<TextAsset>());
    handles[1] = HoldAsync("1.txt");
    const auto freeAll = [&](uint32_t, HandleRef<AssetObject> asset) {
        // The text is read first, because the free and the sweep below end the record within this
        // callback.
        texts.push_back("last: " + TextOf(asset));
        Free(handles[2]);
        assets().Sweep(true);
    };
    handles[2] = assets().LoadAsync("1.txt", freeAll, &TypeOf<TextAsset>());
    ASSERT_TRUE(RunUntilNoted(1));
    EXPECT_THAT(texts, ElementsAre("last: text 1"));
    EXPECT_EQ(AssetObject::liveCount(), 0);
}

TEST_F(CachedAssets, AnotherTypeIsRefusedAndAFailureIsRemembered)
{
    Hold("1.txt");
    // A load by the wrong type gets no handle at all, whereas a missing file gives a handle
    // without an asset.
    EXPECT_FALSE(assets().Load("1.txt", &TypeOf<SceneObject>()));
    EXPECT_FALSE(assets().LoadAsync("1.txt", {}, &TypeOf<SceneObject>()));
    EXPECT_EQ(log.Take("asset with error type: SceneObject, asset type : TextAsset"), 2);
    // A load of any object serves a later one that names the asset's own type.
    HandleRef<IAssetHandle> untyped = assets().Load("2.txt", &TypeOf<Object>(), AssetTag::None, kStrong);
    HandleRef<IAssetHandle> typed = Hold("2.txt");
    ASSERT_TRUE(typed);
    EXPECT_EQ(TextOf(typed->asset()), "text 2");
    Free(untyped);
    Free(typed);

    EXPECT_FALSE(Hold("missing.txt")->asset());
    // The sweep before the next frame must not lose this waiting callback, which still comes and
    // notes the failure.
    HoldAsync("missing.txt");
    assets().Sweep(true);
    RunFrames();
    EXPECT_THAT(texts, ElementsAre("nothing"));
}

TEST_F(CachedAssets, DiscardedAssetsStayWithTheirHoldersWhileNewLoadsStartAfresh)
{
    std::vector<HandleRef<IAssetHandle>> handles;
    // Each round makes a new record, and DiscardAll answers 1 both times, as it does not count the
    // one discarded before. Two discarded records and the fresh one make 3.
    for (int reloads = 0; reloads < 2; ++reloads) {
        handles.push_back(Hold("1.txt"));
        assets().SetImmortal("1.txt", true);
        EXPECT_EQ(assets().DiscardAll(), 1);
    }
    const HandleRef<IAssetHandle> fresh = Hold("1.txt");
    EXPECT_EQ(AssetObject::liveCount(), 3);
    assets().Dump();
    EXPECT_TRUE(log.Contains("\n[discarded] 1.txt: gen = 1"));
    // Without handles the discarded records go in the sweep, even though both were made immortal.
    std::ranges::for_each(handles, &Free);
    assets().Sweep(true);
    EXPECT_EQ(AssetObject::liveCount(), 1);
    EXPECT_EQ(TextOf(fresh->asset()), "text 1");
}

TEST_F(CachedAssets, AStaleCompletionLeavesTheNewerLoadAlone)
{
    std::vector<AssetCallback> completions;
    const auto start = [&](std::string_view, const AssetCallback& completion, auto&&...) {
        completions.push_back(completion);
        return ID64(std::ssize(completions));
    };
    AssetCache cache;
    cache.Initialize();
    cache.SetLoader(nullptr, start, nullptr);
    HandleRef<IAssetHandle> handle = cache.LoadAsync("a", {}, nullptr, {}, {}, {});
    Free(handle);
    // Freeing the handle gave up the first load, so the same path starts another, whose completion
    // is at index 1.
    handle = cache.LoadAsync("a", {}, nullptr, {}, {}, {});

    const HandleRef<AssetObject> stale = Load(1);
    // Nobody waits for this result any more, so the cache itself ends the record, which has no
    // owner to do it.
    completions.at(0)(stale);
    EXPECT_FALSE(stale);
    HandleRef<AssetObject> owned = Load(1);
    owned->SetOwner(AssetOwner::Scope_Custom);
    completions.at(0)(owned);
    EXPECT_TRUE(owned) << "one that has an owner is the owner's to end";
    AssetObject::Delete(owned);
    EXPECT_TRUE(handle->isLoading());
    completions.at(1)(Load(2));
    EXPECT_EQ(TextOf(handle->asset()), "text 2");
}

TEST_F(CachedAssets, AMaterialLoadedForItsImageTakesItsTexturesAlongUnlessDiscarded)
{
    struct Case {
        const char* what;
        AssetTag first;
        AssetTag second;
        bool discarded;
        bool texturesGo;
    };
    // A row gives the tags of two loads of one path, whether the cache is discarded while they are
    // held, and whether the textures go. One load for the image is enough, be it the first or the
    // second.
    for (const Case& c : {Case{"a plain load leaves them", AssetTag::None, AssetTag::None, false, false},
                          Case{"a load for the image", AssetTag::Image2dMaterial, AssetTag::None, false, true},
                          Case{"a later load for the image", AssetTag::None, AssetTag::Image2dMaterial, false, true},
                          Case{"one discarded", AssetTag::Image2dMaterial, AssetTag::None, true, false}}) {
        const Ref<Texture> main = Create<Texture>();
        const Ref<Texture> alpha = Create<Texture>();
        const auto load = [&](std::string_view path, const Type*, AssetLoadFlag) {
            const Ref<Material> material = Create<Material>();
            material->SetTexture(ShaderCache::PropId_MainTex, main);
            material->SetTexture(ShaderCache::PropId_MainAlphaTex, alpha);
            return AssetObject::New(material, {.loadPath = path});
        };
        AssetCache cache;
        cache.Initialize();
        cache.SetLoader(load, nullptr, nullptr);
        HandleRef<IAssetHandle> first = cache.Load("m.mat", &TypeOf<Material>(), c.first, {});
        HandleRef<IAssetHandle> second = cache.Load("m.mat", &TypeOf<Material>(), c.second, {});
        ASSERT_TRUE(second && second->asset()) << c.what;
        if (c.discarded) {
            cache.DiscardAll();
        }
        Free(first);
        Free(second);
        cache.Sweep(true);
        EXPECT_FALSE(second) << c.what;
        EXPECT_EQ(!main, c.texturesGo) << c.what;
        EXPECT_EQ(!alpha, c.texturesGo) << c.what;
        cache.Uninitialize();
    }
}

TEST_F(CachedAssets, AnImageLoadKnowsItsSizeFromTheImageTable)
{
    const Testing::TempDir folder;
    ASSERT_TRUE(ImageInfo::Reload(folder.Write("i.json", R"({"root": "Assets/Art", "a.png": [64, 32]})")));
    AssetCache cache;
    cache.Initialize();
    // Loads come back empty, so the size cannot have come from a loaded image.
    cache.SetLoader([](auto&&...) { return HandleRef<AssetObject>(); }, nullptr, nullptr);
    for (const AssetTag tag : {AssetTag::Image2d, AssetTag::Image2dMaterial, AssetTag::None}) {
        HandleRef<IAssetHandle> handle = cache.Load("Assets/Art/a.png", nullptr, tag, {});
        EXPECT_EQ(handle->imageSize(), tag == AssetTag::Image2d ? std::optional(ImageInfo{64, 32}) : std::nullopt)
            << static_cast<int>(tag);
        EXPECT_EQ(handle->tag(), tag);
        Free(handle);
        // Clears out the entry of this tag, so that the next one does not meet it under the same
        // path.
        cache.Uninitialize();
        cache.Initialize();
    }
}

} // namespace Dynamo
