#include "dynamo/LibraryTest.h"

#include "dynamo/common/BaseLoadReq.h"
#include "dynamo/common/Settings.h"
#include "dynamo/loader/AssetLoaderEx.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "kit/base/runtime/frame/BehaviourCallType.h"
#include "kit/base/runtime/host/BackgroundLoadingPriority.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/spawning/PrefabPool.h"
#include "kit/core/assets/spawning/PrefabPoolOpArgs.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "kit/core/assets/spawning/SpawnPool.h"

#include <fmt/format.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Dynamo {

class Loader : public LibraryTest {
protected:
    Loader()
    {
        TestBundle()
            .Text("Assets/Resources/Default/note.txt", "built in")
            .Template("Assets/Resources/Default/note.prefab", {"note"})
            .Text("Assets/Resources/1.txt", "shadowed")
            .UseAsBuiltIn();
        const std::string slime = BundleShelf::FullPath("slime.prefab");
        shelf.Add(7, slime, TestBundle("slime").Template(slime, {"slime"}), {{1}});
        const std::string french = BundleShelf::FullPath("fr/1.txt");
        shelf.Add(8, french, TestBundle("fr").Text(french, "texte 1"), {});
        StartWithTexts(1);
        pool = SceneObjectPool::sharedInstance()->GetPool(PoolName::Default);
    }

    ID64 Spawn(std::string_view path, const PoolLoadArgs& args = {.flags = kStrong}, InstanceCallback callback = {})
    {
        ID64 id;
        const auto keep = [this](Ref<Transform> instance) { instances.push_back(instance); };
        EXPECT_TRUE(AssetLoader::LoadPrefabFromPoolAsync(path, callback ? callback : keep, pool, id, args));
        return id;
    }

    bool Settle()
    {
        return RunUntil([] { return !AssetLoaderEx::IsLoading(); }, 5);
    }

    Ref<SpawnPool> pool;
    std::vector<Ref<Transform>> instances;
};

TEST_F(Loader, LooksInTheBundlesAndThenAmongTheBuiltInResources)
{
    struct Case {
        std::string_view variant, path, text;
    };
    for (const Case& c : {Case{"", "1.txt", "text 1"}, Case{"fr", "1.txt", "texte 1"},
                          Case{"fr", "Assets/Resources/1.txt", "text 1"}, Case{"", "Default/note.txt", "built in"},
                          Case{"", "missing.txt", "nothing"}, Case{"", "Assets/Art/missing.txt", "nothing"}}) {
        SCOPED_TRACE(c.path);
        texts.clear();
        const AssetLoader::VariantGuard variant(c.variant);
        EXPECT_EQ(TextOf(AssetLoader::Load(c.path)), c.text);
        const ID64 id = AssetLoader::LoadAsync(c.path, Note());
        EXPECT_FALSE(AssetLoaderEx::IsAsyncLoadingFinish(id));
        ASSERT_TRUE(RunUntilNoted(1));
        EXPECT_THAT(texts, ElementsAre(c.text));
        EXPECT_TRUE(AssetLoaderEx::IsAsyncLoadingFinish(id));
    }
}

TEST_F(Loader, WhatABrokenBundleCannotGiveIsTakenFromTheBuiltInResources)
{
    std::filesystem::remove(BundleShelf::FileOf(1));
    EXPECT_EQ(TextOf(AssetLoader::Load("1.txt")), "shadowed");
    EXPECT_EQ(log.Take("NativeDecompressBundle error input file!"), 1);
}

TEST_F(Loader, AResourceRequestIsSharedOnlyWithLoadsOfItsOwnType)
{
    std::vector<AssetObject*> received;
    const auto keep = [&](HandleRef<AssetObject> asset) { received.push_back(asset.get()); };
    AssetLoader::LoadAsync("Default/note.txt", Note());
    AssetLoader::LoadAsync("Default/note.txt", keep);
    EXPECT_TRUE(AssetLoader::Load("Default/note.prefab")->isSceneObject());
    AssetObject* const record = AssetLoader::Load("Default/note.txt").get();
    bool isTemplate = false;
    AssetLoader::LoadAsync("Default/note.prefab",
                           [&](HandleRef<AssetObject> asset) { isTemplate = asset->isSceneObject(); });
    ASSERT_TRUE(Settle());
    EXPECT_THAT(texts, ElementsAre("built in"));
    EXPECT_THAT(received, ElementsAre(record));
    EXPECT_TRUE(isTemplate);
}

