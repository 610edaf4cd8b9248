#pragma once

#include "engine/core/math/Matrix4x4.h"
#include "engine/scene/Behaviour.h"

namespace Engine {
class Camera;
}

namespace OrvenKit {

/// Keeps the camera of its object as wide as the screen, whatever part of the target the camera draws to.
class CameraAutoAspector final : public Engine::Behaviour {
    ENGINE_TYPE(CameraAutoAspector, Engine::Behaviour);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Engine::Ref<Engine::Camera> m_camera;
};

/// Gives the camera of its object a perspective whose frustum edges at the near plane are set apart, in world units,
/// so that the point it looks at need not be in the middle of the picture.
class PerspectiveOffCenterCamera final : public Engine::Behaviour {
    ENGINE_TYPE(PerspectiveOffCenterCamera, Engine::Behaviour);

public:
    static Engine::Matrix4x4 PerspectiveOffCenter(float left, float right, float bottom, float top, float nearPlane,
                                                  float farPlane);

    float left = -0.2F;
    float right = 0.2F;
    float top = 0.2F;
    float bottom = -0.2F;

protected:
    void OnLateFrame() override;
};

} // namespace OrvenKit
