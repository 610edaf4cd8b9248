/*
 * Exercises a pool of scene object instances end to end, from reuse and naming through
 * reservations, preloading and draining to release. The cases spawn from a named asset record,
 * despawn, let simulated frames or seconds pass, sweep, and then read the counts of the prefab
 * pool kept for that name. Two kinds of sweep appear: one on a single prefab pool, which thins its
 * spare instances, and one on the whole spawn pool, which can also release an idle prefab pool and
 * its record. Time must pass between unforced sweeps, because idle time decides what they take.
 */
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/runtime/scene/BehaviourBinder.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/assets/spawning/SpawnPoolCallback.h"
#include "kit/core/services/GlobalStatus.h"
#include "support/kit/KitTest.h"

#include <vector>

using namespace OrvenKit;
using enum AssetLoadOption;

namespace {

// Gives each case the VFX pool and a fresh record named "bat", the name by which the prefab pool
// is later looked up. That lookup follows a spawn or subscription, since those calls bring the
// prefab pool into being.
class SpawnPools : public Testing::KitTest {
protected:
    // Puts the callback component on the template itself, so that instances cloned from it carry
    // one and a case can listen to a single instance.
    static HandleRef<AssetObject> MakeRecord(std::string_view name)
    {
        const Ref<SceneObject> prefab = SceneObject::CreateTemplate(name);
        prefab->AddComponent<SpawnPoolCallback>();
        return AssetObject::New(prefab, {name});
    }

    HandleRef<PrefabPool> bats() const { return pool->GetPrefabPool("bat"); }

    // Spawns the whole batch before returning any of it. Despawning inside the first loop would
    // hand the same instance out again and leave one free instead of count. Instances already free
    // are used first, so MakeFree(5) after MakeFree(4) leaves 5 free, not 9.
    void MakeFree(int count)
    {
        std::vector<Ref<Transform>> instances(count);
        std::ranges::generate(instances, [this] { return pool->Spawn(*bat); });
        for (const Ref<Transform> instance : instances) {
            pool->Despawn(instance);
        }
    }

    // With the default option the spawn only sets instances aside; passing InstantiatePrefab with
    // the same id redeems one.
    Ref<Transform> Subscribe(SubscribeArgs args, AssetLoadOption options = SubscribePrefab)
    {
        return pool->Spawn(*bat, options, 0, {.subscribeArgs = args});
    }