TEST_F(Loader, AResourceLoadFromInsideItsOwnCallbackIsAnswered)
{
    const ID64 unheard = AssetLoader::LoadAsync("Default/note.txt", {});
    EXPECT_TRUE(AssetLoaderEx::IsAsyncLoadingFinish(unheard)) << "nobody waits for it";
    ID64 cancelled = AssetLoader::LoadAsync("Default/note.txt", Note());
    EXPECT_TRUE(AssetLoader::CancelAsyncLoading(cancelled));
    EXPECT_FALSE(AssetLoader::CancelAsyncLoading(cancelled));
    std::vector<int32_t> frames;
    AssetLoader::LoadAsync("Default/note.txt", [&](HandleRef<AssetObject>) {
        frames.push_back(Time::frameCount());
        // Read at once, as a load of every sub-asset is.
        const auto note = [&](HandleRef<AssetObject> asset) {
            frames.push_back(Time::frameCount());
            texts.push_back(TextOf(asset));
        };
        AssetLoader::LoadAsync("Default/note.txt", note, nullptr, AssetLoadFlag::LoadAssetWithSubAssets);
    });
    ASSERT_TRUE(Settle());
    EXPECT_THAT(texts, ElementsAre("built in"));
    ASSERT_EQ(frames.size(), 2U);
    EXPECT_GT(frames[1], frames[0]) << "a load that a callback starts is answered in a later frame";
    EXPECT_EQ(AssetObject::liveCount(), 0);
}

TEST_F(Loader, DeliversInTheLateUpdateUnlessAskedForTheUpdate)
{
    for (const auto& [flags, expected] : {std::pair{AssetLoadFlag::None, BehaviourCallType::LateUpdate},
                                          {AssetLoadFlag::AsyncReturnBehaviourUpdateCall, BehaviourCallType::Update}}) {
        std::vector<BehaviourCallType> phases;
        const auto note = [&](auto) { phases.push_back(BehaviourCallTypeGuard::current()); };
        AssetLoader::LoadAsync("Default/note.txt", note, nullptr, flags);
        Spawn("slime", {.flags = flags}, note);
        ASSERT_TRUE(Settle());
        EXPECT_THAT(phases, ElementsAre(expected, expected));
    }
}

TEST_F(Loader, AResourceLoadAloneThatAsksForTheUpdateIsDeliveredThere)
{
    std::vector<BehaviourCallType> phases;
    AssetLoader::LoadAsync(
        "Default/note.txt", [&](auto) { phases.push_back(BehaviourCallTypeGuard::current()); }, nullptr,
        AssetLoadFlag::AsyncReturnBehaviourUpdateCall);
    ASSERT_TRUE(Settle());
    EXPECT_THAT(phases, ElementsAre(BehaviourCallType::Update));
}

TEST_F(Loader, AResourceWaitsForTheEngineToFinishReadingIt)
{
    const std::string text = LargeText(1);
    TestBundle()
        .Text("Assets/Resources/Default/long.txt", text)
        .Text("Assets/Resources/Default/short.txt", "short")
        .UseAsBuiltIn();
    std::vector<std::pair<size_t, int32_t>> arrivals;
    const auto note = [&](HandleRef<AssetObject> asset) {
        arrivals.emplace_back(TextOf(asset).size(), Time::frameCount());
    };
    AssetLoader::LoadAsync("Default/long.txt", note);
    AssetLoader::LoadAsync("Default/short.txt", note);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(arrivals.size(), 2U);
    EXPECT_EQ(arrivals[0].first, text.size());
    EXPECT_EQ(arrivals[1].first, 5U);
    EXPECT_GT(arrivals[1].second, arrivals[0].second)
        << "the engine reads the short one once the frame's reading is over";
}

