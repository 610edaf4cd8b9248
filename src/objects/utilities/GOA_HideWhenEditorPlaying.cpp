/*
 * Tags its scene object as editor-only as soon as it is created, then, on the first frame,
 * deactivates it if the application is playing inside the editor; outside play mode the object
 * stays as it was.
 */
#include "objects/utilities/GOA_HideWhenEditorPlaying.h"

#include "engine/core/Application.h"
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/base/runtime/scene/Hierarchy.h"

namespace GOUtility {

using namespace Engine;
using namespace OrvenKit;

ENGINE_REGISTER(GOA_HideWhenEditorPlaying) {}

void GOA_HideWhenEditorPlaying::OnCreate()
{
    sceneObject()->SetTag(EngineUtils::kEditorOnlyTag);
}

void GOA_HideWhenEditorPlaying::OnFirstFrame()
{
    if (EngineUtils::isEditor() && Application::profile().isPlaying) {
        sceneObject()->SetActive(false);
    }
}

} // namespace GOUtility