    Ref<SpawnPool> pool = SceneObjectPool::sharedInstance()->GetPool(PoolName::VFX);
    HandleRef<AssetObject> bat = MakeRecord("bat");
};

TEST_F(SpawnPools, AreRegisteredByNameUntilDestroyed)
{
    EXPECT_EQ(pool->name(), "VFXPool");
    EXPECT_EQ(PoolManager::Pools()["VFX"], pool);
    // The registry tells names apart by case while the pool's kind does not: "vfx" makes a second
    // pool, yet of kind VFX.
    const Ref<SpawnPool> lower = SceneObjectPool::sharedInstance()->GetPool("vfx");
    EXPECT_NE(lower, pool);
    EXPECT_EQ(lower->poolType(), PoolName::VFX);
    EXPECT_EQ(SceneObjectPool::sharedInstance()->GetPool(PoolName::UI)->poolType(), PoolName::UI)
        << "a pool asked for by its kind is of that kind";

    // Creating a twin under a taken name logs one message and destroying it logs the other, hence
    // the sum of 2.
    DestroyNow(PoolManager::Pools().Create("VFX"));
    EXPECT_EQ(log.Take("already exists") + log.Take("Unable to remove"), 2);
    EXPECT_EQ(SceneObjectPool::TryGetPool(PoolName::VFX), pool) << "the twin's end must not unregister the first";

    // Leaves a spare instance behind, so that the cleanup has a prefab pool and a record to take
    // down along with the registration.
    MakeFree(1);
    SceneObjectPool::sharedInstance()->CleanBeforeDestroy();
    EXPECT_THROW(PoolManager::Pools()["VFX"], std::out_of_range);
    EXPECT_FALSE(bat);
    EXPECT_EQ(PrefabPool::liveCount(), 0);
}

TEST_F(SpawnPools, ReuseTheLatestFreeInstanceAtTheAskedPose)
{
    const Quaternion turned = Quaternion::Euler(0, 0, 90);
    const PrefabPoolOpArgs there{.pose = TransformWorldPose{{3, 4, 0}, turned}};
    const Ref<Transform> first = pool->Spawn(*bat, InstantiatePrefab, 0, there);
    const Ref<Transform> second = pool->Spawn(*bat);
    EXPECT_EQ(first->position(), Vector3(3, 4, 0));
    EXPECT_EQ(second->name(), "bat(Clone)2");

    // Collects the events of both instances in one string, so that their order and any extra call
    // show up in a single comparison.
    std::string heard;
    const auto callback = second->GetComponent<SpawnPoolCallback>();
    callback->onSpawned += [&](auto) { heard += SpawnPool::currentPrefabPool()->prefabName() + " out;"; };
    callback->onDespawned += [&](auto) { heard += "back;"; };
    pool->Despawn(first);
    pool->Despawn(second);
    // Returning an instance that is already free must change nothing: the free count stays at 2
    // and "back;" is heard once, not twice.
    pool->Despawn(second);
    EXPECT_FALSE(second->sceneObject()->activeSelf());
    EXPECT_EQ(bats()->freeCount(), 2);

    // The instance returned last goes out first, so second is chosen over first.
    EXPECT_EQ(pool->Spawn(*bat, InstantiatePrefab, 0, there), second);
    EXPECT_EQ(second->position(), Vector3(3, 4, 0));
    EXPECT_EQ(second->rotation(), turned) << "a reused one takes the asked pose whole";
    // An instance that its user switched off is still out, and its return must be announced like
    // any other.
    second->sceneObject()->SetActive(false);
    pool->Despawn(second);
    EXPECT_EQ(heard, "back;bat out;back;");
    EXPECT_EQ(bats()->spawnedCountPeak().count, 2);

    // A locker entry makes the spawn pass over second, although it was returned last, and take
    // first instead.
    bats()->instanceLockers().Set(second, 1);
    first->GetComponent<SpawnPoolCallback>()->onSpawned += [&](auto) { heard += "held out;"; };
    EXPECT_EQ(pool->Spawn(*bat, InstantiatePrefab | DisableAutoActivation), first);
    EXPECT_FALSE(first->sceneObject()->activeSelf());
    EXPECT_EQ(heard, "back;bat out;back;") << "one handed out switched off is not told it is out";
    // Asking for the asset alone yields no instance, so the returned reference is empty.
    EXPECT_FALSE(pool->Spawn(*bat, LoadPrefabAssetOnly));

    callback->RemoveAllListeners();
    callback->OnSpawned();
    callback->OnDespawned();
    EXPECT_EQ(heard, "back;bat out;back;") << "nobody is left to tell";
}

TEST_F(SpawnPools, ForgetInstancesThatOthersDestroy)
{
    const Ref<Transform> kept = pool->Spawn(*bat);
    const Ref<Transform> freeOne = pool->Spawn(*bat);
    const Ref<Transform> spawnedOne = pool->Spawn(*bat);
    pool->Despawn(kept);
    pool->Despawn(freeOne);
    // freeOne was returned last and would be next out, so the spawn has to skip its dead entry and
    // reach kept.
    DestroyNow(freeOne->sceneObject());
    EXPECT_EQ(pool->Spawn(*bat), kept);

    pool->Despawn(kept);
    // This one dies while it is out. The forced sweep must drop it from the books as well as the
    // spare one, or the pool would still count as used and its record would stay.
    DestroyNow(spawnedOne->sceneObject());
    pool->Sweep(true);
    EXPECT_EQ(pool->Count(), 0);
    EXPECT_FALSE(bat) << "the pool is unused, and its record deleted";
}

TEST_F(SpawnPools, DeleteEveryChildOfATransformAtOnce)
{
    const Ref<SceneObject> parent = SceneObject::Create("parent");
    std::vector<Ref<SceneObject>> children;
    for (const char* name : {"a", "b", "c"}) {
        children.push_back(SceneObject::Create(name));
        children.back()->transform()->SetParent(parent->transform());
    }
    SpawnPool::DeleteTransformChildren(parent->transform());
    EXPECT_EQ(parent->transform()->childCount(), 0);
    // The vector still holds the references, which test false once their objects are destroyed;
    // holding one does not keep the object alive.
    for (const Ref<SceneObject>& child : children) {
        EXPECT_FALSE(child) << "destroyed at once";
    }
}

TEST_F(SpawnPools, SurviveCallbacksThatSpawnDestroyOrClear)
{
    // The callbacks here reenter the pool while it is in the middle of a despawn or spawn, so it
    // can't rely on its state being the same after a callback returns.
    const Ref<Transform> dying = pool->Spawn(*bat);
    Ref<Transform> successor;
    dying->GetComponent<SpawnPoolCallback>()->onDespawned += [&](auto) {
        // The nested despawn of the instance on its way back must neither call this callback again
        // without end nor free the instance twice.
        pool->Despawn(dying);
        // The dying instance is not yet free at this point, so the spawn must produce another one.
        successor = pool->Spawn(*bat);
    };
    pool->Despawn(dying);
    EXPECT_NE(successor, dying);
    EXPECT_TRUE(successor->sceneObject()->activeSelf());

    // By now dying is the one free instance and goes out next; since its callback destroys it, the
    // spawn must return an empty reference rather than a dead one.
    dying->GetComponent<SpawnPoolCallback>()->onSpawned += [](Ref<SceneObject> self) { DestroyNow(self); };
    EXPECT_FALSE(pool->Spawn(*bat));

    // Destroys the whole pool from within its own despawn, which then has to finish without the
    // pool it began in.
    successor->GetComponent<SpawnPoolCallback>()->onDespawned += [&](auto) { DestroyNow(pool); };
    pool->Despawn(successor);
    EXPECT_EQ(PrefabPool::liveCount(), 0);
}

TEST_F(SpawnPools, DrainOnlyAboveTheHighWaterLevel)
{
    // A high level below the average is raised to it, so 2 and 4 become 4 and 4. Four spare
    // instances are then not above the high level and stay through five cycles, while a fifth
    // starts the delayed draining.
    pool->AddPrefabPoolSettings("bat", {.waterLevelHigh = 2, .waterLevelAvg = 4});
    MakeFree(4);
    EXPECT_EQ(bats()->settings().waterLevelHigh, 4);
    const auto cycles = [this](int count) {
        for (int i = 0; i < count; ++i) {
            RunSeconds(16);
            bats()->Sweep();
        }
        return bats()->freeCount();
    };
    EXPECT_EQ(cycles(5), 4);

    MakeFree(5);
    EXPECT_EQ(cycles(2), 5) << "the delay";
    EXPECT_LE(cycles(4), 4);
}

TEST_F(SpawnPools, ReleaseAnIdleTemplateByFrameSweepsButNotAReferencedOne)
{
    int destroyed = 0;
    // The value returned before a destruction is handed to the finished hook. It carries the
    // collecting flag, so destroyed counts just those instances that go while the pool is
    // collecting.
    SpawnPool::hooks().onDestroyInstance = [](auto, auto&, auto) {
        return SValue::Ctor(GlobalStatus::spawnPoolCollecting());
    };
    SpawnPool::hooks().onDestroyInstanceFinished = [&](auto, auto&, const SValue& v) { destroyed += v.Get<int32_t>(); };
    const HandleRef<AssetObject> owl = MakeRecord("owl");
    pool->Despawn(pool->Spawn(*owl));
    // The strong reference is what sets owl apart from bat: its spare instance is collected too,
    // but its prefab pool and record remain.
    pool->GetPrefabPool("owl")->AddStrongRef();
    MakeFree(2);

    const auto sweepFor = [this](int seconds) {
        for (int i = 0; i < seconds; ++i) {
            RunSeconds(1);
            pool->Sweep(false);
        }
    };
    // Three spares exist, one owl and two bats. All outlast 25 sweeps of a second each and are
    // gone after 65.
    sweepFor(25);
    EXPECT_EQ(pool->TotalSpareInstanceCount(), 3);
    sweepFor(40);
    EXPECT_EQ(destroyed, 3);
    EXPECT_FALSE(bat);
    EXPECT_TRUE(owl);
    // With both flags set, the sweep releases even the pool that is strongly referenced.
    pool->Sweep(true, true);
    EXPECT_FALSE(owl);
}

TEST_F(SpawnPools, SettingsGoWithTheFirstPoolOfTheirTemplateUnlessReadOnly)
{
    // laterHigh is the level seen by the second pool of the same template: 0 once ordinary
    // settings have gone with the first pool, still 3 when they are read-only.
    struct Case {
        bool readOnly;
        int32_t laterHigh;
    };
    for (const Case& c : {Case{false, 0}, Case{true, 3}}) {
        SCOPED_TRACE(c.readOnly);
        ASSERT_TRUE(pool->SetPrefabPoolSettings("owl", {.globalReadonly = c.readOnly, .waterLevelHigh = 3}, true));
        for (const int32_t high : {3, c.laterHigh}) {
            const HandleRef<AssetObject> owl = MakeRecord("owl");
            pool->Despawn(pool->Spawn(*owl));
            EXPECT_EQ(pool->GetPrefabPool("owl")->settings().waterLevelHigh, high);
            // Releases the pool, so that the next round has to build a new one and look its
            // settings up again.
            pool->TrimUnusedPools();
        }
    }
    EXPECT_TRUE(pool->AddPrefabPoolSettings("crow", {.waterLevelHigh = 1}));
    EXPECT_FALSE(pool->AddPrefabPoolSettings("crow", {.waterLevelHigh = 2})) << "the first is kept";
    EXPECT_TRUE(pool->SetPrefabPoolSettings("crow", {.waterLevelHigh = 5}, true));
    pool->Despawn(pool->Spawn(*MakeRecord("crow")));
    EXPECT_EQ(pool->GetPrefabPool("crow")->settings().waterLevelHigh, 5);
}

TEST_F(SpawnPools, CountTheSpareApartFromThoseOut)
{
    MakeFree(2);
    ASSERT_TRUE(pool->Spawn(*bat));
    EXPECT_EQ(pool->TotalInstanceCount(), 2);
    EXPECT_EQ(pool->TotalSpareInstanceCount(), 1);
}

TEST_F(SpawnPools, ClearByScopeAndByVariant)
{
    // Both spawns share one prefab pool, whose mask gathers their scopes to 0b110. Clearing 0b010
    // leaves 0b100 and the pool alive; clearing the last bit releases it, together with instances
    // that are still out.
    const Ref<Transform> instance = pool->Spawn(*bat, InstantiatePrefab, 0b010);
    pool->Spawn(*bat, InstantiatePrefab, 0b100);
    pool->ClearWithAssetUsageScopeMask(0b010);
    EXPECT_EQ(bats()->assetUsageScopeMask(), 0b100);
    // The argument is a bit's position, not a mask: 1 stands for 0b010 and 2 for 0b100.
    EXPECT_EQ(pool->GetAssetUsageScopeCount(1), 0);
    EXPECT_EQ(pool->GetAssetUsageScopeCount(2), 1);
    pool->ClearWithAssetUsageScopeMask(0b100);
    EXPECT_FALSE(instance);
    EXPECT_EQ(pool->Count() + pool->prefabs().Count(), 0);

    for (const char* variant : {"", "A", "B", "C"}) {
        pool->Despawn(pool->Spawn(*MakeRecord(std::string("t") + variant), InstantiatePrefab, 0, {}, variant));
    }
    // Clearing all but variant A takes tB alone: tA has the kept variant, and this reference holds
    // tC.
    pool->GetPrefabPool("tC")->AddStrongRef();
    pool->ClearExcludeVariant("A");
    EXPECT_EQ(pool->GetPoolsInfo(),
              "Dump SpawnPool begin:\nt count = 1\ntA count = 1\ntC count = 1\nDump SpawnPool end.\n");
    pool->ClearExcludeVariant("A");
    EXPECT_TRUE(pool->RemoveUnusedPool("t"));
    EXPECT_EQ(pool->TrimUnusedPools(), 1);

    pool->Despawn(pool->Spawn(*MakeRecord("s"), InstantiatePrefab, 0b1000));
    EXPECT_EQ(pool->GetAssetUsageScopeCount(3), 1);
    EXPECT_TRUE(pool->RemoveUnusedPool("s"));
    EXPECT_EQ(pool->GetAssetUsageScopeCount(3), 0) << "a released pool leaves the scope sets";

    HandleRef<AssetObject> held = MakeRecord("held");
    // Gives the record an owner besides the pool, so the case has to delete it itself at the end.
    held->SetOwner(AssetOwner::Scope_Custom, this);
    pool->Despawn(pool->Spawn(*held, InstantiatePrefab));
    EXPECT_TRUE(pool->RemoveUnusedPool("held"));
    EXPECT_TRUE(held && held->obj()) << "a record that another holder owns outlives the pool";
    AssetObject::Delete(held);
}

TEST_F(SpawnPools, PreloadAtOnceOrOverFrames)
{
    struct Case {
        PrefabPool::Settings settings;
        int frames;
        int expected;
    };
    // The amount is capped by the high level, so 20 with a level of 8 gives 8 at once, and 5 with
    // no level gives none. Spread over frames, 2 in 20 frames has made 1 after 15, and a delay of
    // 1 has not yet run out by then.
    const Case cases[] = {
        {{.preloadAmount = 20, .waterLevelHigh = 8}, 0, 8},
        {{.preloadAmount = 5}, 3, 0},
        {{.preloadAmount = 10, .preloadFrames = 3, .waterLevelHigh = 10}, 30, 10},
        {{.preloadAmount = 2, .preloadFrames = 20, .waterLevelHigh = 2}, 15, 1},
        {{.preloadAmount = 2, .preloadDelay = 1, .waterLevelHigh = 2}, 15, 0},
    };
    for (const Case& c : cases) {
        pool->SetPrefabPoolSettings("owl", c.settings);
        // Offers the pool without spawning from it, so the spares counted below come from
        // preloading alone.
        pool->CreatePrefabPool(PrefabPool::New(*MakeRecord("owl"), pool, InstantiatePrefab, 0));
        RunFrames(c.frames);
        EXPECT_EQ(pool->TotalSpareInstanceCount(), c.expected);
        pool->TrimUnusedPools();
    }
    // The last two cases release their pool before its preload is done, so time runs on here to
    // show that nothing more arrives.
    RunSeconds(2);
    EXPECT_EQ(pool->group()->childCount(), 1) << "a released pool preloads no further";
}

TEST_F(SpawnPools, ReserveRedeemAndLapse)
{
    EXPECT_FALSE(Subscribe({.id = 9, .count = 9}));
    EXPECT_EQ(bats()->subscriptionCount(), 4) << "4 + 4 is more than half of 3/2 of 9";
    // Adds a reservation under another id, which leaves the four of id 9 unclaimed until they
    // lapse.
    Subscribe({.id = 7, .count = 1});
    const Ref<Transform> reserved = bats()->TryGetSubscription(7)->instance;
    EXPECT_FALSE(reserved->sceneObject()->activeSelf());
    EXPECT_EQ(Subscribe({.id = 7}, InstantiatePrefab), reserved);

    // A generic reservation belongs to no id, so a plain spawn that finds nothing spare may take
    // it.
    Subscribe({.id = SubscribeArgs::GenericId, .count = 1});
    const Ref<Transform> anyones = bats()->TryGetSubscription(SubscribeArgs::GenericId)->instance;
    EXPECT_EQ(pool->Spawn(*bat), anyones);

    // The four instances of id 9 are all that is still reserved, and together they hold one lock.
    // When they lapse, the lock goes and all four become free; the two redeemed ones are still
    // out.
    RunSeconds(4);
    EXPECT_EQ(bats()->lockCount(), 1);
    EXPECT_EQ(bats()->freeCount(), 0);
    RunSeconds(7);
    EXPECT_EQ(bats()->lockCount(), 0);
    EXPECT_EQ(bats()->freeCount(), 4);
}

TEST_F(SpawnPools, AReservationLastsUntilBothItsTimeAndFramesHavePassedYieldsToASpareAndLocksItsPool)
{
    // One frame, but a hundred seconds.
    Subscribe({.id = 5, .count = 1, .expireTime = 100, .expireFrame = 1});
    RunSeconds(10);
    ASSERT_TRUE(bats()->TryGetSubscription(5)) << "the time is not over";

    // A spawn that finds a spare instance leaves a reservation for anyone alone, and the pool it holds too.
    const Ref<Transform> spare = pool->Spawn(*bat, InstantiatePrefab, 0b10);
    // Made while spare is out, so the reservation gets an instance of its own and spare is free
    // again for the next spawn.
    Subscribe({.id = SubscribeArgs::GenericId, .count = 1});
    pool->Despawn(spare);
    EXPECT_EQ(pool->Spawn(*bat), spare);
    EXPECT_TRUE(bats()->TryGetSubscription(SubscribeArgs::GenericId));
    // The first spawn gave the pool just this scope, so clearing it would release the pool if the
    // reservation did not hold it.
    pool->ClearWithAssetUsageScopeMask(0b10);
    EXPECT_TRUE(bats()) << "a pool that holds reservations is locked";
}

TEST_F(SpawnPools, SpawnATemplateWithBindersFromAStrippedCopy)
{
    bat->obj().As<SceneObject>()->AddComponent<BehaviourBinderRoot>();
    // This instance may still carry the binder when it is handed out and is checked after a frame;
    // the next one must come without it from the start.
    const Ref<Transform> early = pool->Spawn(*bat);
    RunFrames();
    EXPECT_FALSE(early->GetComponent<BehaviourBinderRoot>());
    EXPECT_FALSE(pool->Spawn(*bat)->GetComponent<BehaviourBinderRoot>());
    // The copy that instances are made from sits under the pool's own root, while the original
    // prefab keeps its binder.
    EXPECT_EQ(bats()->prefabTemplate()->parent(), pool->customizedPrefabRoot());
    EXPECT_TRUE(bats()->prefabGO()->GetComponent<BehaviourBinderRoot>());
}

} // namespace

