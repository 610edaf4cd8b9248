/*
 * Runs the template pools of one group and keeps the records about them. `Spawn` finds the pool
 * for a prefab, or makes and registers one, lets it hand out an instance and notes which pool that
 * came from; `Despawn` uses the note to give it back. The cache of pools, the index by name and
 * the usage scope sets describe the same pools, so `Register` fills them together, and
 * `ReleasePool`, which the cache calls as it lets a pool go, clears the other two. `CheckInit` has
 * to run first, as it settles the name and enters the pool with `PoolManager`.
 */
#include "kit/core/assets/spawning/SpawnPool.h"

#include "engine/core/Text.h"
#include "engine/core/types/Register.h"
#include "kit/core/assets/Silently.h"
#include "kit/core/assets/spawning/PoolAgeing.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"

#include <algorithm>
#include <bit>

namespace OrvenKit {

namespace {

/// Keeps a template pool from being released by a sweep that its own spawn causes.
class PoolLock {
public:
    explicit PoolLock(const HandleRef<PrefabPool>& pool) : m_pool(pool) { m_pool->Lock(); }
    PoolLock(const PoolLock&) = delete;
    PoolLock& operator=(const PoolLock&) = delete;

    ~PoolLock()
    {
        if (PrefabPool* pool = m_pool.get()) {
            pool->Unlock();
        }
    }

private:
    // Refers to the caller's handle, which must outlive the lock. The destructor reads it again,
    // as the pool may have been deleted in between.
    const HandleRef<PrefabPool>& m_pool;
};

template <class Visit>
void ForEachScope(int32_t mask, Visit&& visit)
{
    // Each round visits the lowest set bit and clears it: mask 10 gives scope 1, then 10 & 9 = 8
    // gives scope 3, then 8 & 7 = 0 ends the loop. Unsigned, so that bit 31 counts like the
    // others.
    for (auto bits = static_cast<uint32_t>(mask); bits != 0; bits &= bits - 1) {
        visit(std::countr_zero(bits));
    }
}

} // namespace

ENGINE_REGISTER(SpawnPool)
{
    type.Field("poolName", &SpawnPool::m_poolName);
}

bool PrefabsDictValue::valid() const
{
    const PrefabPool* pool = m_prefabPool.get();
    const AssetObject* record = pool != nullptr ? pool->asset().get() : nullptr;
    return record != nullptr && pool->prefab() && record->obj() == pool->prefabGO();
}

// Scopes form a stack through `m_outer`, so they must end in the reverse order of their making, as
// locals do.
SpawnPool::Scope::Scope(Ref<SpawnPool> spawnPool, PrefabPool* prefabPool)
    : m_outer(std::exchange(s_innermost, this)), m_spawnPool(spawnPool), m_prefabPool(prefabPool)
{}

SpawnPool::Hooks& SpawnPool::hooks()
{
    return Service<Hooks>();
}

Ref<SpawnPool> SpawnPool::current()
{
    return Scope::s_innermost != nullptr ? Scope::s_innermost->m_spawnPool : nullptr;
}

HandleRef<PrefabPool> SpawnPool::currentPrefabPool()
{
    return Scope::s_innermost != nullptr ? Scope::s_innermost->m_prefabPool : nullptr;
}

void SpawnPool::DeleteTransformChildren(Ref<Transform> parent)
{
    // A copy, because destroying a child changes the parent's own list. The destruction of one
    // child may have taken another with it, hence the test for null.
    const std::vector<Ref<Transform>> children = parent->children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        DestroyNow(*child ? (*child)->sceneObject() : nullptr);
    }
}

SpawnPool::SpawnPool()
    : m_prefabPools({.gen = MakeShared<PoolGenerations>(),
                     .valueReleaser = [this](HandleRef<PrefabPool>& pool) { ReleasePool(pool); },
                     .collectableFunc = &Collectable})
{}

void SpawnPool::CheckInit()
{
    if (std::exchange(m_inited, true)) {
        return;
    }
    m_customizedPrefabRoot = transform()->Find(NodeName_CustomizedPrefabs);
    if (!m_customizedPrefabRoot) {
        m_customizedPrefabRoot = SceneObject::Create(NodeName_CustomizedPrefabs, transform())->transform();
        // Inactive, so that the working copies placed below it do not run.
        m_customizedPrefabRoot->sceneObject()->SetActive(false);
    }
    if (m_poolName.empty()) {
        // "EffectsPool(Clone)" becomes "Effects". This takes off the suffix that
        // `SpawnPoolsDict::Create` puts on, and must precede `Add`, which registers the pool by
        // this name.
        m_poolName = Text::Replace(Text::Replace(name(), "Pool", ""), "(Clone)", "");
    }
    PoolManager::Pools().Add(this);
}

