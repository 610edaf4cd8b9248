/*
 * Finds or adds an object's listener, so callers share its callbacks and a later assignment
 * replaces an earlier one.
 */
#include "kit/core/presentation/CollisionListener.h"

#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"

using namespace Engine;

namespace OrvenKit {

ENGINE_REGISTER(CollisionListener) {}

Ref<CollisionListener> CollisionListener::Get(const Ref<SceneObject>& object)
{
    return object->GetOrAddComponent<CollisionListener>();
}

} // namespace OrvenKit
