/*
 * Keeps the register of spawn pools by name and the far-off node that new ones hang under.
 * `GetPool` looks a name up first and otherwise creates an object with a `SpawnPool` on it; that
 * pool enters itself in the register as it wakes, and its teardown takes it out again. Lookups and
 * entries go through one `SpawnPoolsDict` service, so a pool that was not made here is found by
 * name as well.
 */
#include "kit/core/assets/spawning/SceneObjectPool.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/types/Register.h"
#include "kit/base/runtime/types/EnumInt32.h"
#include "kit/core/assets/spawning/SpawnPool.h"

namespace OrvenKit {

namespace {

constexpr Vector3 kFarAway(10000, 10000, 10000);

} // namespace

Ref<SpawnPool> SpawnPoolsDict::Create(std::string_view poolName)
{
    return SceneObject::Create(std::string(poolName) + "Pool")->AddComponent<SpawnPool>();
}

void SpawnPoolsDict::Add(Ref<SpawnPool> pool)
{
    if (!m_pools.TryAdd(pool->poolName(), pool)) {
        Log::Error(StringUtils::Format("A pool with the name '{0}' already exists. This should only happen if a "
                                       "SpawnPool with this name is added to a scene twice.",
                                       pool->poolName()));
    }
}

bool SpawnPoolsDict::Remove(Ref<SpawnPool> pool)
{
    // Compared by identity, so that a pool which `Add` refused for a duplicate name cannot take
    // the first holder out when it is destroyed.
    if (Find(pool->poolName()) != pool) {
        Log::Error(
            StringUtils::Format("PoolManager: Unable to remove '{0}'. Pool not in PoolManager", pool->poolName()));
        return false;
    }
    return m_pools.Remove(pool->poolName());
}

Ref<SpawnPool> SpawnPoolsDict::operator[](std::string_view poolName) const
{
    const Ref<SpawnPool> pool = Find(poolName);
    if (!pool) {
        throw std::out_of_range(
            StringUtils::Format("A Pool with the name '{0}' not found. \nPools={1}", poolName, ToString()));
    }
    return pool;
}

std::string SpawnPoolsDict::ToString() const
{
    return StringUtils::Format("[{0}]", Text::Join(m_pools.Keys(), ", "));
}

SpawnPoolsDict& PoolManager::Pools()
{
    return Service<SpawnPoolsDict>();
}

ENGINE_REGISTER(SceneObjectPool) {}

void SceneObjectPool::OnInitialize()
{
    transform()->SetPosition(kFarAway);
}

Ref<SpawnPool> SceneObjectPool::GetPool(std::string_view name, bool withType)
{
    if (const Ref<SpawnPool> known = TryGetPool(name)) {
        return known;
    }
    const Ref<SpawnPool> pool = PoolManager::Pools().Create(name);
    pool->transform()->SetParent(transform(), KeepWorld::No);
    // Case does not matter here, and a name that matches no `PoolName` leaves the pool without a
    // type.
    if (PoolName type{}; withType && EnumInt32<PoolName>::TryParse(name, type, TextComparison::IgnoreCase)) {
        pool->SetPoolType(type);
    }
    return pool;
}

Ref<SpawnPool> SceneObjectPool::GetPool(PoolName name)
{
    // No parsing is needed, as the type is set below, on an already known pool too.
    const Ref<SpawnPool> pool = GetPool(EnumName(name), false);
    pool->SetPoolType(name);
    return pool;
}

void SceneObjectPool::CleanBeforeDestroy()
{
    for (const Ref<SpawnPool> pool : GetComponentsInChildren<SpawnPool>(Inactive::Include)) {
        DestroyNow(pool);
    }
}

} // namespace OrvenKit