void SpawnPool::OnTeardown()
{
    PoolManager::Pools().Remove(this);
    // With this emptied early, an instance returned during the rest of the teardown finds no pool
    // and is ignored.
    m_spawnedPoolDict.Clear();
    m_prefabs.Clear();
    m_prefabPools.Clear();
}

// A null instance, as when the options ask for none, ends the call early and leaves the scopes and
// options of an existing pool as they were.
Ref<Transform> SpawnPool::Spawn(AssetObject& assetObject, AssetLoadOption loadOptions, int32_t assetUsageScopeMask,
                                const PrefabPoolOpArgs& poolOpArgs, std::string_view poolVariant)
{
    const Ref<SceneObject> prefab = assetObject.obj().As<SceneObject>();
    if (!prefab) {
        return nullptr;
    }
    CheckInit();
    HandleRef<PrefabPool> handle;
    const bool isNew = !m_prefabPools.TryGetValue(prefab->transform(), handle, false);
    if (isNew) {
        handle = PrefabPool::New(assetObject, this, loadOptions, assetUsageScopeMask, poolOpArgs, poolVariant);
    }
    // Held until the method returns, so that registration, preloading, the spawn and the sweep at
    // the end run with the pool locked.
    const PoolLock lock(handle);
    if (isNew) {
        CreatePrefabPool(handle);
    }

    const Ref<Transform> instance = handle->SpawnInstance(poolOpArgs, loadOptions);
    // Read again after the spawn, whose callbacks may have had the pool deleted.
    PrefabPool* pool = handle.get();
    if (!instance || pool == nullptr) {
        return instance;
    }
    m_spawnedPoolDict.Set(instance, handle);
    // Only scopes new to the pool are added: with a mask of 3 and a request for 6, 6 & ~3 = 4 adds
    // scope 2, and the mask becomes 7. This must come before the mask is widened, or nothing would
    // look new.
    IncreaseAssetUsageScopesCount(assetUsageScopeMask & ~pool->m_assetUsageScopeMask, pool->instanceId());
    pool->m_assetUsageScopeMask |= assetUsageScopeMask;
    pool->m_loadOptions = loadOptions;
    m_prefabPools.Sweep();
    return instance;
}

void SpawnPool::Despawn(Ref<Transform> xform, bool parentToPool, bool disableDeactivation)
{
    const HandleRef<PrefabPool>* handle = xform ? m_spawnedPoolDict.Find(xform) : nullptr;
    PrefabPool* pool = handle != nullptr ? handle->get() : nullptr;
    if (pool != nullptr) {
        // `handle` points into this dictionary, so the pool is read out first. The entry goes
        // before the callbacks run, so that a second return of the same instance from one of them
        // does nothing.
        m_spawnedPoolDict.Remove(xform);
        pool->DespawnInstance(xform, parentToPool, disableDeactivation || currentPreloading());
    }
}

void SpawnPool::CreatePrefabPool(HandleRef<PrefabPool> prefabPool)
{
    CheckInit();
    const HandleRef<PrefabPool> known = m_prefabPools.Get(prefabPool->prefab(), false);
    if (known && known != prefabPool) {
        // The template came under a second spelling of its path.
        PrefabPool::Delete(prefabPool);
        return;
    }
    if (!known) {
        Register(prefabPool);
    }
    // Preloading waits for the registration, since its instances need the group to park under and
    // the stored settings should be applied by then.
    Silently([&] { prefabPool->PreloadInstances(); });
}

