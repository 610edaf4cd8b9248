// The loader without the bundle library: over the built-in resources, and with stand-ins for sounds and effects.
#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Scenes.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/assets/caches/AssetManager.h"
#include "kit/core/assets/caches/GlobalAssetCache.h"
#include "kit/core/assets/loading/AssetHosts.h"
#include "kit/core/assets/loading/AssetLoadRecorder.h"
#include "kit/core/assets/loading/AsyncOperationRecorder.h"
#include "kit/core/assets/paths/StaticAssetReferencePath.h"
#include "kit/core/assets/records/AssetReference.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/services/SystemUI.h"
#include "support/engine/TestBundle.h"
#include "support/kit/KitTest.h"

#include <deque>
#include <vector>

using namespace OrvenKit;
using namespace OrvenKit::AssetLoader;

namespace {

constexpr const char* kHello = "Assets/Resources/hello.txt";
constexpr const char* kCave = "Assets/Scenes/output/Cave.scene";

// The name is set through the reference and the same reference comes back, so an object can be
// created and named inside an initializer list.
template <class T>
Ref<T> Named(Ref<T> object, std::string_view name)
{
    object->SetName(name);
    return object;
}

// Each test starts with these resources built in. Bundles take part only in the tests that fill
// the ABMApi slots themselves.
class AssetLoading : public Testing::KitTest {
protected:
    AssetLoading()
    {
        // The set is uneven on purpose of the variant tests: "fr" has its own hello.txt but
        // neither other.txt nor the bat prefab. The scene holds one object, "rock", by which a
        // test can tell whether the scene is still there.
        Testing::TestBundle()
            .Text(kHello, "hello")
            .Text("Assets/Resources/other.txt", "other")
            .Text("Assets/Resources/fr/hello.txt", "bonjour")
            .Template("Assets/Resources/Prefab/bat.prefab", {"bat"})
            .Template("Assets/Resources/VFX/spark.prefab", {"spark"})
            .Scene(kCave, {{"rock"}})
            .UseAsBuiltIn();
    }

    // An empty record reads as "nothing", so a failed load can be compared as text. A record that
    // is not empty must hold a TextAsset, since the cast is used without a check.
    static std::string TextOf(const HandleRef<AssetObject>& record)
    {
        return record ? std::string(record->obj().As<TextAsset>()->text()) : "nothing";
    }

