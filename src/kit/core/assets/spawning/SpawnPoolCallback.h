#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "kit/base/Kit.h"
#include "kit/core/assets/spawning/ISpawnable.h"

namespace OrvenKit {

/// Lets others hear when its object is spawned and despawned.
class SpawnPoolCallback final : public Behaviour, public ISpawnable {
    ENGINE_TYPE(SpawnPoolCallback, Behaviour);

public:
    void OnSpawned();
    void OnDespawned() override;
    void RemoveAllListeners();

    Event<Ref<SceneObject>> onSpawned;
    Event<Ref<SceneObject>> onDespawned;

protected:
    void OnTeardown() override { RemoveAllListeners(); }
};

} // namespace OrvenKit
