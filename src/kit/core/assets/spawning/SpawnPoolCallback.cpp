/*
 * Registers the two spawn hooks by name and has each raise its event with the scene object, inside
 * a PCall. RemoveAllListeners empties both events, and teardown runs it.
 */
#include "kit/core/assets/spawning/SpawnPoolCallback.h"

#include "engine/core/types/Register.h"
#include "kit/base/logging/LogFile.h"

namespace OrvenKit {

ENGINE_REGISTER(SpawnPoolCallback)
{
    type.Method("OnSpawned", &SpawnPoolCallback::OnSpawned);
    type.Method("OnDespawned", &SpawnPoolCallback::OnDespawned);
}

void SpawnPoolCallback::OnSpawned()
{
    Utils::PCall([this] { onSpawned.Raise(sceneObject()); });
}

void SpawnPoolCallback::OnDespawned()
{
    Utils::PCall([this] { onDespawned.Raise(sceneObject()); });
}

void SpawnPoolCallback::RemoveAllListeners()
{
    onSpawned.Reset();
    onDespawned.Reset();
}

} // namespace OrvenKit
