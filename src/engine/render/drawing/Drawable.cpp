/*
 * Turns cameras and the screen into views, tests boxes against them, and ties each drawable to the
 * DrawQueue service. A view's six planes come from its clip matrix, and boxes must be in world
 * space before Sees tests them. A drawable takes room in the queue on construction, enters and
 * leaves through SetShown, and gives the room back last of all.
 */
#include "engine/render/drawing/Drawable.h"

#include "engine/core/Service.h"
#include "engine/render/Screen.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/drawing/DrawQueue.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine {
namespace {

/// The interface may lie this far in front of or behind the overlay's plane.
constexpr float kOverlayDepth = 100'000;

Vector3 DrawableAbs(Vector3 v)
{
    return Max(v, -v);
}

std::array<Plane, 6> FrustumOf(const Matrix4x4& worldToClip)
{
    // Even planes are w plus a clip axis, odd ones w minus it: plane 0 is w + x >= 0, plane 1 is w
    // - x >= 0. Normals thus point inwards, and the division makes distances come out in world
    // units.
    std::array<Plane, 6> planes;
    for (size_t i = 0; i < planes.size(); ++i) {
        const Vector4 axis = worldToClip.Row(static_cast<int32_t>(i / 2));
        const Vector4 equation = worldToClip.Row(3) + (i % 2 == 0 ? axis : -axis);
        const float length = Length(equation.xyz());
        planes[i].normal = equation.xyz() / length;
        planes[i].distance = equation.w / length;
    }
    return planes;
}

} // namespace

Bounds Transformed(const Bounds& bounds, const Matrix4x4& matrix)
{
    // Each scaled column is a half edge of the moved box, and the absolute values add up its reach
    // along each axis. Extents (1, 1, 0) turned by 45 degrees about z give about (1.41, 1.41, 0).
    const Vector3 extents = DrawableAbs(matrix.columns[0].xyz() * bounds.extents.x) +
                            DrawableAbs(matrix.columns[1].xyz() * bounds.extents.y) +
                            DrawableAbs(matrix.columns[2].xyz() * bounds.extents.z);
    return {(matrix * Vector4(bounds.center, 1)).xyz(), extents * 2};
}

DrawView DrawView::Of(Camera& camera)
{
    const Transform& eye = *camera.transform();
    const Matrix4x4 worldToClip = camera.worldToClip();
    return {.camera = &camera,
            .layerMask = camera.cullingMask(),
            .worldToClip = worldToClip,
            .viewport = camera.pixelRect(),
            .position = eye.position(),
            .right = eye.right(),
            .up = eye.up(),
            .forward = eye.forward(),
            .frustum = FrustumOf(worldToClip)};
}

DrawView DrawView::Overlay()
{
    const Vector2 size = Screen::size();
    return {.worldToClip = Matrix4x4::Ortho(0, size.x, 0, size.y, -kOverlayDepth, kOverlayDepth),
            .viewport = {0, 0, Screen::width(), Screen::height()}};
}

bool DrawView::Sees(const Bounds& worldBounds) const
{
    // The dot product is the box's reach along the normal. A centre 3 behind a plane with a reach
    // of 2 gives -1, so the box is out; one near a corner of the frustum may pass unseen.
    return std::ranges::none_of(frustum, [&](const Plane& plane) {
        return plane.DistanceTo(worldBounds.center) + Dot(DrawableAbs(plane.normal), worldBounds.extents) < 0;
    });
}

Drawable::Drawable()
{
    Service<DrawQueue>().MakeRoomForOneMore();
}

Drawable::~Drawable()
{
    SetShown(false);
    if (DrawQueue* queue = FindService<DrawQueue>()) {
        queue->ForgetOne();
    }
}

void Drawable::SetShown(bool shown)
{
    // A set m_queue means shown, so repeated calls change nothing. The pointer is left for
    // DrawQueue, a friend, to keep.
    if (shown && m_queue == nullptr) {
        Service<DrawQueue>().Add(*this);
    } else if (!shown && m_queue != nullptr) {
        m_queue->Remove(*this);
    }
}

} // namespace Engine