    Ref<SpawnPool> pool = SceneObjectPool::sharedInstance()->GetPool(PoolName::Default);
};

TEST_F(AssetLoading, ARecordFindsItsObjectsAndUnloadsOnce)
{
    const auto text = Named(Create<TextAsset>(ByteView()), "b");
    const auto data = Named(Create<DataAsset>(), "b");
    // The first object becomes the main one and the rest are listed from index 0, so index 0 is
    // "a". Two objects bear the name "b", and only the type asked for tells the DataAsset from the
    // main TextAsset.
    HandleRef<AssetObject> record = AssetObject::New({text, Named(Create<TextAsset>(ByteView()), "a"), data}, {});
    EXPECT_EQ(record->obj(), text);
    EXPECT_EQ(record->FindObject("b", &TypeOf<DataAsset>()), data);
    EXPECT_EQ(record->GetNameOfObjects(0), "a");
    EXPECT_FALSE(record->FindObject("c"));
    // A record takes one owner. The second call is refused even though it names another kind of
    // owner.
    EXPECT_TRUE(record->SetOwner(AssetOwner::Scope_SpawnPool, this).first);
    EXPECT_FALSE(record->SetOwner(AssetOwner::Scope_AssetCache).first);
    AssetObject::Delete(record);
    // Deleting the record destroys its text, and the reference to it then tests false, while the
    // DataAsset of the same record outlives it.
    EXPECT_TRUE(data && !text);

    const auto kept = Create<TextAsset>(ByteView());
    int calls = 0;
    // This record starts with no object, which is the state in which PostAttachAsset can still
    // give it one.
    record = AssetObject::New(Ref<Object>(), {});
    // The callback deletes the very record whose deletion calls it, through its own copy of the
    // handle. The count of 1 below shows that the nested Delete does not run the callback a second
    // time. The lambda is mutable because a by-value capture would otherwise be const inside it.
    const auto deleteAgain = [&calls, again = record]() mutable {
        ++calls;
        AssetObject::Delete(again);
    };
    EXPECT_TRUE(AssetObject::PostAttachAsset(record, kept, nullptr, deleteAgain, true));
    EXPECT_FALSE(AssetObject::PostAttachAsset(record, Create<TextAsset>(ByteView()), nullptr, {}, false));
    EXPECT_EQ(record->obj(), kept) << "a record that holds its object takes no other";
    EXPECT_FALSE(record->FindObject(record->name(), &TypeOf<DataAsset>())) << "nor finds it as another type";
    AssetObject::Delete(record);
    EXPECT_TRUE(kept);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(AssetObject::liveCount(), 0);
}

TEST_F(AssetLoading, BundlesAreAskedFirstAndAVariantHasNoFallback)
{
    std::vector<std::string> asked;
    ABMApi::slots().Func_HasLoaded = [] { return true; };
    // Each path is noted before it is answered. The suffix accepts "Assets/Resources/b.txt" but
    // not "Assets/Resources/fr/b.txt", which ends in "r/b.txt", so b.txt exists without its
    // variant only.
    ABMApi::slots().Func_Exists = [&](std::string_view path) { return asked.emplace_back(path).ends_with("s/b.txt"); };
    EXPECT_EQ(TextOf(Load("hello.txt")), "hello");
    // The result does not matter here. What counts is that this path is missing from the list
    // checked below: paths under "Default/" are not put to the bundles.
    Load("Default/x.txt");
    // From here to the end of the test a load looks under "fr/", which is why the same short name
    // gives "bonjour" next.
    const VariantGuard french("fr");
    EXPECT_EQ(TextOf(Load("hello.txt")), "bonjour");
    EXPECT_EQ(asked, (std::vector<std::string>{kHello, "Assets/Resources/fr/hello.txt"}));
    // other.txt is built in without the variant, yet the load gives nothing: under a variant guard
    // the plain file is not used in its place.
    EXPECT_EQ(TextOf(Load("other.txt")), "nothing");

    // The flag goes in as true and has to come back false, because the asset was found at the
    // plain path and not under "fr".
    bool withVariant = true;
    EXPECT_TRUE(ExistsWithVariant("b.txt", nullptr, withVariant));
    EXPECT_FALSE(withVariant);
}

TEST_F(AssetLoading, ATemplateThatItsVariantLacksLoadsAsItIs)
{
    ABMApi::slots().Func_HasLoaded = [] { return true; };
    // The bundles know the plain prefab alone, so a request for the "fr" variant has to fall back
    // to it. This is the opposite of the text loads under a VariantGuard, which have no fallback.
    ABMApi::slots().Func_Exists = [](std::string_view path) { return path == "Assets/Resources/Prefab/bat.prefab"; };
    for (const bool async : {false, true}) {
        auto bat = LoadPrefab("Prefab/bat", {.async = async, .assetVariant = "fr"});
        // The frames give the asynchronous pass time to arrive. The synchronous pass does not
        // depend on them.
        RunFrames(3);
        EXPECT_EQ(bat->name(), "bat") << async;
        ReleaseAssetHandle(bat);
    }
}

TEST_F(AssetLoading, AGenericLoadTakesItsVariantsPathOnlyWhereTheVariantHasTheAsset)
{
    ABMApi::slots().Func_HasLoaded = [] { return true; };
    // The two files are mirrored: hello.txt exists only under "fr", other.txt only without it.
    ABMApi::slots().Func_Exists = [](std::string_view path) {
        return path == "Assets/Resources/fr/hello.txt" || path == "Assets/Resources/other.txt";
    };
    // Where the variant has the asset, the path is replaced by the full variant path. Where it has
    // not, the path stays exactly as it was asked, "other.txt", and is not even expanded to its
    // full form.
    for (const auto& [asked, taken] :
         {std::pair{"hello.txt", "Assets/Resources/fr/hello.txt"}, std::pair{"other.txt", "other.txt"}}) {
        auto generic = LoadGeneric(asked, nullptr, {.assetVariant = "fr"});
        EXPECT_EQ(generic->path(), taken);
        ReleaseAssetHandle(generic);
    }
}

TEST_F(AssetLoading, AnAsynchronousLoadAnswersLaterUnlessCancelledAtAnyStage)
{
    std::vector<std::string> answers;
    const AssetCallback note = [&](HandleRef<AssetObject> record) { answers.push_back(TextOf(record)); };
    // Each pass lets the load run one frame longer before cancelling it: 0 frames, then 1, then 2,
    // until a load answers before its cancel. Every stage of the load is thus cancelled once.
    for (int frames = 0; answers.empty(); ++frames) {
        // Ends the loop if no load ever answers.
        ASSERT_LT(frames, 10);
        // Checked at the start of each pass, this shows that the loads cancelled in earlier passes
        // left no record alive.
        EXPECT_EQ(AssetObject::liveCount(), 0);
        ID64 id = LoadAsync("hello.txt", note);
        RunFrames(frames);
        // Cancelling succeeds exactly as long as the answer has not been given. In the last pass
        // the answer is there, the cancel returns false and the loop ends.
        EXPECT_EQ(CancelAsyncLoading(id), answers.empty());
        RunFrames(5);
    }
    LoadAsync("missing.txt", note);
    // The target is a temporary that dies at the end of this statement, before a frame has run. A
    // callback whose target is gone must not be called.
    LoadAsync("other.txt", {std::make_unique<EventTarget>().get(), [](auto) { FAIL(); }});
    RunFrames(5);
    // A load that finds nothing still answers, with an empty record.
    EXPECT_EQ(answers, (std::vector<std::string>{"hello", "nothing"}));
    // Only the record of "hello" is left. The load whose target died did not keep its own.
    EXPECT_EQ(AssetObject::liveCount(), 1);
}

TEST_F(AssetLoading, TemplatesAreLoadedOnceAndReferencesGiveEverythingBack)
{
    int calls = 0;
    auto first = LoadPrefab("Prefab/bat", {.async = true, .asyncCallback = [&](auto) { ++calls; }});
    // This asks for the same template while the first load is still on its way, so it has to join
    // that load instead of starting another. The single "Reuse prefab asset" line and the shared
    // asset below show it.
    auto second = LoadPrefab("Prefab/bat", {.async = true});
    EXPECT_TRUE(first->isLoading());
    RunFrames(5);
    EXPECT_EQ(log.Take("Reuse prefab asset"), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(first->isLoading() || second->isLoading()) << "no longer waiting once it has come";
    EXPECT_EQ(first->name(), "bat");
    EXPECT_EQ(first->asset(), second->asset());

    // The template is loaded by now, but an asynchronous request still answers in a later frame.
    // Released before that, it must neither call back nor leave an instance.
    auto cancelled = LoadPrefab("Prefab/bat", {.async = true, .asyncCallback = [](auto) { FAIL(); }});
    EXPECT_EQ(first->prefabPool()->lockCount(), 1);
    ReleaseAssetHandle(cancelled);
    // With or without the extension the path must lead to the same template, or the count of live
    // records below would be 2.
    auto otherSpelling = LoadPrefab("Prefab/bat.prefab");
    // The weights let one number tell two things. From 1 the count goes to 2 if the callback runs
    // once with wasLoaded false, and would go to 11 if it were true.
    auto preload = PreloadPrefab("Prefab/bat", true, 0, [&](auto, bool wasLoaded) { calls += wasLoaded ? 10 : 1; });
    RunFrames(3);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(preload->isLoading());
    // One instance each for first, second and otherSpelling. The cancelled load and the preload
    // add none.
    EXPECT_EQ(pool->Count(), 3);
    EXPECT_EQ(AssetObject::liveCount(), 1);

    // The callback holds a second handle to the reference and releases it again through that, so
    // releasing must bear being entered twice for the same reference.
    first->SetUserData(SValue::Ctor(1), [&, again = first](SValue&) mutable { ReleaseAssetHandle(again); });
    for (auto* reference : {&first, &second, &otherSpelling}) {
        ReleaseAssetHandle(*reference);
    }
    // All the instances are released, but the preload still holds the template, so this sweep must
    // leave it in the pool. The second sweep, after the preload is released, may take it.
    SweepPool(pool, true);
    EXPECT_TRUE(IsInPool("Prefab/bat", pool));
    ReleasePreloadHandle(preload);
    SweepPool(pool, true);
    // None of the counts can make up for another, so a sum of 0 means that records, references and
    // pools are all gone.
    EXPECT_EQ(AssetObject::liveCount() + AssetReference::liveCount() + PrefabPool::liveCount(), 0);
    // A missing prefab still gives a reference, one that is not loaded. A scene, sound or effect
    // that cannot be had gives an empty handle instead.
    EXPECT_FALSE(LoadPrefab("Prefab/none")->isLoaded());
}

TEST_F(AssetLoading, APrefabIsPlacedWhereItIsAskedForAndASubAssetIsLoadedWithItsParent)
{
    const TransformWorldPose pose{.position = {3, 4, 5}, .rotation = Quaternion::Identity()};
    auto placed = LoadPrefab("Prefab/bat", {.poolOpArgs = {.pose = pose}});
    ASSERT_TRUE(placed->instance());
    EXPECT_EQ(placed->instance()->position(), Vector3(3, 4, 5));
    ReleaseAssetHandle(placed);

    auto asleep = LoadPrefab("Prefab/bat", {.disableAutoActivation = true});
    ASSERT_TRUE(asleep->instance());
    EXPECT_FALSE(asleep->instance()->sceneObject()->activeSelf()) << "the caller wakes it";
    // The second argument decides whether the preload holds strongly: it is true in the test of
    // shared templates and false here. The count below stays 0 although "asleep" is in use, so a
    // plain load is not counted as strong either.
    auto weak = PreloadPrefab("Prefab/bat", false, 0, [](auto, bool) {});
    RunFrames(3);
    ASSERT_TRUE(weak->prefabPool());
    EXPECT_EQ(weak->prefabPool()->strongRefCount(), 0) << "a preload that holds nothing strongly";
    // The caller does not ask for warming up; choosing the UI pool alone adds the option.
    auto window = LoadPrefab("Prefab/bat", {.poolName = PoolName::UI});
    EXPECT_TRUE(HasFlag(window->holdings().options, AssetLoadOption::Warmup)) << "an interface pool warms up";
    ReleaseAssetHandle(window);
    ReleasePreloadHandle(weak);
    ReleaseAssetHandle(asleep);

    // Naming a sub-asset adds the flag. Only the flag is checked, since the built-in text has no
    // part of that name.
    auto part = LoadGeneric(kHello, nullptr, {.subAssetName = "part"});
    EXPECT_TRUE(HasFlag(part->holdings().flags, AssetLoadFlag::LoadAssetWithSubAssets));
    ReleaseAssetHandle(part);
}

TEST_F(AssetLoading, APoolWhoseTemplateWasDestroyedIsReplaced)
{

    // Spawning and despawning once leaves a prefab pool behind that still has its template, which
    // the next line destroys.
    pool->Despawn(LoadPrefabFromPool("Prefab/bat", pool).second);
    DestroyNow(pool->GetPrefabPool("Prefab/bat")->prefabGO());
    EXPECT_TRUE(LoadPrefabFromPool("Prefab/bat", pool).second);
    EXPECT_EQ(log.Take("Invalid prefab pool found: Prefab/bat"), 1);
    // The old and the new prefab pool share the key "Prefab/bat". The sweep comes while the
    // instance from the replacement is still spawned, so one pool must be left.
    SweepPool(pool, true);
    EXPECT_EQ(PrefabPool::liveCount(), 1);
    EXPECT_TRUE(IsInPool("Prefab/bat", pool)) << "the old pool's end must not take the new one's key";
}

TEST_F(AssetLoading, AGenericLoadThatIsReleasedEarlyLeavesNothingBehind)
{
    // Released before any frame has run, so the callback must not come even though the load had
    // begun.
    auto dropped = LoadGeneric(kHello, nullptr, {.async = true, .asyncCallback = [](auto) { FAIL(); }});
    ReleaseAssetHandle(dropped);
    // The same path is loaded again straight after, so dropping the first request must not take
    // the second with it.
    auto kept = LoadGeneric(kHello, nullptr, {.async = true});
    RunFrames(5);
    EXPECT_EQ(kept->As<TextAsset>()->text(), "hello");
    EXPECT_FALSE(kept->holdings().name.empty()) << "named once it has come";
    ReleaseAssetHandle(kept);
    EXPECT_EQ(AssetObject::liveCount(), 0);
}

TEST_F(AssetLoading, ASceneLastsAsLongAsItsReference)
{
    for (const bool async : {false, true}) {
        auto cave = LoadScene(kCave, "", async);
        // The synchronous load is waited for in the same way, so the test does not rely on the
        // scene being ready when LoadScene returns.
        ASSERT_TRUE(RunUntil([&] { return cave->isLoaded(); }));
        EXPECT_EQ(cave->name(), "Cave");
        // While the scene is loaded, a second request gives an empty handle and a line in the log,
        // not a share in the first.
        EXPECT_FALSE(LoadScene(kCave, ""));
        EXPECT_EQ(log.Take("has already been loaded"), 1);
        ReleaseAssetHandle(cave);
        // The scene is looked for one step of frames after the release. The second pass loads the
        // same scene again, which works only if the first pass really gave it back.
        RunFrames();
        EXPECT_FALSE(Scenes::Find("rock"));
    }
}

TEST_F(AssetLoading, TheBundleRecordOfASceneGoesWithItsReference)
{
    ABMApi::slots().Func_HasLoaded = [] { return true; };
    // The bundle side hands out a new record around an arbitrary text. The test follows the
    // lifetime of this record, not its content.
    ABMApi::slots().Func_Load = [](std::string_view, const Type*, AssetLoadFlag) {
        return AssetObject::New(Create<TextAsset>(ByteView()), {});
    };
    auto cave = LoadScene(kCave, "", false);
    ASSERT_TRUE(RunUntil([&] { return cave->isLoaded(); }));
    // The bundle's record has to live as long as the scene does, hence exactly one here and none
    // after the release.
    EXPECT_EQ(AssetObject::liveCount(), 1);
    ReleaseAssetHandle(cave);
    RunFrames();
    EXPECT_EQ(AssetObject::liveCount(), 0);
}

TEST_F(AssetLoading, GlobalAssetsAreSharedAliasedAndReleasedByHandle)
{
    EXPECT_FALSE(LoadGlobalAsset(kHello).asset);
    // The order matters: the load above gives nothing because it comes before this call, and the
    // same load below succeeds after it.
    GlobalAssetCache& cache = GlobalAssetCache::sharedInstance();
    GlobalAssetHandle dead = LoadGlobalAsset("Assets/Resources/other.txt");
    GlobalAssetHandle hello = LoadGlobalAsset(kHello, nullptr, "", "greeting");
    // With an empty path the alias alone leads to the entry.
    EXPECT_EQ(LoadGlobalAsset("", nullptr, "", "greeting").asset, hello.asset);
    // The memory report and the collector know its record by the path that it was asked by, not by its alias.
    EXPECT_EQ(hello.assetRef->asset()->managerKey(), kHello);
    EXPECT_FALSE(LoadGlobalAsset("Assets/Resources/none.txt").asset);
    // The failed load for none.txt has left no entry.
    EXPECT_EQ(cache.count(), 2);

    // This releases the reference directly and not through the cache, so its entry stays at the
    // front of the list as a dead one.
    ReleaseAssetHandle(dead.assetRef);
    // Those who show the cache look again when its version moves: at each entry made, released or cleared.
    const int32_t version = cache.version();
    EXPECT_TRUE(cache.Release(hello.assetRef));
    EXPECT_EQ(cache.version(), version + 1);
    EXPECT_EQ(cache.GetAll().at(0).first, "Assets/Resources/other.txt") << "a dead entry is not taken for the match";

    // The entry for hello has been released, yet its alias still loads the asset again.
    GlobalAssetHandle again = LoadGlobalAsset("", nullptr, "", "greeting");
    EXPECT_TRUE(ReleaseGlobalAsset(again));
    // A handle releases its hold once; the second attempt reports false.
    EXPECT_FALSE(ReleaseGlobalAsset(again));
    const int32_t beforeClear = cache.version();
    cache.Clear();
    EXPECT_EQ(cache.version(), beforeClear + 1);
    EXPECT_EQ(AssetReference::liveCount(), 0);
}

TEST_F(AssetLoading, AStaticReferenceOpensOnceLoadsOnceAndCopiesItsUnloadRule)
{
    StaticAssetReferencePath reference;
    reference.path.fullPath = "Assets/Resources/Prefab/bat.prefab";
    reference.path.customLoaderArgs = R"({"loaderType": "default"})";
    // Until it is opened, a reference gives nothing and does not try to load.
    EXPECT_FALSE(reference.Get()) << "closed";
    EXPECT_TRUE(reference.Open());
    EXPECT_FALSE(reference.Open()) << "open already";
    // The load happens at this first Get(), not at Open(). Later calls return the same object
    // without a new AssetReference.
    const Ref<Object> first = reference.Get();
    ASSERT_TRUE(first);
    EXPECT_EQ(reference.Get(), first);
    EXPECT_EQ(reference.status(), StaticAssetReferencePath::Status::Tried);
    EXPECT_EQ(AssetReference::liveCount(), 1) << "one load, however often it is asked";
    EXPECT_FALSE(reference.Open());
    log.Take("StaticAssetReferencePath.loader is ready.");

    reference.releaseWithoutDeepUnload = true;
    // The copy takes the path and the unload rule but not the state. It begins closed and holds no
    // load, so closing the original alone brings the count to 0.
    const StaticAssetReferencePath copy = reference;
    EXPECT_TRUE(copy.releaseWithoutDeepUnload);
    EXPECT_EQ(copy.status(), StaticAssetReferencePath::Status::Closed);
    reference.Close();
    EXPECT_EQ(AssetReference::liveCount(), 0);
}

TEST_F(AssetLoading, AStaticReferenceUnloadsWhatItLoadedUnlessToldToLeaveItLoaded)
{
    ABMApi::slots().Func_HasLoaded = [] { return true; };
    ABMApi::slots().Func_Load = [](std::string_view, const Type*, AssetLoadFlag) {
        return AssetObject::New(Create<TextAsset>(ByteView()), {});
    };
    std::vector<bool> deepUnloads;
    // The hook notes whether each unload is a deep one. It captures a local vector by reference
    // and has to be taken out again before the test ends.
    AssetObject::hooks().unloadAssetHook = [&](Ref<Object>&, AssetObject::Objects&, AssetObject::Backup&, bool deep) {
        deepUnloads.push_back(deep);
        return false;
    };
    // With leaveLoaded false the unload is deep, with true it is not, which gives {true, false} in
    // this order.
    for (const bool leaveLoaded : {false, true}) {
        StaticAssetReferencePath reference;
        reference.path.fullPath = kCave;
        reference.path.loaderType = LoaderType::Scene;
        reference.path.assetType = TypeOf<SceneObject>().fullName();
        reference.releaseWithoutDeepUnload = leaveLoaded;
        reference.Open();
        reference.Get();
        EXPECT_TRUE(reference.handle() && reference.handle()->asset());
        RunFrames();
        reference.Close();
        RunFrames();
    }
    // Left in place, the hook would point at a vector that is gone.
    AssetObject::hooks().unloadAssetHook = nullptr;
    EXPECT_EQ(deepUnloads, (std::vector{true, false}));
    EXPECT_EQ(AssetObject::liveCount() + AssetReference::liveCount(), 0);
    log.Take("StaticAssetReferencePath.loader is ready.");
}

TEST_F(AssetLoading, AStaticReferenceLoadsOnceAndEndsWithItsComponent)
{
    const auto storage = SceneObject::Create("a")->AddComponent<StaticAssetReferenceStorage>();
    storage->asset().path.fullPath = "Assets/Resources/Prefab/bat.prefab";
    storage->asset().path.customLoaderArgs = R"({"loaderType": "default"})";
    // Get() works without a call to Open() here, unlike on a bare reference, so the component has
    // opened it already.
    EXPECT_EQ(storage->asset().Get()->name(), "bat");
    // The object is the template itself; nothing was spawned into the pool for it.
    EXPECT_EQ(pool->Count(), 0);
    EXPECT_EQ(log.Take("StaticAssetReferencePath.loader is ready."), 1);

    // The clone loads for itself, so it still answers after the original is destroyed, and only
    // the end of both brings the reference count to 0.
    const Ref<StaticAssetReferenceStorage> copy = Clone(storage);
    DestroyNow(storage);
    EXPECT_TRUE(copy->asset().Get());
    DestroyNow(copy);
    EXPECT_EQ(AssetReference::liveCount(), 0);
    EXPECT_EQ(log.Take("StaticAssetReferencePath.loader is"), 0) << "said once a run";
}

// This host keeps a single running effect and ignores the ids it is given, so the tests may play
// only one effect at a time.
struct FakeEffects final : IEffectHost {
    Ref<SpawnPool> pool() override { return SceneObjectPool::sharedInstance()->GetPool(PoolName::VFX); }
    std::string FixPath(std::string_view path, bool) override { return "VFX/" + std::string(path); }
    int32_t SetQualityLevel(int32_t) override { return 0; }
    Ref<Transform> GetTransform(int32_t) override { return running; }
    void Remove(int32_t) override { pool()->Despawn(running); }

    int32_t Play(std::string_view fullPath) override
    {
        // The effect is an ordinary instance from the VFX pool, which lets the tests ask the pool
        // whether it is still spawned. The id is 1 each time and says nothing about success.
        running = LoadPrefabFromPool(fullPath, pool()).second;
        return 1;
    }

    Ref<Transform> running;
};

TEST_F(AssetLoading, AnEffectPlaysUntilItsReferenceIsReleased)
{
    const auto effects = MakeShared<FakeEffects>();
    AssetHosts::current().effects = effects;
    EXPECT_FALSE(LoadVFX("none"));
    for (const bool async : {true, false}) {
        auto spark = LoadVFX("spark", {.async = async});
        RunFrames(5);
        // Checked for both ways of loading: the reference must point at the instance the host
        // spawned, and its release must reach Remove(), which empties the pool.
        EXPECT_TRUE(effects->pool()->IsSpawned(spark->instance()));
        ReleaseAssetHandle(spark);
        EXPECT_EQ(effects->pool()->Count(), 0);
    }
    EXPECT_EQ(AssetReference::liveCount(), 0);

    // A reference that started nothing stops nothing when it goes.
    auto playing = LoadVFX("spark");
    EXPECT_EQ(playing->holdings().name, playing->asset()->loadPath()) << "named by the path it was loaded from";
    // The preload is released while the same effect plays. Were it to call Remove(), this host
    // would despawn the running effect whatever id it passed.
    auto preloaded = PreloadVFX("spark");
    ReleaseAssetHandle(preloaded);
    EXPECT_TRUE(effects->pool()->IsSpawned(playing->instance()));
    ReleaseAssetHandle(playing);
    EXPECT_TRUE(PreloadVFX("spark")->isLoaded());
}

struct FakeSounds final : ISoundHost {
    // Only "step" is known. The test sets "loaded" beforehand to choose whether the sound counts
    // as loaded already.
    bool PreloadSFX(std::string_view name, bool, bool& alreadyLoaded) override
    {
        alreadyLoaded = loaded;
        return name == "step";
    }
    bool AddSoundFXStrongRef(std::string_view) override { return ++holds > 0; }
    void ReleaseSoundFXStrongRef(std::string_view) override { --holds; }
    bool WaitUntilFullyLoaded(std::string_view) override { return true; }
    // The samples are returned by value, so a clip that arrives later is seen only by asking
    // again.
    std::vector<Sample> GetSamples(std::string_view name, Prefetch) override
    {
        return name == "step" ? samples : std::vector<Sample>();
    }
    std::vector<std::string> GetAllHandleName() override { return {"hit", "step"}; }
    std::optional<std::string> GetEventNameByGUID(std::string_view) override { return {}; }

    // Stands for one clip finishing its load: the sample gets both its clip and the record that
    // holds it. The index must be within the samples.
    Ref<Object> Arrive(size_t index, std::string_view name)
    {
        samples[index].clip = Named(Create<AudioClip>(SoundData{}), name);
        samples[index].record = AssetObject::New(samples[index].clip, {});
        return samples[index].clip;
    }

    std::vector<Sample> samples{{"Sound/a.wav"}, {"Sound/b.wav"}};
    int holds = 0;
    bool loaded = false;
};

TEST_F(AssetLoading, ASoundWaitsForAllItsClipsAndListsEachOnce)
{
    const auto sounds = MakeShared<FakeSounds>();
    AssetHosts::current().sounds = sounds;
    EXPECT_FALSE(LoadSFX("none", ""));
    // No clip has arrived yet, so "b" can only be matched through the path "Sound/b.wav". "hit" is
    // listed first but has no samples, and "step" is the answer.
    EXPECT_EQ(AssetReferencePath::GetSFXHandleName("b"), "step");

    for (const bool async : {false, true}) {
        sounds->loaded = async;
        auto named = LoadSFX("step", "", async);
        EXPECT_EQ(named->holdings().name, "step") << "a sound loaded at once, or loaded already, is named at once";
        ReleaseAssetHandle(named);
    }
    sounds->loaded = false;
    auto step = LoadSFX("step", "b", true);
    EXPECT_EQ(step->holdings().name, "") << "not named while its clips are on their way";
    // The second clip comes first, and it is the very one asked for. The sound must go on waiting
    // all the same, since the first is still missing.
    const Ref<Object> b = sounds->Arrive(1, "b");
    RunFrames(3);
    EXPECT_TRUE(step->isLoading());
    const Ref<Object> a = sounds->Arrive(0, "a");
    RunFrames();
    // The list follows the order of the samples, not the order of arrival: b came first but stands
    // second.
    EXPECT_EQ(step->subAssets(), (std::vector{a, b}));
    EXPECT_EQ(step->audioClip(), b);
    EXPECT_EQ(step->holdings().name, "step") << "named once all its clips have come";
    EXPECT_EQ(step->holdings().deferredActionId, ID64::Zero) << "nothing left to wait for";
    EXPECT_EQ(LoadSFX("step", "a")->path(), "Sound/a.wav");
    ReleaseAssetHandle(step);
    // The reference to clip "a" just above was not released, so of the two holds one remains.
    EXPECT_EQ(sounds->holds, 1);

    // The first clip of the name is the one taken, and one clip alone makes no list.
    sounds->samples.push_back({"Sound/c.wav"});
    sounds->Arrive(2, "a");
    EXPECT_EQ(LoadSFX("step", "a")->path(), "Sound/a.wav");
    // Cutting the samples to one leaves "Sound/a.wav" with its clip, so the sound now has a single
    // clip.
    sounds->samples.resize(1);
    const auto single = LoadSFX("step", "a");
    EXPECT_TRUE(single->subAssets().empty());
    EXPECT_EQ(single->audioClip(), a);
}

// Makes FinishNow() callable from a test, which can then end the operation at a moment of its
// choosing.
struct ManualOperation final : AsyncOperation {
    using AsyncOperation::FinishNow;
};

// Pending at first, so that it can be added normally; once isLost is set, asking for its state
// throws.
struct LostOperation final : AsyncOperation {
    bool isDone() const override
    {
        if (isLost) {
            throw std::runtime_error("lost");
        }
        return false;
    }

    bool isLost = false;
};

TEST_F(AssetLoading, TheLoadingPriorityFollowsTheHighestPendingOperation)
{
    EngineUtils::BackgroundLoadingPriority::SetCurrent(LoadingPriority::Low);
    const auto urgent = MakeShared<ManualOperation>();
    const auto stuck = MakeShared<ManualOperation>();
    // The limit is 5000 milliseconds, which the 6 seconds run below exceed. The last argument is
    // the hint that the warning quotes.
    AsyncOperationRecorder::Add(stuck, {}, 5000, {}, "stuck");
    AsyncOperationRecorder::Add(urgent, {0, LoadingPriority::High});
    EXPECT_EQ(Application::loadingPriority(), LoadingPriority::High);
    urgent->FinishNow();
    // With the urgent operation finished, the priority falls to that of the stuck one, Normal. It
    // is read after two sweeps, the first returning false and the second true.
    EXPECT_FALSE(AsyncOperationRecorder::Sweep());
    EXPECT_TRUE(AsyncOperationRecorder::Sweep());
    EXPECT_EQ(Application::loadingPriority(), LoadingPriority::Normal);

    RunSeconds(6);
    TickAsyncLoading();
    EXPECT_TRUE(log.Contains("hint: 'stuck'"));
    // The overdue operation no longer counts, and with nothing pending the priority is back at the
    // Low that was set at the start.
    EXPECT_EQ(Application::loadingPriority(), LoadingPriority::Low);

    const auto lost = MakeShared<LostOperation>();
    AsyncOperationRecorder::Add(lost, {});
    lost->isLost = true;
    EXPECT_TRUE(AsyncOperationRecorder::Sweep()) << "one whose state cannot be read is dropped";
    EXPECT_EQ(log.Take("lost"), 1);
}

TEST_F(AssetLoading, UntilTheFramesSweepEachAdditionDropsWhatHasFinished)
{
    const auto Wait = [](LoadingPriority priority) {
        const auto op = MakeShared<ManualOperation>();
        AsyncOperationRecorder::Add(op, {0, priority});
        return op;
    };
    // The operation is finished without a sweep in between, so it is still recorded with its High
    // priority when the next one is added.
    Wait(LoadingPriority::High)->FinishNow();
    const auto slow = Wait(LoadingPriority::BelowNormal);
    EXPECT_EQ(Application::loadingPriority(), LoadingPriority::BelowNormal) << "the finished one went at the addition";
    slow->FinishNow();
    // From this sweep on, additions leave the finished operations to the sweeps. That is why the
    // same steps repeated below end at High and not at BelowNormal.
    EXPECT_TRUE(AsyncOperationRecorder::Sweep());

    Wait(LoadingPriority::High)->FinishNow();
    const auto after = Wait(LoadingPriority::BelowNormal);
    EXPECT_EQ(Application::loadingPriority(), LoadingPriority::High) << "once the frames sweep, an addition leaves it";
}

TEST_F(AssetLoading, TheEngineNumberOfAPriorityPutsTheMoreUrgentFirst)
{
    struct Case {
        EnginePriority priority;
        int32_t number;
    };
    // A lower number is more urgent: High gives 0, Normal 2, Low 4. The asyncPriority pushes it
    // back: BelowNormal with 3 gets 6, behind Low with 0. The number is worked out even with a
    // null operation.
    for (const auto& [priority, number] :
         {Case{{0, LoadingPriority::Normal}, 2}, Case{{0, LoadingPriority::High}, 0},
          Case{{0, LoadingPriority::Low}, 4}, Case{{3, LoadingPriority::BelowNormal}, 6}}) {
        EXPECT_EQ(AsyncOperationRecorder::SetAsyncOperationPriority(nullptr, priority), number)
            << priority.asyncPriority;
    }
}

TEST_F(AssetLoading, AnOperationIsNeverOverdueInTheFrameItWasAdded)
{
    const auto done = MakeShared<ManualOperation>();
    done->FinishNow();
    EXPECT_FALSE(AsyncOperationRecorder::Add(done, {})) << "nothing to wait for";

    const auto late = MakeShared<ManualOperation>();
    // The start lies 1000 milliseconds back and the limit is 100, so the operation is 900
    // milliseconds overdue when it is added. The sweep in the same frame must still spare it; one
    // frame later it is dropped with the warning.
    AsyncOperationRecorder::Add(late, {}, 100, Utils::GetSystemTicksMS() - 1000, "late");
    EXPECT_FALSE(AsyncOperationRecorder::Sweep()) << "its time had run out before it came";
    RunFrames(1);
    EXPECT_TRUE(AsyncOperationRecorder::Sweep());
    EXPECT_TRUE(log.Contains("hint: 'late'"));
}

TEST_F(AssetLoading, OnlyLoadsInsideAScopeWithoutStrongReferencesLeaveTheirBundlesFree)
{
    constexpr AssetLoadFlag kStrong = AssetLoadFlag::StrongReferences;
    EXPECT_EQ(AssetReference::FixAssetLoadFlags(kStrong), kStrong);
    {
        const AssetReference::DisableStrongRef weakly;
        {
            // The inner scope ends inside the outer one, and strong references must stay off until
            // the outer one ends too.
            const AssetReference::DisableStrongRef again;
        }
        EXPECT_EQ(AssetReference::FixAssetLoadFlags(kStrong), AssetLoadFlag::None);
    }
    EXPECT_EQ(AssetReference::FixAssetLoadFlags(kStrong), kStrong);
}

TEST_F(AssetLoading, ALoadIntoAPoolHoldsItsBundleUnlessThePoolsAreToldNotTo)
{
    std::vector<bool> strong;
    // The hook takes the place of the load, so nothing is spawned. It notes whether the strong
    // flag is still set when the arguments arrive, and it refers to a local, so it is removed
    // below.
    hooks().LoadPrefabFromPoolHookFunc = [&](std::string_view, Ref<SpawnPool>, const PoolLoadArgs& args) {
        strong.push_back(HasFlag(args.flags, AssetLoadFlag::StrongReferences));
        return std::pair<bool, Ref<Transform>>();
    };
    for (const bool weakly : {false, true}) {
        // The caller passes the strong flag in both passes. With this switch on, it must be gone
        // before the hook sees it.
        hooks().PrefabPool_DisableStrongReferences = weakly;
        LoadPrefabFromPool("Prefab/bat", pool, {.flags = AssetLoadFlag::StrongReferences});
    }
    hooks().PrefabPool_DisableStrongReferences = false;
    hooks().LoadPrefabFromPoolHookFunc = nullptr;
    EXPECT_EQ(strong, (std::vector{true, false}));
}

TEST_F(AssetLoading, LoadsAreRecordedInADebugBuildOnly)
{
    Load(kHello);
    EXPECT_TRUE(AssetLoadRecorder::records().empty());
    options.application.profile.isDebugBuild = true;
    // The options are changed first and then the kit is restarted, so that it starts up with them.
    Restart();
    Load(kHello);
    EXPECT_EQ(AssetLoadRecorder::records().at(0).path, kHello);
    {
        // The record is read after the block because the time is known only when the scope ends.
        const AssetLoadRecorder::RecordScope slow("slow");
        RunSeconds(0.25);
    }
    EXPECT_NEAR(AssetLoadRecorder::records().back().timeCost, 0.25F, 0.02F) << "the real time that the load took";

    // The latest 256 are kept, the oldest going first.
    for (size_t i = 1; i <= AssetLoadRecorder::kKeptRecords; ++i) {
        const AssetLoadRecorder::RecordScope scope(fmt::format("p{}", i), {});
    }
    const std::deque<AssetLoadRecorder::Record>& kept = AssetLoadRecorder::records();
    ASSERT_EQ(kept.size(), AssetLoadRecorder::kKeptRecords);
    EXPECT_EQ(kept.front().path, "p1");
    EXPECT_EQ(kept.back().path, "p256");
}

TEST_F(AssetLoading, LoadsAreRecordedInPlayInDebugModeOfADebugBuildOrTheEditorWithoutTheProfiler)
{
    struct Case {
        const char* what;
        bool debugBuild, editor, playing, debugMode, profiler, recorded;
    };
    // Recording needs a debug build or the editor, and also play, debug mode and no profiler. Each
    // of the last four rows breaks one of these conditions and meets the others.
    for (const Case& c : {Case{"a debug build", true, false, true, true, false, true},
                          Case{"the editor", false, true, true, true, false, true},
                          Case{"a release build", false, false, true, true, false, false},
                          Case{"out of play", true, true, false, true, false, false},
                          Case{"out of debug mode", true, true, true, false, false, false},
                          Case{"under the profiler", true, true, true, true, true, false}}) {
        SCOPED_TRACE(c.what);
        options.application.profile.isDebugBuild = c.debugBuild;
        options.application.profile.isEditor = c.editor;
        options.application.profile.isPlaying = c.playing;
        Restart();
        // The debug switches are set after the restart, while the profile above is set before it.
        UDebug::SetEnable(c.debugMode, false);
        UDebug::SetProfilerEnabled(c.profiler);
        {
            const AssetLoadRecorder::RecordScope scope(kHello);
        }
        EXPECT_EQ(AssetLoadRecorder::records().size(), c.recorded ? 1U : 0U);
        // Switched off again so that the setting does not carry over past this row.
        UDebug::SetProfilerEnabled(false);
    }
}

TEST_F(AssetLoading, NoWaitingIsStoppedForATokenThatNoneWasShownFor)
{
    std::vector<int32_t> stopped;
    // The first hook returns the token for a waiting that was shown, and 0 means that none was.
    // Hiding with 0 must return false without calling the second hook.
    SystemUI::hooks() = {[](float) { return 0; },
                         [&stopped](int32_t token) {
                             stopped.push_back(token);
                             return true;
                         }};
    int32_t token = SystemUI::ShowWaitingUI();
    EXPECT_FALSE(SystemUI::HideWaitingUI(token));
    EXPECT_TRUE(stopped.empty());
}

TEST_F(AssetLoading, AWaitingTokenIsClearedEvenWhenStoppingFails)
{
    // The second hook throws. The exception must not leave HideWaitingUI: it is logged, the result
    // is false, and the token is set from 7 to 0 all the same, so it cannot be used to stop
    // anything again.
    SystemUI::hooks() = {[](float) { return 7; }, [](int32_t) -> bool { throw std::runtime_error("stuck"); }};
    int32_t token = SystemUI::ShowWaitingUI();
    EXPECT_FALSE(SystemUI::HideWaitingUI(token));
    EXPECT_EQ(token, 0);
    EXPECT_EQ(log.Take("stuck"), 1);
}

} // namespace
