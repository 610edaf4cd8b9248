/*
 * Resolves the pool behind an instance once and reads bundle references through that pool's asset,
 * with the registered fields taking precedence over the pool that is current during the call.
 */
#include "game/assets/PrefabPoolRef.h"

#include "engine/core/types/Register.h"
#include "kit/core/assets/spawning/SpawnPool.h"

namespace OrvenKit {

ENGINE_REGISTER(PrefabPoolRef)
{
    type.Field("m_prefabName", &PrefabPoolRef::m_prefabName);
    type.Field("m_ownerSpawnPool", &PrefabPoolRef::m_ownerSpawnPool).Optional();
}

void PrefabPoolRef::Bind(bool force)
{
    // The flag is set before the lookup, so one that finds no pool is repeated only when forced.
    if (std::exchange(m_binded, true) && !force) {
        return;
    }
    if (const HandleRef<PrefabPool> maker = SpawnPool::currentPrefabPool(); maker && !m_ownerSpawnPool) {
        m_ownerSpawnPool = maker->spawnPool();
        m_prefabName = maker->prefabName();
    }
    if (m_ownerSpawnPool) {
        m_prefabPool = m_ownerSpawnPool->GetPrefabPool(m_prefabName);
    }
}

AssetBundleRef PrefabPoolRef::abRef()
{
    Bind(false);
    return m_prefabPool && m_prefabPool->asset() ? m_prefabPool->asset()->abRef() : AssetBundleRef();
}

bool PrefabPoolRef::EnableShowAssetBundleRef()
{
    const AssetBundleRef ref = abRef();
    return ref.hash != 0 || ref.guid != 0 || !ref.depGuids.empty();
}

} // namespace OrvenKit