void SpawnPool::Register(const HandleRef<PrefabPool>& prefabPool)
{
    const std::string key = prefabPool->prefabName();
    prefabPool->m_spawnPool = this;
    m_prefabPools.Add(prefabPool->prefab(), prefabPool);
    // The sweeps' queue takes its room as the pools come, where a sweep after a new high of them grew it.
    if (m_sweepPoolList.Capacity() < m_prefabPools.Count()) {
        m_sweepPoolList.reserve(static_cast<size_t>(std::max(2 * m_sweepPoolList.Capacity(), m_prefabPools.Count())));
    }
    m_prefabs.Set(key, PrefabsDictValue(prefabPool));
    IncreaseAssetUsageScopesCount(prefabPool->assetUsageScopeMask(), prefabPool->instanceId());

    PrefabPool::Settings settings;
    // This is a copy, so `Apply` can still use it once the stored entry is gone. Settings without
    // `globalReadonly` serve one pool and are then dropped.
    if (!m_prefabPoolInitSettings.TryGetValue(key, settings)) {
        return;
    }
    if (settings.onInitCallback) {
        Utils::PCall([&] { settings.onInitCallback(*prefabPool); });
    }
    if (!settings.globalReadonly) {
        m_prefabPoolInitSettings.Remove(key);
    }
    settings.Apply(*prefabPool);
}

// `key` refers into the pool, and the scope sets are cleared by the pool's own mask and id, so
// `Delete` must stay last. Settings marked `globalReadonly` remain for the next pool of the same
// key.
void SpawnPool::ReleasePool(HandleRef<PrefabPool> pool)
{
    if (!pool) {
        return;
    }
    const std::string& key = pool->prefabName();
    const PrefabPool::Settings* settings = m_prefabPoolInitSettings.Find(key);
    if (settings != nullptr && !settings->globalReadonly) {
        m_prefabPoolInitSettings.Remove(key);
    }
    // A later pool may have taken the key over.
    if (GetPrefabPool(key) == pool) {
        m_prefabs.Remove(key);
    }
    // The scope sets name live pools only.
    DecreaseAssetUsageScopesCount(pool->assetUsageScopeMask(), pool->instanceId());
    PrefabPool::Delete(pool);
}

void SpawnPool::TouchPrefabPool(Ref<Transform> prefab)
{
    m_prefabPools.Get(prefab);
}

bool SpawnPool::AddPrefabPoolSettings(std::string_view prefabName, const PrefabPool::Settings& settings)
{
    return SetPrefabPoolSettings(prefabName, settings, false);
}

// Without `overwrite` an existing entry wins, and a live pool is left alone too. The live pool is
// sought by key first, then by the name of its template object.
bool SpawnPool::SetPrefabPoolSettings(std::string_view prefabName, const PrefabPool::Settings& settings, bool overwrite)
{
    if (!overwrite && m_prefabPoolInitSettings.ContainsKey(prefabName)) {
        return false;
    }
    m_prefabPoolInitSettings.Set(prefabName, settings);
    const HandleRef<PrefabPool> byKey = GetPrefabPool(prefabName);
    if (const HandleRef<PrefabPool> live = byKey ? byKey : prefabPools().GetValueOrDefault(prefabName)) {
        settings.Apply(*live);
    }
    return true;
}

void SpawnPool::ModifyPrefabPoolSettings(std::string_view prefabName,
                                         const std::function<PrefabPool::Settings(PrefabPool::Settings)>& modifier)
{
    if (modifier) {
        SetPrefabPoolSettings(prefabName, modifier(m_prefabPoolInitSettings.GetValueOrDefault(prefabName)), true);
    }
}

void SpawnPool::IncreaseAssetUsageScopesCount(int32_t assetUsageScopes, int32_t prefabInstanceId)
{
    ForEachScope(assetUsageScopes, [&](int32_t scope) { m_assetUsageScopesSet[scope].Add(prefabInstanceId); });
}

void SpawnPool::DecreaseAssetUsageScopesCount(int32_t assetUsageScopes, int32_t prefabInstanceId)
{
    ForEachScope(assetUsageScopes, [&](int32_t scope) { m_assetUsageScopesSet[scope].Remove(prefabInstanceId); });
}

const HashSet<int32_t>& SpawnPool::GetAssetUsageScopeSet(int32_t assetUsageScope) const
{
    // `at` throws for an index outside 0 to 31.
    return m_assetUsageScopesSet.at(assetUsageScope);
}

HandleRef<PrefabPool> SpawnPool::GetPrefabPoolFromInstance(Ref<Transform> instance) const
{
    return instance ? m_spawnedPoolDict.GetValueOrDefault(instance) : nullptr;
}

HandleRef<PrefabPool> SpawnPool::GetPrefabPool(std::string_view prefabPath) const
{
    return m_prefabs.GetValueOrDefault(prefabPath).prefabPool();
}

bool SpawnPool::IsInPool(Ref<Transform> prefab) const
{
    Cache::ItemInfo info;
    return TryGetPrefabPoolCacheInfo(prefab, info);
}

