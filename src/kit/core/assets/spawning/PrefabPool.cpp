// A template pool's life, and the destruction of its instances.
#include "kit/core/assets/spawning/PrefabPool.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/scene/BehaviourBinder.h"
#include "kit/base/runtime/scene/Hierarchy.h"
#include "kit/core/assets/Silently.h"
#include "kit/core/assets/spawning/PoolAgeing.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/services/GlobalStatus.h"

#include <utility>

namespace OrvenKit {

void PrefabPool::Settings::Apply(PrefabPool& pool) const
{
    if (pool.isSettingsReadonly()) {
        return;
    }
    Settings& applied = pool.m_settings;
    // The lock is taken by the same call that fills in the values, so these still apply and later
    // calls return early.
    applied.globalReadonly = globalReadonly;
    applied.sweepIntervalMS = sweepIntervalMS < 1 ? WaterLevelSweeper::DefaultInterval : sweepIntervalMS;
    // Levels given the wrong way round are swapped: an average of 5 with a high of 3 becomes 3 and
    // 5. Both lines read the raw values, not the applied ones.
    applied.waterLevelHigh = std::max({0, waterLevelAvg, waterLevelHigh});
    applied.waterLevelAvg = std::max(0, std::min(waterLevelAvg, waterLevelHigh));
    applied.waterLevelControllingDelaySweepCycles = std::max(0, waterLevelControllingDelaySweepCycles);
    applied.preloadDelay = std::max(0.0F, preloadDelay);
    applied.preloadFrames = std::max(0, preloadFrames);
    // Needs the applied high level from above. With a high level of 0 nothing is preloaded.
    applied.preloadAmount = std::clamp(preloadAmount, 0, applied.waterLevelHigh);
    pool.m_sweeper->SetIntervalTime(applied.sweepIntervalMS);
}

PrefabPool::Hooks& PrefabPool::hooks()
{
    return Service<Hooks>();
}

// The cache takes the sweeper, so m_sweeper has to stay declared ahead of m_instanceCache. The
// sweeper and both callbacks hold this pool's address, so the object must not move.
PrefabPool::PrefabPool()
    : m_sweeper(MakeShared<WaterLevelSweeper>(*this)),
      m_instanceCache({.sweeper = m_sweeper,
                       .gen = MakeShared<PoolGenerations>(),
                       .valueReleaser = [this](InstanceInfo& info) { ReleaseInstance(info); },
                       .collectableFunc = [this](const InstanceInfo& info) { return Collectable(info); }})
{}

// Throws when the asset is no scene object or the spawn pool is null, before a pool object is
// taken.
HandleRef<PrefabPool> PrefabPool::New(AssetObject& asset, Ref<SpawnPool> spawnPool, AssetLoadOption loadOptions,
                                      int32_t assetUsageScopeMask, const PrefabPoolOpArgs& poolOpArgs,
                                      std::string_view poolVariant)
{
    if (!asset.isSceneObject() || !spawnPool) {
        ThrowNullReference(spawnPool ? typeid(SceneObject*) : typeid(SpawnPool*));
    }
    PrefabPool& pool = Take();
    // Reset leaves the load options, the pose and the variant as they were, so a reused pool
    // object depends on their being set here.
    pool.m_loadOptions = loadOptions;
    pool.m_preloadPose = poolOpArgs.pose;
    pool.m_poolVariant = poolVariant;
    pool.Bind(asset, spawnPool, assetUsageScopeMask);
    return &pool;
}

void PrefabPool::Bind(AssetObject& asset, Ref<SpawnPool> spawnPool, int32_t assetUsageScopeMask)
{
    // SelfDestruct deletes the record only if this ownership still stands by then.
    asset.SetOwner(AssetOwner::Scope_SpawnPool, this);
    // Before the name is taken, so that a record without a key is filed and found under one and the same text.
    asset.SetManagerKey(asset.loadPath());
    m_asset = &asset;
    m_prefabName = asset.managerKey();
    m_spawnPool = spawnPool;
    m_prefabGO = asset.obj().As<SceneObject>();
    m_prefab = m_prefabGO->transform();
    m_instanceId = m_prefabGO->instanceId();
    m_assetUsageScopeMask = assetUsageScopeMask;
    m_createFrame = Time::frameCount();
    // A reused pool object may still carry the interval and the armed countdown of its former use.
    m_sweeper->Restart();
    // Only a template with a binder root gets a working copy, and only in play; otherwise
    // m_prefabTemplate stays null.
    if (m_prefabGO->GetComponent<BehaviourBinderRoot>() && Application::profile().isPlaying) {
        Silently([this] { MakeWorkingCopy(); });
    }
}

/// The binders do their work once, on this copy, and instances are cloned from the result.
void PrefabPool::MakeWorkingCopy()
{
    const SpawnPool::PreloadScope preloading;
    const Ref<SceneObject> copy = Object_Instantiate(m_prefabGO, {}, m_prefabName);
    m_firstInstantiateFrame = Time::frameCount();
    m_prefabTemplate = copy->transform();
    m_prefabTemplateCreateFrame = Time::frameCount();
    RemoveDataBinders(m_prefabTemplate);
    copy->SetName(m_prefabGO->name());
    m_spawnPool->CheckInit();
    m_prefabTemplate->SetParent(m_spawnPool->customizedPrefabRoot(), KeepWorld::No);
}

void PrefabPool::RemoveDataBinders(Ref<Transform> t) const
{
    const Ref<BehaviourBinderRoot> root = t->GetComponent<BehaviourBinderRoot>();
    if (!root) {
        return;
    }
    // While debugging is enabled, the switch keeps the binders and their root on the copy for
    // inspection, though the binders are still disabled.
    const bool isRemoving = !(UDebug::enabled() && BehaviourBinderRoot::DisableAutoRemovingInSpawnPool);
    for (const Ref<BaseBehaviourBinder> binder : root->GetBinders()) {
        if (!binder) {
            if (UDebug::enabled()) {
                ULogFile::sharedInstance().LogError("Null reference found in BehaviourBinderRoot: {0}",
                                                    m_asset->loadPath());
            }
            continue;
        }
        if (binder->instance()) {
            binder->instance()->SetEnabled(true);
        }
        binder->SetEnabled(false);
        if (isRemoving) {
            EngineUtils::DestroyObject(binder);
        }
    }
    root->SetHideFlags(root->hideFlags() | HideFlags::kNotEditable);
    if (isRemoving) {
        EngineUtils::DestroyObject(root);
    }
}

// Empties the caller's handle first, then tears the pool down once. Hooks that run during the
// teardown may ask for the deletion again, and m_isDeleting turns that second call away.
void PrefabPool::Delete(HandleRef<PrefabPool>& handle)
{
    PrefabPool* pool = std::exchange(handle, nullptr).get();
    if (pool == nullptr || std::exchange(pool->m_isDeleting, true)) {
        return;
    }
    Utils::PCall([pool] { pool->SelfDestruct(); });
    // Has to follow the teardown, which still needs the spawn pool and the record, and to precede
    // GiveBack, so that the next user finds the object blank. It also clears m_isDeleting.
    pool->Reset();
    pool->GiveBack();
}

namespace {

/// Puts `taken`'s storage back into `list`, emptied, unless something was added to `list` meanwhile.
template <class T>
void GiveStorageBack(List<T>& list, List<T>& taken)
{
    if (list.empty()) {
        taken.Clear();
        std::swap(list, taken);
    }
}

} // namespace

// Stops the preloading and the ticker first, so that neither adds nor frees instances while the
// lists are being emptied. Then spawned instances are despawned, which lets them be destroyed
// along with the free ones, and the reserved ones and the working copy follow.
void PrefabPool::SelfDestruct()
{
    m_preloadingCoro.Stop();
    // Reset neither unregisters the tick nor clears its flag, so this is where both must happen.
    StopSubscriptionTicker();
    if (m_spawnPool && Application::profile().isPlaying) {
        // Walks a copy, because despawning takes instances out of the set.
        for (const Ref<Transform> instance : List<Ref<Transform>>::From(m_spawnedSet)) {
            m_spawnPool->Despawn(instance);
        }
    }

    // The instances as they stand now, though the hooks may change the lists: each list is moved out whole and its
    // storage handed back after, so that neither a copy nor the pool's next use takes the heap.
    List<Ref<Transform>> despawned = std::exchange(m_despawned, {});
    List<Subscription> subscriptions = std::exchange(m_subscriptions, {});
    for (const Ref<Transform> instance : despawned) {
        DestroyWithHooks(instance);
    }
    for (const Subscription& subscription : subscriptions) {
        DestroyWithHooks(subscription.instance);
    }
    // Null for a template without binders, which DestroyWithHooks ignores.
    DestroyWithHooks(m_prefabTemplate);
    GiveStorageBack(m_despawned, despawned);
    GiveStorageBack(m_subscriptions, subscriptions);
    // Must run while m_spawnPool is still set, since Forget also takes spawned instances out of
    // that pool's dictionary.
    ForgetDestroyed();

    // A record that a holder of higher rank kept is that holder's to end.
    if (m_asset && m_asset->IsOwnedBy(AssetOwner::Scope_SpawnPool, this)) {
        AssetObject::Delete(m_asset);
    }
}

void PrefabPool::Reset()
{
    m_instanceCache.RemoveAll(nullptr, false);
    m_spawnedSet.Clear();
    m_despawnedSet.Clear();
    m_despawned.Clear();
    m_instanceLockers.Clear();
    m_subscriptions.Clear();
    m_spawnedCountPeak = {};
    m_spawnedCountLast = {};

    m_prefabName.clear();
    m_settings = {};
    m_spawnPool = nullptr;
    m_asset = nullptr;
    m_prefab = nullptr;
    m_prefabGO = nullptr;
    m_prefabTemplate = nullptr;
    m_prefabTemplateCreateFrame = -1;
    m_firstInstantiateFrame = -1;
    m_objectsPerInstance = 0;
    m_strongRefCount = 0;
    m_lockCount = 0;
    m_preloaded = false;
    m_preloadingCoro = {};
    m_subscriptionTickCountdown = 0;
    m_isDeleting = false;
}

// With 5 objects per instance, 3 spawned, 1 free and 2 reserved, this gives 5 * (4 + 2 + 2) = 40.
// It is 0 as long as no instance has been measured.
int32_t PrefabPool::objectsOfAll() const
{
    // Its instances, and the two that they are made like: the working copy and the asset's own, which may go with it.
    return m_objectsPerInstance * (totalCount() + subscriptionCount() + 2);
}

int32_t PrefabPool::Sweep(bool force)
{
    if (force) {
        // Comes before the cache sweep, so that reservations that lapse now can be destroyed in
        // the same pass. Even a forced sweep leaves those that have not expired.
        SweepSubscriptions(true);
    }
    const int32_t count =
        m_instanceCache.Sweep(force ? DataCacheSweepLevel::ForceCollect : DataCacheSweepLevel::Default);
    // An instance that was destroyed while spawned would otherwise keep the pool in use for ever.
    ForgetDestroyed();
    // Counts only what the cache dropped, not the lapsed reservations or the instances found
    // destroyed.
    return count;
}

void PrefabPool::ResetCacheGeneration()
{
    if (m_strongRefCount == 0) {
        m_instanceCache.ResetGeneration();
    }
}

bool PrefabPool::IsLocked(Ref<Transform> instance) const
{
    // The check for emptiness spares the lookup in the usual case of no lockers. A count of 0 is
    // the same as no entry.
    return !m_instanceLockers.empty() && m_instanceLockers.GetValueOrDefault(instance) > 0;
}

// An instance that was destroyed elsewhere yields None, and a live one may go only if it is both
// despawned and unlocked.
DataCacheCollectableFlag PrefabPool::Collectable(const InstanceInfo& info) const
{
    if (!info.transform) {
        return DataCacheCollectableFlag::None;
    }
    return info.isDespawned && !IsLocked(info.transform) ? DataCacheCollectableFlag::Yes : DataCacheCollectableFlag::No;
}

// The cache calls this for an entry that it lets go. A spawned instance is left alone, since it is
// still in use.
void PrefabPool::ReleaseInstance(const InstanceInfo& info)
{
    const Ref<Transform> instance = info.transform;
    if (info.isDespawned) {
        // Forgotten before it is destroyed, so that the hooks already see the pool's counts
        // without it.
        Forget(instance);
        DestroyWithHooks(instance);
    }
}

// Destroys one instance between two hooks; what the first returns is handed to the second, which
// no longer gets the object. Accepts null and destroyed instances, and does nothing for them.
void PrefabPool::DestroyWithHooks(Ref<Transform> instance)
{
    if (!instance) {
        return;
    }
    const SpawnPool::Scope scope(*this);
    const SpawnPool::Hooks& hooks = SpawnPool::hooks();
    const Ref<SceneObject> object = instance->sceneObject();
    SValue context;

    // Marks that a collection is under way, for as long as the hooks run. It is a count rather
    // than a flag, so a hook that destroys another instance may nest; each path from here must
    // reach the decrement.
    ++GlobalStatus::spawnPoolCollecting();
    if (hooks.onDestroyInstance) {
        Utils::PCall([&] { context = hooks.onDestroyInstance(m_spawnPool, *this, object); });
    }
    DestroyNow(object);
    if (hooks.onDestroyInstanceFinished) {
        Utils::PCall([&] { hooks.onDestroyInstanceFinished(m_spawnPool, *this, context); });
    }
    --GlobalStatus::spawnPoolCollecting();
}

// Drops instances that were destroyed behind the pool's back. A destroyed reference tests as null
// but still serves as the key under which it was filed, so the sets and the cache can be cleared
// of it.
void PrefabPool::ForgetDestroyed()
{
    // Clears the ordered list in one pass, instead of leaving each removal to a search in Forget.
    m_despawned.RemoveAll([](Ref<Transform> instance) { return !instance; });
    const auto forgetIfDestroyed = [this](Ref<Transform> instance) {
        if (!instance) {
            Forget(instance);
            m_instanceCache.Remove(instance, false);
        }
    };
    // The callback removes the very entry that is being visited, so ForEach has to allow for that.
    m_despawnedSet.ForEach(forgetIfDestroyed);
    m_spawnedSet.ForEach(forgetIfDestroyed);
}

// Takes the instance out of every set and list here except the cache and the reservations. Unknown
// instances are harmless, as each step acts only on what it finds.
void PrefabPool::Forget(Ref<Transform> instance)
{
    m_instanceLockers.Remove(instance);
    if (m_despawnedSet.Remove(instance)) {
        m_despawned.Remove(instance);
    }
    if (m_spawnedSet.Remove(instance)) {
        // Read after the removal, so the recorded count no longer includes this instance.
        m_spawnedCountLast = {spawnedCount(), Time::frameCount()};
        if (m_spawnPool) {
            m_spawnPool->m_spawnedPoolDict.Remove(instance);
        }
    }
}

} // namespace OrvenKit
