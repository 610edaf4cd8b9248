/*
 * Follows an instance through two pool handles that change on spawn and despawn, and logs an error
 * at teardown if the first is still set, together with the call stacks kept in debug mode.
 */
#include "game/assets/SpawnableObject.h"

#include "engine/core/Application.h"
#include "engine/core/types/Register.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/scene/Hierarchy.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/services/GlobalStatus.h"

namespace OrvenKit {

ENGINE_REGISTER(SpawnableObject)
{
    type.Method("OnSpawned", &SpawnableObject::OnSpawned);
    type.Method("OnDespawned", &SpawnableObject::OnDespawned);
}

void SpawnableObject::OnSpawned()
{
    // A second call while the instance is out keeps the first pool and call stack.
    if (m_fromPool) {
        return;
    }
    if (UDebug::enabled() && SpawnPool::current()) {
        m_spawnCallStack = UDebug::GetCallStack();
        m_despawnCallStack.clear();
    }
    m_fromPool = SpawnPool::currentPrefabPool();
}

void SpawnableObject::OnDespawned()
{
    if (!m_fromPool) {
        return;
    }
    if (UDebug::enabled()) {
        m_despawnCallStack = UDebug::GetCallStack();
    }
    // Emptying the source pool marks the instance as returned, so teardown then stays silent.
    m_toPool = std::exchange(m_fromPool, nullptr);
}

void SpawnableObject::OnTeardown()
{
    // Outside play and while quitting, objects are destroyed without being despawned first, so
    // that is no error then.
    if (!m_fromPool || !Application::profile().isPlaying || GlobalStatus::appQuited() || Application::isQuitting()) {
        return;
    }
    LogFile& log = ULogFile::sharedInstance();
    const std::string path = EngineUtils::GetHierarchyPath(transform());
    const HandleRef<PrefabPool> collector = SpawnPool::currentPrefabPool();
    if (GlobalStatus::spawnPoolCollecting() > 0 && collector != m_toPool) {
        log.LogError("SpawnableObject error: '{0}' incorrect destroy call\n\non mismatched prefab pool: '{1}'", path,
                     collector ? collector->prefabName() : "??");
    }
    log.LogError("SpawnableObject error: '{0}' didn't despawn to pool!!!\n\n<spawn callstack>:\n{1}\n\n"
                 "<despawn callstack>:\n{2}\n\n",
                 path, m_spawnCallStack, m_despawnCallStack);
}

} // namespace OrvenKit
