// The ways in which a spawn pool lets its template pools go.
#include "kit/base/logging/UDebug.h"
#include "kit/core/assets/spawning/SpawnPool.h"

namespace OrvenKit {

namespace {

// Free objects waiting in the pool don't make it used; one strong reference, lock or spawned
// object does.
bool IsUnused(const PrefabPool& pool)
{
    return pool.strongRefCount() == 0 && pool.lockCount() == 0 && pool.spawnedCount() == 0;
}

} // namespace

// An empty handle may go at once. An unused pool must first have shrunk to its average water
// level: with a level of 5, a pool with 6 free objects stays and one with 5 may go.
DataCacheCollectableFlag SpawnPool::Collectable(const HandleRef<PrefabPool>& pool)
{
    const bool isDrained = !pool || (IsUnused(*pool) && pool->freeCount() <= pool->settings().waterLevelAvg);
    return isDrained ? DataCacheCollectableFlag::Yes : DataCacheCollectableFlag::No;
}

void SpawnPool::Sweep(bool force, bool includeStrongRef)
{
    // A queue under way comes first: until it is empty, an unforced call only takes its next step
    // and queues nothing new.
    if (!force && !m_sweepPoolList.empty()) {
        SweepNextInQueue();
        return;
    }
    if (!force && !m_prefabPools.IsSweepable()) {
        return;
    }

    // Matters to a forced sweep, which handles all cached pools now and so throws away the turns
    // still waiting.
    m_sweepPoolList.Clear();
    if (!force) {
        // Queued in the kept list, which has room for every pool (`Register`), one to sweep a frame.
        m_prefabPools.ForEachValue([&](const HandleRef<PrefabPool>& pool) {
            if (pool) {
                if (includeStrongRef) {
                    pool->m_strongRefCount = 0;
                }
                m_sweepPoolList.Add(pool);
            }
            return true;
        });
        return;
    }
    // A forced sweep may drop pools from the cache as it goes, so it walks a copy of them.
    for (const HandleRef<PrefabPool>& pool : CachedPools()) {
        if (includeStrongRef) {
            pool->m_strongRefCount = 0;
        }
        pool->Sweep(true);
    }
    m_prefabPools.Sweep(DataCacheSweepLevel::ForceCollect);
}

// Takes pools from the back, so the last queued is swept first. Empty handles are passed over
// without using up the turn. The call that empties the queue also sweeps the cache itself, after
// the pools have had their own sweeps.
void SpawnPool::SweepNextInQueue()
{
    while (!m_sweepPoolList.empty()) {
        if (const HandleRef<PrefabPool> pool = m_sweepPoolList.PopBack()) {
            pool->Sweep(false);
            break;
        }
    }
    if (m_sweepPoolList.empty()) {
        m_prefabPools.Sweep();
    }
}

void SpawnPool::ClearWithAssetUsageScopeMask(int32_t assetUsageScopeMask, bool includeImmortals)
{
    if (assetUsageScopeMask == 0) {
        return;
    }
    if (UDebug::enabled()) {
        ULogFile::sharedInstance().Log("SpawnPool.Clear( {0}, includeImmortals = {1} ), name = {2}",
                                       assetUsageScopeMask, includeImmortals, name());
    }
    // The predicate also does the bookkeeping, so an entry that stays may still lose scopes and
    // strong references.
    m_prefabPools.RemoveAll([&](const Cache::ItemInfo& entry) {
        PrefabPool* pool = entry.value.get();
        if (pool == nullptr || !pool->prefab()) {
            return true;
        }
        // With scopes 0b0110 and a mask of 0b0011, the shared part is 0b0010: that scope alone is
        // counted down, 0b0100 remains, and the pool stays. A locked pool keeps all its scopes.
        const int32_t sharedScopes = pool->m_assetUsageScopeMask & assetUsageScopeMask;
        if (sharedScopes == 0 || pool->lockCount() > 0) {
            return false;
        }
        if (includeImmortals) {
            pool->m_strongRefCount = 0;
        }
        DecreaseAssetUsageScopesCount(sharedScopes, pool->instanceId());
        pool->m_assetUsageScopeMask &= ~sharedScopes;
        return pool->m_assetUsageScopeMask == 0 && pool->strongRefCount() == 0;
    });
}

void SpawnPool::ClearExcludeVariant(std::string_view variant)
{
    m_prefabPools.RemoveAll([&](const Cache::ItemInfo& entry) {
        PrefabPool* pool = entry.value.get();
        if (pool == nullptr || !pool->prefab()) {
            return true;
        }
        const bool isForeign = !pool->poolVariant().empty() && pool->poolVariant() != variant;
        // Pools without a variant, or with the given one, stop at isForeign and keep their count.
        // A foreign pool with strong references stays this time but has its count set to zero.
        return isForeign && std::exchange(pool->m_strongRefCount, 0) == 0;
    });
}

void SpawnPool::ResetGeneration()
{
    for (const HandleRef<PrefabPool>& pool : CachedPools()) {
        pool->ResetCacheGeneration();
    }
    m_prefabPools.ResetGeneration();
}

std::vector<SpawnPool::Cache::ItemInfo> SpawnPool::GetAllUnusedPrefabPoolInfos()
{
    std::vector<Cache::ItemInfo> infos;
    m_prefabPools.ForEachItem([&](const Shared<Cache::Item>& item) {
        if (item->value && IsUnused(*item->value)) {
            infos.push_back(Cache::ExtractInfo(item));
            // The weight comes from the cache's own strategy, by the item's generation and the
            // time it has lived.
            infos.back().collectableWeight =
                m_prefabPools.GetGCGenerationStrategy().CollectableWeight(item->generation, item->livedTime);
        }
        return true;
    });
    return infos;
}

std::vector<HandleRef<PrefabPool>> SpawnPool::GetAllUnusedPrefabPools()
{
    std::vector<HandleRef<PrefabPool>> pools;
    for (const Cache::ItemInfo& info : GetAllUnusedPrefabPoolInfos()) {
        pools.push_back(info.value);
    }
    return pools;
}

bool SpawnPool::RemoveUnusedPool(std::string_view key)
{
    const HandleRef<PrefabPool> pool = GetPrefabPool(key);
    // The key only finds the pool; the cache removes by prefab.
    return pool && IsUnused(*pool) && m_prefabPools.Remove(pool->prefab());
}

// Unlike Collectable this ignores the water level, so an unused pool goes however many free
// objects it has. Empty entries go too, and are in the count.
int32_t SpawnPool::TrimUnusedPools()
{
    const int32_t count =
        m_prefabPools.RemoveAll([](const Cache::ItemInfo& entry) { return !entry.value || IsUnused(*entry.value); });
    if (count > 0) {
        ULogFile::sharedInstance().Log("SpawnPool[{0}]: TrimUnusedPools: {1}", m_poolName, count);
    }
    return count;
}

} // namespace OrvenKit
