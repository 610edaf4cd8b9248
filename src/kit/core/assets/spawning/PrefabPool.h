#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Transform.h"
#include "kit/base/collections/HashSet.h"
#include "kit/base/pools/DataCache.h"
#include "kit/core/assets/records/AssetObject.h"
#include "kit/core/assets/spawning/PrefabPoolOpArgs.h"

namespace OrvenKit {

class SpawnPool;
class WaterLevelSweeper;

/// The instances of one template, kept for reuse. It belongs to a `SpawnPool`, through which instances are spawned and
/// despawned, and it owns the template's record. Main thread only.
///
/// Free instances that stay unused are destroyed by sweeps. With a high water level, that begins only once their
/// number exceeds it, and ends at the average level.
class PrefabPool final : public Pooled<PrefabPool>, public EventTarget {
public:
    struct Settings {
        /// Does nothing to a pool whose settings are locked.
        void Apply(PrefabPool& pool) const;

        /// Locks the pool's settings, and keeps the record registered for the template's later pools.
        bool globalReadonly = false;
        /// No more than the high water level are preloaded.
        int32_t preloadAmount = 0;
        int32_t preloadFrames = 0;
        /// In seconds.
        float preloadDelay = 0;
        /// Below 1 means the default.
        int32_t sweepIntervalMS = 0;
        int32_t waterLevelHigh = 0;
        int32_t waterLevelAvg = 0;
        int32_t waterLevelControllingDelaySweepCycles = 2;
        std::function<void(PrefabPool&)> onInitCallback;
    };

    /// An instance that is held in reserve.
    struct Subscription {
        ID64 id;
        Ref<Transform> instance;
        float expireTime = 0;
        int32_t expireFrame = 0;
    };

    struct CountAtFrame {
        int32_t count = 0;
        int32_t frame = 0;
    };

    /// For the run.
    struct Hooks {
        /// The game's own slot: the pools never call it.
        std::function<void(PrefabPool&)> onWarmup;
        std::function<void(PrefabPool&, Ref<Transform> instance, bool spawned)> onSpawnInstance;
    };

    static constexpr float SubscriptionTickIntervalTime = 2;

    static Hooks& hooks();

    /// A pool of the record's template, to be handed to `SpawnPool::CreatePrefabPool`.
    static HandleRef<PrefabPool> New(AssetObject& asset, Ref<SpawnPool> spawnPool, AssetLoadOption loadOptions,
                                     int32_t assetUsageScopeMask, const PrefabPoolOpArgs& poolOpArgs = {},
                                     std::string_view poolVariant = {});
    /// Despawns and destroys all its instances, and deletes the template's record.
    static void Delete(HandleRef<PrefabPool>& pool);

    /// Clones inside a loading section, and with no asset variant in force.
    static Ref<SceneObject> Object_Instantiate(Ref<SceneObject> source, std::optional<TransformWorldPose> pose = {},
                                               std::string_view hint = {});
    /// How many of those calls are under way.
    static int32_t instantiateCallCount();

    PrefabPool();

    /// Returns how many instances it dropped. A forced sweep destroys every free one that is not locked.
    int32_t Sweep(bool force = false);
    void ResetCacheGeneration();
    /// Once for each pool.
    void PreloadInstances();

    /// A pool that is locked or strongly referenced is never collected. Surplus releases are ignored.
    int32_t Lock() { return ++m_lockCount; }
    int32_t Unlock() { return m_lockCount = std::max(m_lockCount - 1, 0); }
    void AddStrongRef() { ++m_strongRefCount; }
    void ReleaseStrongRef() { m_strongRefCount = std::max(m_strongRefCount - 1, 0); }

    /// A free instance with a count above 0 is neither reused nor destroyed.
    Dictionary<Ref<Transform>, int32_t>& instanceLockers() { return m_instanceLockers; }

    /// The latest reservation with that id.
    std::optional<Subscription> TryGetSubscription(ID64 id) const;
    /// Lets reservations lapse, when it is time for that or `full` is set. Returns their number.
    int32_t SweepSubscriptions(bool full = false);

    const std::string& prefabName() const { return m_prefabName; }
    const std::string& managerKey() const { return m_prefabName; }
    const std::string& poolVariant() const { return m_poolVariant; }
    const HandleRef<AssetObject>& asset() const { return m_asset; }
    Ref<SpawnPool> spawnPool() const { return m_spawnPool; }
    Ref<Transform> prefab() const { return m_prefab; }
    Ref<SceneObject> prefabGO() const { return m_prefabGO; }
    /// The working copy without data binders; null for a template that has none.
    Ref<Transform> prefabTemplate() const { return m_prefabTemplate; }
    /// The template's, which the pool keeps when the template is destroyed.
    int32_t instanceId() const { return m_instanceId; }

    int32_t spawnedCount() const { return m_spawnedSet.Count(); }
    int32_t freeCount() const { return m_despawnedSet.Count(); }
    int32_t totalCount() const { return spawnedCount() + freeCount(); }
    int32_t subscriptionCount() const { return m_subscriptions.Count(); }
    /// The most objects that letting the pool go ends: those of its instances, spawned, free and held, and of the
    /// working copy and the asset that they are made like.
    int32_t objectsOfAll() const;
    CountAtFrame spawnedCountPeak() const { return m_spawnedCountPeak; }
    CountAtFrame spawnedCountLast() const { return m_spawnedCountLast; }
    int32_t createFrame() const { return m_createFrame; }
    /// -1 before the first.
    int32_t firstInstantiateFrame() const { return m_firstInstantiateFrame; }

