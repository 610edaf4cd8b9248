#include "kit/base/runtime/scene/CameraTracker.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/types/Register.h"

#include <algorithm>

namespace OrvenKit {

ENGINE_REGISTER(CameraTracker) {}

int32_t CameraTracker::GetLastActiveFrame(Ref<Camera> camera) const
{
    return camera && std::ranges::count(m_cameras, camera) > 0 ? m_curFrame : -1;
}

int32_t CameraTracker::GetAllCameras(std::vector<Ref<Camera>>& cameras)
{
    Camera::CollectAll(cameras);
    return static_cast<int32_t>(cameras.size());
}

void CameraTracker::OnInitialize()
{
    Camera::onAnyPreCull().Add(this, &CameraTracker::OnCameraPreCull);
    m_main = Camera::main();
}

void CameraTracker::OnCameraPreCull(Camera& camera)
{
    if (m_curFrame != Time::frameCount() || !Application::profile().isPlaying) {
        m_curFrame = Time::frameCount();
        m_cameras.clear();
    }
    if (GetLastActiveFrame(&camera) < 0) {
        m_cameras.emplace_back(&camera);
    }
    if (camera.isActiveAndEnabled() && camera.sceneObject()->tag() == Camera::kMainTag) {
        m_main = &camera;
    }
}

Ref<Camera> EngineUtils::mainCamera()
{
    const Ref<CameraTracker> tracker = Application::profile().isPlaying ? CameraTracker::sharedInstance() : nullptr;
    return tracker ? tracker->main() : Camera::main();
}

} // namespace OrvenKit
