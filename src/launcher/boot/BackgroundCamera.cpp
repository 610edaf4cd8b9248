/*
 * Makes sure that some camera clears the screen. If none does, CheckCamera adds a black one to the
 * host, and a routine there removes it once another clearing camera turns up.
 */
#include "engine/render/cameras/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/scene/Hierarchy.h"
#include "launcher/boot/BootSteps.h"

namespace Launcher {

namespace {

constexpr float kBehindAll = -100;

/// The first camera, by depth, that clears the screen to a colour or to the sky.
Ref<Camera> FindClearingCamera(Ref<Camera> except = nullptr)
{
    std::vector<Ref<Camera>> cameras;
    Camera::CollectAll(cameras);
    for (const Ref<Camera> camera : cameras) {
        if (camera != except && camera->clearMode() != ClearMode::Nothing) {
            return camera;
        }
    }
    return nullptr;
}

Routine RemoveWhenReplaced(Ref<Camera> temporary)
{
    Ref<Camera> successor;
    // Looks once per frame. The temporary camera is left out of the search, or it would be found
    // as its own successor and destroyed.
    while (!successor) {
        co_await EndOfFrame();
        successor = FindClearingCamera(temporary);
    }
    Destroy(temporary);
    ULogFile::sharedInstance().Log("BGCamera found: '{0}', Delete temporary BGClear camera.",
                                   EngineUtils::GetHierarchyPath(successor->transform()));
}

} // namespace

Ref<Camera> Boot::CheckCamera(Ref<Behaviour> host)
{
    // A temporary camera from an earlier call counts here too, so a repeated call adds no second
    // one and returns null.
    if (FindClearingCamera()) {
        return nullptr;
    }
    ULogFile::sharedInstance().Log("There is no BGClear camera in scene, create temporary.");
    const Ref<Camera> camera = host->sceneObject()->AddComponent<Camera>();
    camera->SetClearMode(ClearMode::Color);
    camera->SetBackgroundColor(Color::Black());
    camera->SetDepth(kBehindAll);
    host->StartRoutine(RemoveWhenReplaced(camera));
    return camera;
}

} // namespace Launcher