    int32_t strongRefCount() const { return m_strongRefCount; }
    int32_t lockCount() const { return m_lockCount; }
    int32_t assetUsageScopeMask() const { return m_assetUsageScopeMask; }
    AssetLoadOption loadOptions() const { return m_loadOptions; }
    bool preloaded() const { return m_preloaded; }

    /// As they were applied, within their limits.
    const Settings& settings() const { return m_settings; }
    bool isSettingsReadonly() const { return m_settings.globalReadonly; }

private:
    friend class SpawnPool;

    struct InstanceInfo {
        Ref<Transform> transform;
        bool isDespawned = false;
    };

    struct Request;

    void Bind(AssetObject& asset, Ref<SpawnPool> spawnPool, int32_t assetUsageScopeMask);
    void MakeWorkingCopy();
    void RemoveDataBinders(Ref<Transform> t) const;
    void SelfDestruct();
    void Reset();

    /// Null without `InstantiatePrefab`, and when the instance did not survive its own callbacks.
    Ref<Transform> SpawnInstance(const PrefabPoolOpArgs& args, AssetLoadOption options);
    Ref<Transform> SpawnOne(const Request& request);
    Ref<Transform> TakeFreeInstance();
    void Reuse(Ref<Transform> instance, const Request& request);
    Ref<Transform> SpawnNew(const Request& request);
    Ref<SceneObject> CloneTemplate(const Request& request);
    void MarkSpawned(Ref<Transform> instance);
    void MoveToGroup(Ref<Transform> instance, KeepWorld keepWorld) const;

    void DespawnInstance(Ref<Transform> instance, bool parentToPool, bool disableDeactivation);
    void PutAway(Ref<Transform> instance, bool parentToPool);
    void AnnounceDespawn(Ref<SceneObject> object);
    bool AddToFree(Ref<Transform> instance);
    void SetInstanceInfo(Ref<Transform> instance, bool despawned, bool notify = true);

    bool IsLocked(Ref<Transform> instance) const;
    DataCacheCollectableFlag Collectable(const InstanceInfo& info) const;
    void ReleaseInstance(const InstanceInfo& info);
    void DestroyWithHooks(Ref<Transform> instance);
    void ForgetDestroyed();
    void Forget(Ref<Transform> instance);

    static Routine PreloadOverTime(HandleRef<PrefabPool> owner);
    void PreloadAtOnce();
    Ref<Transform> SpawnForPreload(AssetLoadOption options);
    bool PreloadOne();

    void Reserve(const PrefabPoolOpArgs& args, AssetLoadOption options);
    void Redeem(const PrefabPoolOpArgs& args);
    int32_t FindSubscription(ID64 id) const;
    int32_t SubscriptionUpperBound(ID64 id) const;
    void AddSubscribedInstance(const SubscribeArgs& args, Ref<Transform> instance);
    void SubscriptionTick() { SweepSubscriptions(false); }
    int32_t OnSubscriptionTick();
    void StopSubscriptionTicker();

    std::string m_prefabName;
    std::string m_poolVariant;
    Settings m_settings;
    Ref<SpawnPool> m_spawnPool;
    HandleRef<AssetObject> m_asset;
    Ref<Transform> m_prefab;
    Ref<SceneObject> m_prefabGO;
    int32_t m_instanceId = 0;
    Ref<Transform> m_prefabTemplate;
    int32_t m_prefabTemplateCreateFrame = -1;

    HashSet<Ref<Transform>> m_spawnedSet;
    HashSet<Ref<Transform>> m_despawnedSet;
    /// In the order in which they became free. Destroyed ones stay until the next tidying.
    List<Ref<Transform>> m_despawned;
    Dictionary<Ref<Transform>, int32_t> m_instanceLockers;
    Shared<WaterLevelSweeper> m_sweeper;
    DataCache<Ref<Transform>, InstanceInfo> m_instanceCache;
    CountAtFrame m_spawnedCountPeak;
    CountAtFrame m_spawnedCountLast;

    int32_t m_assetUsageScopeMask = 0;
    AssetLoadOption m_loadOptions = AssetLoadOption::Default;
    int32_t m_strongRefCount = 0;
    int32_t m_lockCount = 0;
    int32_t m_createFrame = -1;
    int32_t m_firstInstantiateFrame = -1;
    /// Those of the latest instance made, a node and its components with all beneath it.
    int32_t m_objectsPerInstance = 0;
    bool m_isDeleting = false;

    bool m_preloaded = false;
    std::optional<TransformWorldPose> m_preloadPose;
    RoutineHandle m_preloadingCoro;

    /// By id; equal ids in the order of their making.
    List<Subscription> m_subscriptions;
    bool m_isSubscriptionTickerOn = false;
    float m_subscriptionTickCountdown = 0;
};

} // namespace OrvenKit
