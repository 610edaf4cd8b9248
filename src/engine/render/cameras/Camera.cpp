/*
 * Keeps a list of the enabled cameras and turns each one's lens settings into matrices and into
 * conversions between world, viewport and screen. A world point passes through worldToCamera and
 * projection to the viewport, and through pixelRect to the screen; the way back undoes these steps
 * in reverse. The projection rests on the aspect, and that on pixelRect, so a new target or screen
 * size shows at once, as nothing is cached. Drawing itself is handed to RenderLoop.
 */
#include "engine/render/cameras/Camera.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/render/Screen.h"
#include "engine/render/drawing/RenderLoop.h"
#include "engine/render/textures/RenderTexture.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine {
namespace {

struct Cameras {
    std::vector<Ref<Camera>> running;
    Event<Camera&> onPreCull;
    Event<Camera&> onPreRender;
    Event<Camera&> onPostRender;
};

} // namespace

ENGINE_REGISTER(Camera)
{
    type.Field("orthographic", &Camera::m_orthographic);
    type.Field("orthographicSize", &Camera::m_orthographicSize);
    type.Field("fieldOfView", &Camera::m_fieldOfView);
    type.Field("nearClip", &Camera::m_nearClip);
    type.Field("farClip", &Camera::m_farClip);
    type.Field("depth", &Camera::m_depth);
    type.Field("cullingMask", &Camera::m_cullingMask);
    type.Field("clearMode", &Camera::m_clearMode);
    type.Field("backgroundColor", &Camera::m_backgroundColor);
    type.Field("targetTexture", &Camera::m_targetTexture).Optional();
    type.Field("rect", &Camera::m_rect);
}

Ref<Camera> Camera::main()
{
    const auto& running = Service<Cameras>().running;
    // Cameras are listed in the order they were enabled, so of several with the main tag the one
    // enabled longest wins. Disabled ones are not in the list.
    const auto found =
        std::ranges::find_if(running, [](Ref<Camera> camera) { return camera->sceneObject()->tag() == kMainTag; });
    return found != running.end() ? *found : nullptr;
}

void Camera::CollectAll(std::vector<Ref<Camera>>& cameras)
{
    cameras.clear();
    for (const Ref<Camera> camera : Service<Cameras>().running) {
        // Inserts before the first camera of strictly greater depth, which sorts by rising depth
        // and keeps equal ones in the order of enabling. Depths 1, 0, 1 come out as 0, 1, 1, with
        // the earlier 1 ahead.
        const auto deeper =
            std::ranges::find_if(cameras, [&](Ref<Camera> other) { return other->m_depth > camera->m_depth; });
        cameras.insert(deeper, camera);
    }
}

Event<Camera&>& Camera::onAnyPreCull()
{
    return Service<Cameras>().onPreCull;
}

Event<Camera&>& Camera::onAnyPreRender()
{
    return Service<Cameras>().onPreRender;
}

Event<Camera&>& Camera::onAnyPostRender()
{
    return Service<Cameras>().onPostRender;
}

void Camera::OnEnabled()
{
    Service<RenderLoop>();
    Service<Cameras>().running.emplace_back(this);
}

void Camera::OnDisabled()
{
    std::erase(Service<Cameras>().running, Ref<Camera>(this));
}

RectInt Camera::pixelRect() const
{
    const Vector2 size =
        m_targetTexture ? Vector2(Vector2Int(m_targetTexture->width(), m_targetTexture->height())) : Screen::size();
    // The part outside the target is cut off first, so the result never reaches beyond it.
    const Rect part = Intersection(m_rect, {0, 0, 1, 1});
    const int32_t left = RoundToInt(part.xMin() * size.x);
    const int32_t bottom = RoundToInt(part.yMin() * size.y);
    // Rounds the edges and subtracts, so that neighbours meet without a gap. Thirds of 100 pixels
    // have edges at 0, 33, 67 and 100 and widths of 33, 34 and 33; rounding each width alone would
    // give 33 three times and leave a column bare.
    return {left, bottom, RoundToInt(part.xMax() * size.x) - left, RoundToInt(part.yMax() * size.y) - bottom};
}

