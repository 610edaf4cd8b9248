/*
 * Ties the life of an object to a scene object through a component that Attach() adds or reuses,
 * and that destroys its target on teardown.
 */
#include "objects/assets/GOU_AutoDeleter.h"

#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"

namespace GOUtility {

using namespace Engine;

ENGINE_REGISTER(GOU_AutoDeleter)
{
    type.Field("m_allowAsset", &GOU_AutoDeleter::m_allowAsset);
    type.Field("m_engineObject", &GOU_AutoDeleter::m_engineObject);
}

bool GOU_AutoDeleter::Attach(Ref<SceneObject> sceneObject, Ref<Object> engineObject, std::optional<bool> allowAsset)
{
    if (!sceneObject || !engineObject) {
        return false;
    }
    for (const Ref<GOU_AutoDeleter> deleter : sceneObject->GetComponents<GOU_AutoDeleter>()) {
        if (deleter->m_engineObject == engineObject) {
            // The flag can only be turned on: a later attach without it does not take back an
            // earlier true.
            deleter->m_allowAsset = deleter->m_allowAsset || allowAsset.value_or(false);
            return true;
        }
    }
    const Ref<GOU_AutoDeleter> added = sceneObject->AddComponent<GOU_AutoDeleter>();
    added->m_engineObject = engineObject;
    added->m_allowAsset = allowAsset.value_or(false);
    return true;
}

void GOU_AutoDeleter::OnTeardown()
{
    // The member is emptied before the target is destroyed, so it no longer refers to it during
    // that call.
    if (const Ref<Object> target = std::exchange(m_engineObject, nullptr)) {
        DestroyNow(target);
    }
}

} // namespace GOUtility
