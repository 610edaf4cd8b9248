/*
 * Prefab templates are loaded into a SpawnPool and instances are spawned from them. A load first
 * looks up its path in the pool: a hit reuses the pooled record and a miss loads the asset, and
 * both then go through PoolInstantiate, which registers the record and spawns or merely pools it
 * as the options say. Hooks can take over either kind of load. The variant functions run the same
 * loads under a VariantGuard, and the variant current at the time of the request is handed on to
 * the spawn.
 */
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/scene/Hierarchy.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/loading/DeliveryPhase.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/services/GlobalStatus.h"

namespace OrvenKit::AssetLoader {

namespace {

PoolLoadArgs WithFixedFlags(PoolLoadArgs args)
{
    if (hooks().PrefabPool_DisableStrongReferences) {
        args.flags &= ~AssetLoadFlag::StrongReferences;
    }
    return args;
}

// Two records of the same object give only the reuse message. If the objects differ, the template
// has been loaded twice, and both load call stacks are logged first.
void ReportSecondRecord(const AssetObject& pooled, const AssetObject& loaded)
{
    LogFile& log = ULogFile::sharedInstance();
    if (pooled.obj() != loaded.obj()) {
        log.LogError("Redundance asset has been loaded: {0}\n<color=red>{1}<color>\n<color=green>{2}</color>",
                     pooled.name(), pooled.loadCallStack(), loaded.loadCallStack());
    }
    log.LogError("Reuse prefab asset which is already loaded in pool.");
}

Ref<Transform> RegisterAndSpawn(std::string_view poolKey, const HandleRef<AssetObject>& loaded, SpawnPool& pool,
                                const PoolLoadArgs& args, std::string_view poolVariant)
{
    loaded->SetManagerKey(poolKey);
    PrefabsDictValue entry;
    const bool isPooled = TryGetPrefab(poolKey, &pool, entry);
    // The pooled record wins over the one just loaded. If the key already has a prefab pool, the
    // loaded record is not used for spawning, and PoolInstantiate deletes it when it has no owner.
    AssetObject& record = isPooled ? *entry.prefabPool()->asset() : *loaded;

    Ref<Transform> instance;
    if (HasFlag(args.options, AssetLoadOption::InstantiatePrefab | AssetLoadOption::SubscribePrefab)) {
        if (&record != loaded.get()) {
            ReportSecondRecord(record, *loaded);
        }
        instance = pool.Spawn(record, args.options, args.assetUsageScopeMask, args.poolOpArgs, poolVariant);
    } else if (!isPooled) {
        // Without a spawn, a missing prefab pool is still created, which leaves the template ready
        // for later. An existing one stays as it is.
        pool.CreatePrefabPool(
            PrefabPool::New(record, &pool, args.options, args.assetUsageScopeMask, args.poolOpArgs, poolVariant));
    }
    // Looked up again because the entry is still empty if the prefab pool was made only a moment
    // ago.
    if (HasFlag(args.options, AssetLoadOption::AddPrefabPoolRef) && TryGetPrefab(poolKey, &pool, entry)) {
        entry.prefabPool()->AddStrongRef();
    }
    return instance;
}

/// Runs `load` under the variant if the template exists there, and else as it is.
template <class Load>
auto WithVariantOf(std::string_view filePath, AssetVariant assetVariant, Load&& load)
{
    // No variant given means the current one. An empty one skips the check, and the load runs with
    // the current variant unchanged.
    const std::string_view variant = assetVariant.value_or(GlobalStatus::curAssetVariant());
    if (!variant.empty()) {
        // The guard has to live until load returns, since load reads currentVariant(). The
        // fallback below runs after it has ended, and so under the outer variant.
        const VariantGuard guard(variant);
        bool withVariant = true;
        // Existence alone is not enough: withVariant is read back, as the template may have been
        // found only without the variant.
        if (ExistsWithVariant(filePath, &TypeOf<SceneObject>(), withVariant) && withVariant) {
            return load();
        }
    }
    return load();
}

} // namespace

// An entry that is no longer valid is removed from the pool and reported as missing, so a lookup
// can change the pool. The pool itself must not be null.
bool TryGetPrefab(std::string_view filePath, Ref<SpawnPool> pool, PrefabsDictValue& prefab)
{
    if (!pool->prefabs().TryGetValue(filePath, prefab)) {
        return false;
    }
    if (!prefab.valid()) {
        ULogFile::sharedInstance().LogError("SpawnPool: Invalid prefab pool found: {0}", filePath);
        pool->prefabs().Remove(filePath);
        prefab = {};
        return false;
    }
    return true;
}

// This query too can remove an invalid entry, through TryGetPrefab.
bool IsInPool(std::string_view filePath, Ref<SpawnPool> pool)
{
    PrefabsDictValue entry;
    return TryGetPrefab(filePath, pool, entry);
}

Ref<Transform> PoolInstantiate(std::string_view poolKey, HandleRef<AssetObject> asset, Ref<SpawnPool> pool,
                               const PoolLoadArgs& args, std::string_view poolVariant)
{
    Ref<Transform> instance;
    if (UDebug::Ensure(pool && asset && asset->isSceneObject(), "PoolInstantiate error: invalid asset: '{0}'",
                       poolKey)) {
        Utils::PCall([&] { instance = RegisterAndSpawn(poolKey, asset, *pool, args, poolVariant); });
    }
    // A record that no pool took, such as a second load of a pooled template, has nobody else to end it.
    if (asset && !asset->hasOwner()) {
        AssetObject::Delete(asset);
    }
    // An instance that came with a pose in the pool arguments is not reset, so it keeps what the
    // spawn gave it.
    if (instance && !args.poolOpArgs.pose) {
        EngineUtils::Reset(instance);
    }
    return instance;
}

// The bool tells whether a usable template was found, not whether there is an instance. A null
// Transform beside true is normal when the options ask only for pooling.
std::pair<bool, Ref<Transform>> LoadPrefabFromPool(std::string_view filePath, Ref<SpawnPool> pool,
                                                   const PoolLoadArgs& args)
{
    if (hooks().LoadPrefabFromPoolHookFunc) {
        return hooks().LoadPrefabFromPoolHookFunc(filePath, pool, WithFixedFlags(args));
    }
    PrefabsDictValue entry;
    HandleRef<AssetObject> asset =
        TryGetPrefab(filePath, pool, entry) ? entry.asset() : Load(filePath, &TypeOf<SceneObject>());
    if (!asset || !asset->isSceneObject()) {
        AssetObject::Delete(asset);
        return {false, nullptr};
    }
    return {true, PoolInstantiate(filePath, std::move(asset), pool, args, currentVariant())};
}

bool LoadPrefabFromPoolAsync(std::string_view filePath, const InstanceCallback& asyncCallback, Ref<SpawnPool> pool,
                             ID64& asyncGUID, const PoolLoadArgs& requested)
{
    const PoolLoadArgs args = WithFixedFlags(requested);
    if (hooks().LoadPrefabFromPoolAsyncHookFunc) {
        return hooks().LoadPrefabFromPoolAsyncHookFunc(filePath, asyncCallback, pool, asyncGUID, args);
    }
    // The key and the variant are copied now, because the spawn runs later, when filePath may be
    // gone and a VariantGuard around this call has ended.
    const auto spawn = [key = std::string(filePath), variant = currentVariant(), pool, args,
                        asyncCallback](const HandleRef<AssetObject>& asset) {
        // A failed load still reaches the callback, with null in place of the instance.
        asyncCallback(asset ? PoolInstantiate(key, asset, pool, args, variant) : nullptr);
    };

    PrefabsDictValue entry;
    if (!TryGetPrefab(filePath, pool, entry)) {
        asyncGUID =
            LoadAsync(filePath, {asyncCallback.target(), spawn}, &TypeOf<SceneObject>(), args.flags, args.priority);
        return true;
    }

    // The unlock is an action of its own, so that it runs also when the spawn is cancelled.
    using namespace DeferredActionQueue;
    const UpdateType phase = DeliveryPhase(args.flags);
    // A template found in the pool is still delivered through the action queue. The entry stays
    // locked from here until the second action runs, which covers the gap before the spawn.
    entry.Lock();
    SetNextActionNameId(static_cast<int32_t>(HashOf(filePath)));
    asyncGUID = PostSmoothAction(asyncCallback.target(), {spawn, entry.asset()}, 0, kDefaultMaxDelay, phase);
    PostSmoothAction([entry] { entry.Unlock(); }, 0, kDefaultMaxDelay, phase);
    return true;
}

std::pair<bool, Ref<Transform>> LoadPrefabFromPoolWithVariant(std::string_view filePath, Ref<SpawnPool> pool,
                                                              const PoolLoadArgs& args, AssetVariant assetVariant)
{
    return WithVariantOf(filePath, assetVariant, [&] { return LoadPrefabFromPool(filePath, pool, args); });
}

bool LoadPrefabFromPoolAsyncWithVariant(std::string_view filePath, const InstanceCallback& asyncCallback,
                                        Ref<SpawnPool> pool, ID64& asyncGUID, const PoolLoadArgs& args,
                                        AssetVariant assetVariant)
{
    // The guard spans only the request, not the delivery. The later spawn gets the right variant
    // because LoadPrefabFromPoolAsync has copied it.
    return WithVariantOf(filePath, assetVariant,
                         [&] { return LoadPrefabFromPoolAsync(filePath, asyncCallback, pool, asyncGUID, args); });
}

void SweepPool(Ref<SpawnPool> pool, bool force, bool includeStrongRef)
{
    // A null pool is ignored, here and in the functions below.
    if (pool) {
        pool->Sweep(force, includeStrongRef);
    }
}

void ClearPoolWithAssetUsageScopeMask(Ref<SpawnPool> pool, int32_t assetUsageScopeMask, bool includeImmortals)
{
    if (pool) {
        pool->ClearWithAssetUsageScopeMask(assetUsageScopeMask, includeImmortals);
    }
}

void ClearPool(Ref<SpawnPool> pool, bool includeImmortals)
{
    if (pool) {
        pool->Clear(includeImmortals);
    }
}

void ClearExcludeVariant(Ref<SpawnPool> pool, std::string_view variant)
{
    if (pool) {
        pool->ClearExcludeVariant(variant);
    }
}

void ResetPoolGeneration(Ref<SpawnPool> pool)
{
    if (pool) {
        pool->ResetGeneration();
    }
}

} // namespace OrvenKit::AssetLoader