TEST_F(Loader, ALateUpdateSpawnsOnceAFrameAndOtherPhasesAtEachTick)
{
    for (int i = 0; i < 40; ++i) {
        Spawn("slime");
    }
    ASSERT_TRUE(RunUntil([&] { return !instances.empty(); }));
    ASSERT_EQ(instances.size(), 16U);
    struct Step {
        BehaviourCallType phase;
        size_t spawned;
    };
    for (const Step& s : {Step{BehaviourCallType::LateUpdate, 16}, Step{BehaviourCallType::None, 32},
                          Step{BehaviourCallType::None, 40}}) {
        const BehaviourCallTypeGuard phase(s.phase);
        AssetLoader::TickAsyncLoading();
        EXPECT_EQ(instances.size(), s.spawned) << static_cast<int>(s.phase);
    }
}

TEST_F(Loader, OutsidePlayEveryTickServesLoads)
{
    options.application.profile.isPlaying = false;
    Restart();
    TestBundle().Text("Assets/Resources/Default/note.txt", "built in").UseAsBuiltIn();
    shelf.Start();
    AssetLoader::LoadAsync("Default/note.txt", Note());
    const BehaviourCallTypeGuard phase(BehaviourCallType::Update);
    AssetLoader::TickAsyncLoading();
    EXPECT_THAT(texts, ElementsAre("built in"));
}

TEST_F(Loader, SpawnsShareOneTemplateWhoseBundlesGoWithItsPool)
{
    ID64 first = Spawn("slime");
    for (int i = 0; i < 40; ++i) {
        Spawn("slime");
    }
    EXPECT_TRUE(AssetLoader::CancelAsyncLoading(first));
    ASSERT_TRUE(RunUntil([&] { return !instances.empty(); }));
    EXPECT_EQ(instances.size(), 16U) << "one for each pass of a frame";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(std::set(instances.begin(), instances.end()).size(), 40U);
    EXPECT_EQ(AssetObject::liveCount(), 1);
    EXPECT_EQ(pool->GetPrefabPool("slime")->lockCount(), 0);

    ABMApi::Sweep(true);
    EXPECT_EQ(OpenCount(), 2U);
    for (const Ref<Transform> instance : instances) {
        pool->Despawn(instance);
    }
    pool->TrimUnusedPools();
    ABMApi::Sweep(true);
    EXPECT_EQ(OpenCount(), 0U);
}

TEST_F(Loader, AnUrgentFrameSpawnsTwiceAsMany)
{
    EngineUtils::BackgroundLoadingPriority::SetCurrent(LoadingPriority::High);
    for (int i = 0; i < 40; ++i) {
        Spawn("slime");
    }
    ASSERT_TRUE(RunUntil([&] { return !instances.empty(); }));
    EXPECT_EQ(instances.size(), 32U);
    ASSERT_TRUE(Settle());
}

TEST_F(Loader, ASpawnWithdrawnAloneLeavesNothingLoading)
{
    ID64 id = Spawn("slime");
    EXPECT_TRUE(AssetLoaderEx::IsLoading());
    EXPECT_TRUE(AssetLoader::CancelAsyncLoading(id));
    EXPECT_FALSE(AssetLoaderEx::IsLoading()) << "its template's load goes with it";
    RunFrames(5);
    EXPECT_THAT(instances, IsEmpty());
    EXPECT_EQ(AssetObject::liveCount(), 0);
}

TEST_F(Loader, AStepTheHostHoldsBackEndsTheFramesSpawningForEveryTemplate)
{
    bool mayRun = false;
    bool slimeAsked = false;
    hooks().ItsTimeToAsyncLoadHook = [&](auto&&, auto&&, std::string_view key, auto&&...) {
        slimeAsked = slimeAsked || key == "slime";
        return key == "slime" && !mayRun ? std::optional<bool>(false) : std::nullopt;
    };
    Spawn("slime");
    ASSERT_TRUE(RunUntil([&] { return slimeAsked; })) << "its template is there";
    Spawn("Default/note");
    RunFrames(10);
    EXPECT_THAT(instances, IsEmpty()) << "the note waits behind the slime";
    mayRun = true;
    ASSERT_TRUE(Settle());
    EXPECT_EQ(instances.size(), 2U);
}