bool SpawnPool::TryGetPrefabPoolCacheInfo(Ref<Transform> prefab, Cache::ItemInfo& info) const
{
    return m_prefabPools.TryGetValueInfo(prefab ? prefab : nullptr, info);
}

GlobalBuffer<HandleRef<PrefabPool>> SpawnPool::CachedPools()
{
    auto pools = GlobalBuffer<HandleRef<PrefabPool>>::Get();
    m_prefabPools.ForEachValue([&](const HandleRef<PrefabPool>& pool) {
        if (pool) {
            pools.Add(pool);
        }
        return true;
    });
    return pools;
}

Dictionary<std::string, HandleRef<PrefabPool>> SpawnPool::prefabPools()
{
    Dictionary<std::string, HandleRef<PrefabPool>> byName;
    for (const HandleRef<PrefabPool>& pool : CachedPools()) {
        if (pool->prefabGO()) {
            // Templates whose objects share a name share one entry, and the last one visited keeps
            // it.
            byName.Set(pool->prefabGO()->name(), pool);
        }
    }
    return byName;
}

namespace {

/// What lies under a parking is its own nodes and the instances that are in; what may come in is any of the pools'
/// instances. Those in are counted twice, which a list of pointers can afford.
void MakeRoomUnder(Ref<Transform> parking, int32_t instances)
{
    if (parking) {
        // With 5 children and 6 instances, 11 is rounded up to 16. Powers of two keep the room
        // from being enlarged for one instance at a time.
        const uint32_t room = std::bit_ceil(static_cast<uint32_t>(parking->childCount() + instances));
        parking->ReserveChildren(static_cast<int32_t>(room));
    }
}

} // namespace

int32_t SpawnPool::InstancesOfAll()
{
    int32_t instances = 0;
    m_prefabPools.ForEachValue([&](const HandleRef<PrefabPool>& pool) {
        if (pool) {
            instances += pool->totalCount() + pool->subscriptionCount();
        }
        return true;
    });
    return instances;
}

int32_t SpawnPool::ObjectsOfAll()
{
    int32_t objects = 0;
    m_prefabPools.ForEachValue([&](const HandleRef<PrefabPool>& pool) {
        if (pool) {
            objects += pool->objectsOfAll();
        }
        return true;
    });
    return objects;
}

void SpawnPool::MakeRoomForAnotherInstance(int32_t objects)
{
    // The instance being made is not in the pools' counts yet, hence the 1.
    const int32_t instances = InstancesOfAll() + 1;
    MakeRoomUnder(group(), instances);
    for (const Ref<Transform>& parking : m_otherParkings) {
        MakeRoomUnder(parking, instances);
    }
    // With 100 objects in the pools and 30 in the new instance, 130 is rounded up to 256. A
    // negative count adds nothing.
    Objects::MakeRoomForRetiring(std::bit_ceil(static_cast<uint32_t>(ObjectsOfAll() + std::max(objects, 0))));
}

void SpawnPool::ParkAlsoUnder(Ref<Transform> node)
{
    std::erase_if(m_otherParkings, [](const Ref<Transform>& parking) { return !parking; });
    m_otherParkings.push_back(node);
    MakeRoomUnder(node, InstancesOfAll());
}

int32_t SpawnPool::TotalInstanceCount()
{
    int32_t count = 0;
    for (const HandleRef<PrefabPool>& pool : CachedPools()) {
        // Reserved instances are left out here, unlike in `InstancesOfAll`.
        count += pool->totalCount();
    }
    return count;
}

int32_t SpawnPool::TotalSpareInstanceCount()
{
    int32_t count = 0;
    for (const HandleRef<PrefabPool>& pool : CachedPools()) {
        count += pool->freeCount();
    }
    return count;
}

std::string SpawnPool::GetPoolsInfo()
{
    std::string text = "Dump SpawnPool begin:\n";
    for (const HandleRef<PrefabPool>& pool : CachedPools()) {
        text += StringUtils::Format("{0} count = {1}\n", pool->prefabName(), pool->totalCount());
    }
    return text + "Dump SpawnPool end.\n";
}

std::string SpawnPool::ToString() const
{
    std::vector<std::string_view> names;
    for (const auto& [instance, pool] : m_spawnedPoolDict) {
        // An instance destroyed while it was spawned can still be in the dictionary, and has no
        // name to give.
        if (instance) {
            names.push_back(instance->name());
        }
    }
    return Text::Join(names, ", ");
}

} // namespace OrvenKit
