#pragma once

#include "engine/scene/Behaviour.h"
#include "kit/base/Kit.h"
#include "kit/base/runtime/refs/HandleRef.h"
#include "kit/core/assets/spawning/ISpawnable.h"

namespace OrvenKit {

class PrefabPool;

/// A debugging aid on a pooled instance: it reports being destroyed without having gone back to its pool.
class SpawnableObject final : public Behaviour, public ISpawnable {
    ENGINE_TYPE(SpawnableObject, Behaviour);

public:
    void OnSpawned();
    void OnDespawned() override;

    bool hasFromPool() const { return !m_fromPool.IsNull(); }
    bool hasToPool() const { return !m_toPool.IsNull(); }

    /// Recorded in debug mode.
    const std::string& spawnCallStack() const { return m_spawnCallStack; }
    const std::string& despawnCallStack() const { return m_despawnCallStack; }

protected:
    void OnTeardown() override;

private:
    /// Set while the instance is out.
    HandleRef<PrefabPool> m_fromPool;
    HandleRef<PrefabPool> m_toPool;
    std::string m_spawnCallStack;
    std::string m_despawnCallStack;
};

} // namespace OrvenKit