TEST_F(Loader, AHeldSpawnTellsTheHostHowLongItHasWaitedSinceItsFirstTurn)
{
    std::vector<ABMApi::LoadPeriods> asked;
    hooks().ItsTimeToAsyncLoadHook = [&](auto&&, ABMApi::LoadPeriods periods, std::string_view key, auto&&...) {
        if (key != "slime") {
            return std::optional<bool>();
        }
        asked.push_back(periods);
        return std::optional(asked.size() > 3);
    };
    Spawn("slime");
    ASSERT_TRUE(Settle());
    ASSERT_EQ(asked.size(), 4U);
    EXPECT_EQ(asked[0].waitPeriod, 0);
    for (size_t i = 1; i < asked.size(); ++i) {
        EXPECT_GT(asked[i].waitPeriod, asked[i - 1].waitPeriod);
        EXPECT_GE(asked[i].livePeriod, asked[i].waitPeriod) << "it lived before its first turn";
    }
    EXPECT_EQ(instances.size(), 1U);
}

TEST_F(Loader, ASynchronousSpawnServesTheWaitingOnesToo)
{
    Spawn("slime");
    const auto [isLoaded, instance] = AssetLoader::LoadPrefabFromPool("slime", pool, {.flags = kStrong});
    EXPECT_TRUE(isLoaded && instance);
    RunFrames();
    ASSERT_EQ(instances.size(), 1U);
    EXPECT_EQ(pool->GetPrefabPoolFromInstance(instances[0]), pool->GetPrefabPoolFromInstance(instance));
    EXPECT_EQ(AssetObject::liveCount(), 1);
}

TEST_F(Loader, ASynchronousSpawnTakesTheTemplateAWaitingQueueHoldsOrGivesItOne)
{
    bool mayRun = true;
    // Holds the spawning back, but not the template's load.
    hooks().ItsTimeToAsyncLoadHook = [&](auto&&, auto&&, auto&&, int32_t type, auto&&) {
        const bool isSpawn = type >= static_cast<int32_t>(BaseLoadReq::LoadType::Instantiate);
        return mayRun || !isSpawn ? std::nullopt : std::optional<bool>(false);
    };
    // A built-in template is read afresh by every load; one from a bundle is shared.
    for (const std::string_view path : {"Default/note", "slime"}) {
        for (const bool queueHasIt : {false, true}) {
            SCOPED_TRACE(fmt::format("{}, {}", path, queueHasIt));
            instances.clear();
            mayRun = false;
            Spawn(path);
            if (queueHasIt) {
                RunFrames(5);
                ASSERT_THAT(instances, IsEmpty());
            }
            const auto [isLoaded, instance] = AssetLoader::LoadPrefabFromPool(path, pool, {.flags = kStrong});
            ASSERT_TRUE(isLoaded && instance);
            EXPECT_EQ(AssetObject::liveCount(), 1);
            mayRun = true;
            ASSERT_TRUE(Settle());
            ASSERT_EQ(instances.size(), 1U);
            EXPECT_EQ(pool->GetPrefabPoolFromInstance(instances[0]), pool->GetPrefabPoolFromInstance(instance));
            EXPECT_EQ(AssetObject::liveCount(), 1);
            pool->Despawn(instance);
            pool->Despawn(instances[0]);
            pool->Sweep(true, true);
            ASSERT_EQ(AssetObject::liveCount(), 0);
        }
    }
}

TEST_F(Loader, ASubscriptionReservesItsInstances)
{
    const SubscribeArgs subscription{.id = 5, .count = 3};
    Spawn("slime", {.options = AssetLoadOption::SubscribePrefab | AssetLoadOption::AddPrefabPoolRef,
                    .poolOpArgs = {.subscribeArgs = subscription}});
    ASSERT_TRUE(Settle());
    EXPECT_EQ(instances.size(), 1U);
    EXPECT_EQ(pool->GetPrefabPool("slime")->subscriptionCount(), 3);
    EXPECT_EQ(pool->GetPrefabPool("slime")->strongRefCount(), 1);
}