float Camera::aspect() const
{
    if (m_aspect) {
        return *m_aspect;
    }
    const RectInt area = pixelRect();
    // An empty area counts as square, which avoids a division by zero.
    return area.width > 0 && area.height > 0 ? static_cast<float>(area.width) / static_cast<float>(area.height) : 1;
}

Matrix4x4 Camera::cameraToWorld() const
{
    // Camera space looks along negative z, hence the flipped axis. The object's own scale is left
    // out, so scaling a camera does not distort its view.
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), {1, 1, -1});
}

Matrix4x4 Camera::worldToCamera() const
{
    // The inverse of cameraToWorld, built from its parts: first the position is taken away, then
    // the rotation undone, then z flipped. A change to one of the two needs the same change in the
    // other.
    return Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::Rotate(Inverse(transform()->rotation())) *
           Matrix4x4::Translate(-transform()->position());
}

Matrix4x4 Camera::projection() const
{
    if (m_projection) {
        return *m_projection;
    }
    if (!m_orthographic) {
        return Matrix4x4::Perspective(m_fieldOfView, aspect(), m_nearClip, m_farClip);
    }
    // The orthographic size is half the height: 5 with an aspect of 2 shows 20 units across and 10
    // up.
    const float halfWidth = m_orthographicSize * aspect();
    return Matrix4x4::Ortho(-halfWidth, halfWidth, -m_orthographicSize, m_orthographicSize, m_nearClip, m_farClip);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const
{
    const Vector3 local = worldToCamera().MultiplyPoint(world);
    // Moves x and y from -1..1 to 0..1, so -0.5 becomes 0.25. The third number is not the
    // projected depth but the distance in front of the camera in world units, negative behind it;
    // ViewportToWorldPoint expects the same.
    return {(projection().MultiplyPoint(local).xy() + Vector2::One()) / 2, -local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const
{
    const RectInt area = pixelRect();
    const Vector3 point = WorldToViewportPoint(world);
    return {Vector2(Vector2Int(area.x, area.y)) + Scale(point.xy(), Vector2(Vector2Int(area.width, area.height))),
            point.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const
{
    // Solves the projection's first two rows for x and y; inverting all of it would lose digits in the depth.
    const Matrix4x4 lens = projection();
    // Projects the point straight ahead at the wanted distance. Its w undoes the perspective
    // division, and its x and y are the shift of an off-centre projection. In an orthographic view
    // 10 units to each side, viewport x 0.75 gives clip 0.5, and dividing by 1/10 gives 5.
    const Vector4 onAxis = lens * Vector4(0, 0, -viewport.z, 1);
    const Vector2 clip = (viewport.xy() * 2 - Vector2::One()) * onAxis.w - onAxis.xy();
    return cameraToWorld().MultiplyPoint({clip.x / lens(0, 0), clip.y / lens(1, 1), -viewport.z});
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const
{
    const RectInt area = pixelRect();
    // Measured from the camera's own corner: in an area 400 wide that starts at 100, screen x 300
    // is viewport x 0.5.
    const Vector2 offset = screen.xy() - Vector2(Vector2Int(area.x, area.y));
    return ViewportToWorldPoint(
        {offset.x / static_cast<float>(area.width), offset.y / static_cast<float>(area.height), screen.z});
}

Ray Camera::ScreenPointToRay(Vector2 screen) const
{
    // Taking a point on the near plane and one on the far plane suits both lenses: the rays of a
    // perspective camera spread, and those of an orthographic one run parallel.
    const Vector3 start = ScreenToWorldPoint({screen, m_nearClip});
    return {start, ScreenToWorldPoint({screen, m_farClip}) - start};
}

void Camera::Render()
{
    Service<RenderLoop>().Render(*this);
}

void Camera::RenderWithShader(Ref<Shader> shader, std::string_view replacementTag)
{
    Service<RenderLoop>().Render(*this, shader, replacementTag);
}

} // namespace Engine
