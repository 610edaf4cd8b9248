#pragma once

#include "kit/base/collections/Dictionary.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"
#include "kit/core/assets/spawning/PoolName.h"

namespace OrvenKit {

class SpawnPool;

/// The spawn pools by name. They enter themselves when they wake, and leave when they are destroyed.
class SpawnPoolsDict {
public:
    /// An object named "<poolName>Pool".
    Ref<SpawnPool> Create(std::string_view poolName);

    void Add(Ref<SpawnPool> pool);
    bool Remove(Ref<SpawnPool> pool);

    /// Null, and an exception, for an unknown name.
    Ref<SpawnPool> Find(std::string_view poolName) const { return m_pools.GetValueOrDefault(poolName); }
    Ref<SpawnPool> operator[](std::string_view poolName) const;

    int32_t Count() const { return m_pools.Count(); }
    auto begin() const { return m_pools.begin(); }
    auto end() const { return m_pools.end(); }
    std::string ToString() const;

private:
    Dictionary<std::string, Ref<SpawnPool>> m_pools;
};

namespace PoolManager {

SpawnPoolsDict& Pools();

} // namespace PoolManager

/// The parent of all spawn pools, far from anything that a camera sees.
class SceneObjectPool final : public BehaviourSingleton<SceneObjectPool> {
    ENGINE_TYPE(SceneObjectPool, BehaviourSingleton<SceneObjectPool>);

public:
    /// These make the pool if need be.
    Ref<SpawnPool> GetPool(std::string_view name, bool withType = true);
    Ref<SpawnPool> GetPool(PoolName name);

    /// These do not.
    static Ref<SpawnPool> TryGetPool(std::string_view name) { return PoolManager::Pools().Find(name); }
    static Ref<SpawnPool> TryGetPool(PoolName name) { return TryGetPool(EnumName(name)); }

    /// Destroys the pools, at quit, while the services that their objects use are still there.
    void CleanBeforeDestroy();

protected:
    void OnInitialize() override;
};

} // namespace OrvenKit
