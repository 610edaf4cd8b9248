#pragma once

#include "engine/scene/Behaviour.h"
#include "kit/base/values/SValue.h"
#include "kit/core/assets/spawning/PoolName.h"
#include "kit/core/assets/spawning/PrefabPool.h"

#include <array>

namespace OrvenKit {

/// A template in a spawn pool's index.
class PrefabsDictValue {
public:
    PrefabsDictValue() = default;
    explicit PrefabsDictValue(HandleRef<PrefabPool> prefabPool) : m_prefabPool(std::move(prefabPool)) {}

    const HandleRef<PrefabPool>& prefabPool() const { return m_prefabPool; }
    HandleRef<AssetObject> asset() const { return m_prefabPool ? m_prefabPool->asset() : nullptr; }
    Ref<Transform> prefab() const { return m_prefabPool ? m_prefabPool->prefab() : nullptr; }

    /// The pool, the record and the template are all still there.
    bool valid() const;

    int32_t Lock() const { return m_prefabPool ? m_prefabPool->Lock() : 0; }
    int32_t Unlock() const { return m_prefabPool ? m_prefabPool->Unlock() : 0; }

private:
    HandleRef<PrefabPool> m_prefabPool;
};

/// By the asset path as its first caller wrote it.
using PrefabsDict = Dictionary<std::string, PrefabsDictValue>;

/// Owns the template pools of one group of templates, such as all effects, and knows which one each spawned instance
/// goes back to. Game code loads into it through `AssetLoader`, and gives instances back with `Despawn`.
class SpawnPool final : public Behaviour {
    ENGINE_TYPE(SpawnPool, Behaviour);

public:
    using Cache = DataCache<Ref<Transform>, HandleRef<PrefabPool>>;

    static constexpr std::string_view NodeName_CustomizedPrefabs = "[CustomizedPrefabs]";
    static constexpr int32_t kAssetUsageScopeCount = 32;

    /// For the run. They come around the destruction of a pooled object; the second gets the first one's result.
    struct Hooks {
        std::function<SValue(Ref<SpawnPool>, PrefabPool&, Ref<SceneObject>)> onDestroyInstance;
        std::function<void(Ref<SpawnPool>, PrefabPool&, const SValue&)> onDestroyInstanceFinished;
    };

    /// Tells components, through `current` and `currentPrefabPool`, which pool is acting on them.
    class Scope {
    public:
        explicit Scope(Ref<SpawnPool> spawnPool, PrefabPool* prefabPool = nullptr);
        explicit Scope(PrefabPool& prefabPool) : Scope(prefabPool.spawnPool(), &prefabPool) {}
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope() { s_innermost = m_outer; }

    private:
        friend class SpawnPool;

        static inline const Scope* s_innermost = nullptr;

        const Scope* m_outer;
        Ref<SpawnPool> m_spawnPool;
        PrefabPool* m_prefabPool;
    };

    /// Inside one, a despawn neither tells, deactivates nor moves the instance.
    class PreloadScope {
    public:
        PreloadScope() { ++s_depth; }
        PreloadScope(const PreloadScope&) = delete;
        PreloadScope& operator=(const PreloadScope&) = delete;
        ~PreloadScope() { --s_depth; }

    private:
        friend class SpawnPool;

        static inline int32_t s_depth = 0;
    };

    static Hooks& hooks();
    static Ref<SpawnPool> current();
    static HandleRef<PrefabPool> currentPrefabPool();
    static bool currentPreloading() { return PreloadScope::s_depth > 0; }

    /// The last child first, at once.
    static void DeleteTransformChildren(Ref<Transform> parent);

    SpawnPool();

    /// Registers the pool. It does so by itself when it wakes.
    void CheckInit();

    /// Null when the record holds no template, or the options ask for no instance. The first spawn of a template makes
    /// its pool, which then owns the record.
    Ref<Transform> Spawn(AssetObject& assetObject, AssetLoadOption loadOptions = AssetLoadOption::InstantiatePrefab,
                         int32_t assetUsageScopeMask = 0, const PrefabPoolOpArgs& poolOpArgs = {},
                         std::string_view poolVariant = {});
    /// Ignores what it has not spawned.
    void Despawn(Ref<Transform> xform, bool parentToPool = true, bool disableDeactivation = false);

    /// Takes a new template pool over, applies its settings and has it preload.
    void CreatePrefabPool(HandleRef<PrefabPool> prefabPool);
    void TouchPrefabPool(Ref<Transform> prefab);

    /// For each frame: it looks at one template pool a call. A forced sweep frees all that is unused.
    void Sweep(bool force, bool includeStrongRef = false);
    /// Takes these usage scopes from every pool that is not locked, and releases those that are left with none.
    void ClearWithAssetUsageScopeMask(int32_t assetUsageScopeMask, bool includeImmortals = false);
    /// The same for the default scope.
    void Clear(bool includeImmortals = false) { ClearWithAssetUsageScopeMask(1, includeImmortals); }
    /// Releases the pools of other asset variants. One with strong references only loses those.
    void ClearExcludeVariant(std::string_view variant);
    void ResetGeneration();

