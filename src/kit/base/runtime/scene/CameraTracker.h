#pragma once

#include "engine/render/cameras/Camera.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"

#include <vector>

namespace OrvenKit {

/// Watches which cameras render, and which of them is the main one.
class CameraTracker final : public BehaviourSingleton<CameraTracker> {
    ENGINE_TYPE(CameraTracker, BehaviourSingleton<CameraTracker>);

public:
    /// The running camera with the main tag that rendered last.
    Ref<Camera> main() const { return m_main; }

    /// The latest frame in which any camera rendered, if this one did then; otherwise -1.
    int32_t GetLastActiveFrame(Ref<Camera> camera) const;

    /// Replaces the list's content with the running cameras, and returns their number.
    static int32_t GetAllCameras(std::vector<Ref<Camera>>& cameras);

protected:
    void OnInitialize() override;

private:
    void OnCameraPreCull(Camera& camera);

    Ref<Camera> m_main;
    std::vector<Ref<Camera>> m_cameras;
    int32_t m_curFrame = -1;
};

namespace EngineUtils {

/// The tracker's main camera; the engine's own outside play mode and while the application quits.
Ref<Camera> mainCamera();

} // namespace EngineUtils
} // namespace OrvenKit