TEST_F(SpawnPools, DrainDownToTheAverageLevelAndNoFurther)
{
    pool->AddPrefabPoolSettings("bat",
                                {.waterLevelHigh = 4, .waterLevelAvg = 4, .waterLevelControllingDelaySweepCycles = 0});
    // Two instances twenty seconds older than the other four, so that the sweeps can take them first.
    std::vector<Ref<Transform>> instances{pool->Spawn(*bat), pool->Spawn(*bat)};
    RunSeconds(20);
    for (int i = 0; i < 4; ++i) {
        instances.push_back(pool->Spawn(*bat));
    }
    for (const Ref<Transform> instance : instances) {
        pool->Despawn(instance);
    }
    // Six spares exceed the level of 4. The first sweep takes none, the second takes the two older
    // ones, and later sweeps stop at 4 however long the rest lie idle.
    for (const int32_t expected : {6, 4, 4, 4, 4}) {
        RunSeconds(8);
        bats()->Sweep();
        EXPECT_EQ(bats()->freeCount(), expected);
    }
}

TEST_F(SpawnPools, APoolWithoutAHighWaterLevelSweepsOnItsIntervalAlone)
{
    // The delay counts only for a pool above its high water level; this one has none.
    pool->AddPrefabPoolSettings("bat", {.waterLevelControllingDelaySweepCycles = 5});
    MakeFree(2);
    for (int i = 0; i < 5; ++i) {
        RunSeconds(8);
        bats()->Sweep();
    }
    EXPECT_EQ(bats()->freeCount(), 0);
}