    /// Unused pools have no spawned instances, locks or strong references.
    std::vector<HandleRef<PrefabPool>> GetAllUnusedPrefabPools();
    std::vector<Cache::ItemInfo> GetAllUnusedPrefabPoolInfos();
    bool RemoveUnusedPool(std::string_view key);
    /// Releases them all, and returns their number.
    int32_t TrimUnusedPools();

    /// Settings go by the template's key. They apply to its pool now, or when it is made.
    bool AddPrefabPoolSettings(std::string_view prefabName, const PrefabPool::Settings& settings);
    bool SetPrefabPoolSettings(std::string_view prefabName, const PrefabPool::Settings& settings,
                               bool overwrite = false);
    void ModifyPrefabPoolSettings(std::string_view prefabName,
                                  const std::function<PrefabPool::Settings(PrefabPool::Settings)>& modifier);
    bool RemovePrefabPoolSettings(std::string_view prefabName) { return m_prefabPoolInitSettings.Remove(prefabName); }

    /// The ids of the templates that serve the scope with this bit index.
    const HashSet<int32_t>& GetAssetUsageScopeSet(int32_t assetUsageScope) const;
    int32_t GetAssetUsageScopeCount(int32_t scope) const { return GetAssetUsageScopeSet(scope).Count(); }

    HandleRef<PrefabPool> GetPrefabPoolFromInstance(Ref<Transform> instance) const;
    HandleRef<PrefabPool> GetPrefabPool(std::string_view prefabPath) const;
    bool IsSpawned(Ref<Transform> instance) const { return m_spawnedPoolDict.ContainsKey(instance); }
    bool IsInPool(Ref<Transform> prefab) const;
    bool TryGetPrefabPoolCacheInfo(Ref<Transform> prefab, Cache::ItemInfo& info) const;

    PrefabsDict& prefabs() { return m_prefabs; }
    /// By the names of the template objects.
    Dictionary<std::string, HandleRef<PrefabPool>> prefabPools();
    const Dictionary<Ref<Transform>, HandleRef<PrefabPool>>& spawned() const { return m_spawnedPoolDict; }
    int32_t Count() const { return m_spawnedPoolDict.Count(); }
    int32_t TotalInstanceCount();
    int32_t TotalSpareInstanceCount();
    std::string GetPoolsInfo();
    std::string ToString() const override;

    const std::string& poolName() const { return m_poolName; }
    /// Nothing for a pool that is not one of the standard ones.
    std::optional<PoolName> poolType() const { return m_poolType; }
    void SetPoolType(PoolName type) { m_poolType = type; }
    /// Where instances are parked.
    Ref<Transform> group() const { return transform(); }
    /// Room under the group, and under the nodes of `ParkAlsoUnder`, for every instance of its pools to come there at
    /// once, and one more of `objects` objects, and room for the objects of them all and of the working copies to be
    /// destroyed in one frame: asked for as a pool makes an instance, which takes from the heap anyway, so that neither
    /// a return nor a pool let go of grows a list.
    void MakeRoomForAnotherInstance(int32_t objects);
    /// Another node under which the pools' instances may wait together, as the effects' manager keeps those that are
    /// ending: it takes the room that the group takes, now and as instances are made.
    void ParkAlsoUnder(Ref<Transform> node);
    /// The inactive parent of the working copies.
    Ref<Transform> customizedPrefabRoot() const { return m_customizedPrefabRoot; }

protected:
    void OnCreate() override { CheckInit(); }
    void OnTeardown() override;

private:
    friend class PrefabPool;

    static DataCacheCollectableFlag Collectable(const HandleRef<PrefabPool>& pool);

    void IncreaseAssetUsageScopesCount(int32_t assetUsageScopes, int32_t prefabInstanceId);
    void DecreaseAssetUsageScopesCount(int32_t assetUsageScopes, int32_t prefabInstanceId);

    void Register(const HandleRef<PrefabPool>& prefabPool);
    void ReleasePool(HandleRef<PrefabPool> pool);
    void SweepNextInQueue();
    GlobalBuffer<HandleRef<PrefabPool>> CachedPools();
    /// The pools' instances, spawned, free and held in reserve.
    int32_t InstancesOfAll();
    /// The objects of those instances and of the pools' working copies.
    int32_t ObjectsOfAll();

    std::string m_poolName;
    std::optional<PoolName> m_poolType;
    Ref<Transform> m_customizedPrefabRoot;
    Dictionary<Ref<Transform>, HandleRef<PrefabPool>> m_spawnedPoolDict;
    std::array<HashSet<int32_t>, kAssetUsageScopeCount> m_assetUsageScopesSet;
    Dictionary<std::string, PrefabPool::Settings> m_prefabPoolInitSettings;
    Cache m_prefabPools;
    PrefabsDict m_prefabs;
    /// What the current pass has still to sweep.
    List<HandleRef<PrefabPool>> m_sweepPoolList;
    /// Those of `ParkAlsoUnder`.
    std::vector<Ref<Transform>> m_otherParkings;
    bool m_inited = false;
};

} // namespace OrvenKit
