#pragma once

#include "engine/core/math/Vector.h"
#include "engine/entities/EntitySystem.h"

#include <memory>

namespace TansyGame {

/// Where the camera is, shared by the boxes that ride along the edges of its view.
struct CameraInfo {
    Engine::Vector3 Position;
};

/// A box on an edge of the camera's view. It lives while its camera's record does.
struct CameraBoundsColliderData {
    std::weak_ptr<const CameraInfo> Camera;
};

/// Moves the camera's edge boxes with the camera, and ends those whose camera record was let go, at the end of the
/// fixed step.
class UpdateCameraBoundsCollidersSystem final : public Engine::EntitySystem {
protected:
    void OnUpdate() override;
};

} // namespace TansyGame