TEST_F(Loader, ASubscriptionEndsWhereItsPermissionIsRefusedAndGivesItsCallerOneInstanceAtMost)
{
    // The queue asks for the whole of what is still to be reserved; the pool, for each instance, asks alone.
    int32_t queueAsks = 0;
    std::optional<int32_t> queueMayAsk;
    SubscribeArgs::CheckSubscribePermissionHook() = [&](const SubscribeArgs&, const PrefabPool&,
                                                        std::optional<int32_t> count) -> std::optional<bool> {
        if (!count || !queueMayAsk) {
            return std::nullopt;
        }
        return queueAsks++ < *queueMayAsk;
    };
    struct Case {
        int32_t count;
        std::optional<int32_t> queueMayAsk;
        bool givesInstance;
        int32_t reserved, spawned;
    };
    for (const Case& c : {
             Case{4, {}, false, 4, 0},
             // Four in reserve are about as many as the pool is likely to need.
             Case{3, {}, true, 4, 1},
             Case{2, 1, false, 5, 1},
         }) {
        SCOPED_TRACE(c.count);
        instances.clear();
        queueMayAsk = c.queueMayAsk;
        Spawn("slime", {.options = AssetLoadOption::InstantiatePrefab | AssetLoadOption::SubscribePrefab,
                        .poolOpArgs = {.subscribeArgs = SubscribeArgs{.id = 5, .count = c.count}}});
        ASSERT_TRUE(Settle());
        ASSERT_EQ(instances.size(), 1U);
        EXPECT_EQ(static_cast<bool>(instances[0]), c.givesInstance);
        const HandleRef<PrefabPool> slimes = pool->GetPrefabPool("slime");
        EXPECT_EQ(slimes->subscriptionCount(), c.reserved);
        EXPECT_EQ(slimes->spawnedCount(), c.spawned);
    }
    SubscribeArgs::CheckSubscribePermissionHook() = nullptr;
}

TEST_F(Loader, ASpawnTellsThePacingHookWhetherItReusesAFreeInstance)
{
    std::vector<int32_t> kinds;
    hooks().ItsTimeToAsyncLoadHook = [&](auto&&, auto&&, std::string_view key, int32_t kind, auto&&) {
        if (key == "slime") {
            kinds.push_back(kind);
        }
        return std::optional<bool>();
    };
    for (int i = 0; i < 2; ++i) {
        Spawn("slime");
        ASSERT_TRUE(Settle());
    }
    pool->Despawn(instances.at(0));
    Spawn("slime");
    ASSERT_TRUE(Settle());
    using enum BaseLoadReq::LoadType;
    EXPECT_THAT(kinds, ElementsAre(static_cast<int32_t>(Instantiate), static_cast<int32_t>(Instantiate),
                                   static_cast<int32_t>(SpawnPrefab)))
        << "the second finds the pool there, but nothing free in it";
}

TEST_F(Loader, EverySpawnOfWhatIsNoTemplateIsAnsweredWithNull)
{
    Spawn("missing");
    Spawn("missing");
    Spawn("1.txt");
    ASSERT_TRUE(Settle());
    EXPECT_THAT(instances, ElementsAre(nullptr, nullptr, nullptr));
    EXPECT_EQ(log.Take("Async Load prefab"), 3);
    EXPECT_FALSE(AssetLoader::LoadPrefabFromPool("missing", pool).first);
}

TEST_F(Loader, NoInstanceIsLostToACallerThatHasStoppedOrGone)
{
    const Ref<SceneObject> owner = SceneObject::Create("owner");
    Spawn("slime", {}, {owner, [](Ref<Transform>) { ADD_FAILURE(); }});
    Spawn("slime", {}, [&](Ref<Transform> instance) {
        pool->Despawn(instance);
        AssetLoader::StopAllLoading();
    });
    Spawn("slime");
    DestroyNow(owner);
    ASSERT_TRUE(Settle());
    EXPECT_THAT(instances, IsEmpty());
    EXPECT_EQ(pool->Count(), 0);
    EXPECT_EQ(pool->GetPrefabPool("slime")->lockCount(), 0);
}

} // namespace Dynamo