TEST_F(SpawnPools, KeepAnIdleTemplateWhileItHoldsMoreSpareInstancesThanItsAverageLevel)
{
    // Four spare, under the high water level, so that the pool does not drain them itself.
    pool->AddPrefabPoolSettings("bat", {.waterLevelHigh = 6, .waterLevelAvg = 2});
    MakeFree(4);
    // The same 65 sweeps release an idle template without levels, as an earlier case shows. Here 4
    // spares exceed the average of 2, which keeps both them and the record.
    for (int i = 0; i < 65; ++i) {
        RunSeconds(1);
        pool->Sweep(false);
    }
    EXPECT_TRUE(bat);
    EXPECT_EQ(pool->TotalSpareInstanceCount(), 4);
}

TEST_F(SpawnPools, APoolPreloadsOnceHoweverOftenItIsOffered)
{
    pool->SetPrefabPoolSettings("owl", {.preloadAmount = 3, .waterLevelHigh = 3});
    // The handle is kept so that the very same pool can be offered twice.
    const HandleRef<PrefabPool> owls = PrefabPool::New(*MakeRecord("owl"), pool, InstantiatePrefab, 0);
    pool->CreatePrefabPool(owls);
    ASSERT_EQ(pool->TotalSpareInstanceCount(), 3);
    // Empties the pool without releasing it, so that a second preload would show as three new
    // spares.
    owls->Sweep(true);
    ASSERT_EQ(pool->TotalSpareInstanceCount(), 0);
    pool->CreatePrefabPool(owls);
    EXPECT_EQ(pool->TotalSpareInstanceCount(), 0);
}

TEST_F(SpawnPools, NameEachInstanceApartFromThoseHeldInReserve)
{
    Subscribe({.id = 7, .count = 1});
    const Ref<Transform> reserved = bats()->TryGetSubscription(7)->instance;
    // A spawn without an id leaves the reservation for id 7 alone and makes a new instance, whose
    // number must follow the reserved one's.
    const Ref<Transform> spawned = pool->Spawn(*bat);
    EXPECT_EQ(reserved->name(), "bat(Clone)1");
    EXPECT_EQ(spawned->name(), "bat(Clone)2");
}
