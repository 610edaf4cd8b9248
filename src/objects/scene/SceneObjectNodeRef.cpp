/*
 * Switches the listed objects on and off together and, at teardown, gives each its recorded active
 * state.
 */
#include "objects/scene/SceneObjectNodeRef.h"

#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"

namespace GOUtility {

using namespace Engine;

ENGINE_REGISTER(SceneObjectNodeRef::Item)
{
    type.Field("sceneObject", &SceneObjectNodeRef::Item::sceneObject).Optional();
    type.Field("activeSelf", &SceneObjectNodeRef::Item::activeSelf).Optional();
}

ENGINE_REGISTER(SceneObjectNodeRef)
{
    type.Field("bounds", &SceneObjectNodeRef::bounds).Optional();
    type.Field("showBounds", &SceneObjectNodeRef::showBounds).Optional();
    type.Field("sceneObjects", &SceneObjectNodeRef::sceneObjects).Optional();
}

void SceneObjectNodeRef::SetAll(bool active) const
{
    // Entries whose object is null are skipped, here and at teardown.
    for (const Item& item : sceneObjects) {
        if (item.sceneObject) {
            item.sceneObject->SetActive(active);
        }
    }
}

void SceneObjectNodeRef::OnTeardown()
{
    // The recorded flags are applied, not the states found when the component was enabled. A later
    // SetAll would overwrite them, and for an object listed twice the last entry wins.
    for (const Item& item : sceneObjects) {
        if (item.sceneObject) {
            item.sceneObject->SetActive(item.activeSelf);
        }
    }
}

} // namespace GOUtility
