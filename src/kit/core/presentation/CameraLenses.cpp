/*
 * Two components that adjust the camera on their own object every frame: one sets its aspect from
 * the screen size, the other replaces its projection with one built from four near-plane edges and
 * the camera's clip distances.
 */
#include "kit/core/presentation/CameraLenses.h"

#include "engine/core/types/Register.h"
#include "engine/render/Screen.h"
#include "engine/render/cameras/Camera.h"
#include "engine/scene/SceneObject.h"

namespace OrvenKit {

using Engine::Camera;
using Engine::Matrix4x4;

ENGINE_REGISTER(CameraAutoAspector) {}

ENGINE_REGISTER(PerspectiveOffCenterCamera)
{
    type.Field("left", &PerspectiveOffCenterCamera::left);
    type.Field("right", &PerspectiveOffCenterCamera::right);
    type.Field("top", &PerspectiveOffCenterCamera::top);
    type.Field("bottom", &PerspectiveOffCenterCamera::bottom);
}

void CameraAutoAspector::OnCreate()
{
    m_camera = sceneObject()->GetComponent<Camera>();
}

void CameraAutoAspector::OnFrame()
{
    // At a height of 0 the division is skipped and the camera keeps its last aspect.
    if (m_camera && Engine::Screen::height() > 0) {
        m_camera->SetAspect(static_cast<float>(Engine::Screen::width()) / static_cast<float>(Engine::Screen::height()));
    }
}

Matrix4x4 PerspectiveOffCenterCamera::PerspectiveOffCenter(float left, float right, float bottom, float top,
                                                           float nearPlane, float farPlane)
{
    Matrix4x4 m = Matrix4x4::Zero();
    m(0, 0) = 2 * nearPlane / (right - left);
    // Shifts the picture sideways: edges -0.1 and 0.3 give 0.2 / 0.4 = 0.5, symmetric edges give
    // 0.
    m(0, 2) = (left + right) / (right - left);
    m(1, 1) = 2 * nearPlane / (top - bottom);
    m(1, 2) = (bottom + top) / (top - bottom);
    // After the divide by w, which is -z, depth runs from -1 at the near plane to 1 at the far
    // one.
    m(2, 2) = -(nearPlane + farPlane) / (farPlane - nearPlane);
    m(2, 3) = -2 * farPlane * nearPlane / (farPlane - nearPlane);
    m(3, 2) = -1;
    return m;
}

void PerspectiveOffCenterCamera::OnLateFrame()
{
    const Engine::Ref<Camera> camera = sceneObject()->GetComponent<Camera>();
    camera->SetProjection(PerspectiveOffCenter(left, right, bottom, top, camera->nearClip(), camera->farClip()));
}

} // namespace OrvenKit
