/*
 * Tests a copied set of spheres against a camera's frustum in every layout phase and reports those
 * whose visibility or distance band differs from the stored state. Update does that work, while
 * the setters only change its inputs, so queries answer from the last Update. Spheres and states
 * are parallel lists, and m_count never exceeds their length.
 */
#include "engine/render/cameras/CullingGroup.h"

#include "engine/core/Frame.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/drawing/Drawable.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

ENGINE_REGISTER(CullingGroupEvent)
{
    type.Field("index", &CullingGroupEvent::index);
    type.Field("isVisible", &CullingGroupEvent::isVisible);
    type.Field("wasVisible", &CullingGroupEvent::wasVisible);
    type.Field("currentDistance", &CullingGroupEvent::currentDistance);
    type.Field("previousDistance", &CullingGroupEvent::previousDistance);
}

CullingGroup::CullingGroup()
    : m_frame(Frame::On(Phase::Layout).Subscribe([this] { Update(); })), m_alive(std::make_shared<bool>(true))
{}

// Update holds its own share of this flag, so it can still read it after a callback has destroyed
// the group.
CullingGroup::~CullingGroup()
{
    *m_alive = false;
}

// States stay with the index, not the sphere: a new sphere at index 2 is compared with what index
// 2 last had. The count can only shrink here, so a fresh group looks at nothing until
// SetBoundingSphereCount raises it.
void CullingGroup::SetBoundingSpheres(std::span<const BoundingSphere> spheres)
{
    m_spheres.assign(spheres.begin(), spheres.end());
    m_states.resize(m_spheres.size());
    m_count = std::min(m_count, static_cast<int32_t>(m_spheres.size()));
}

void CullingGroup::SetBoundingSphereCount(int32_t count)
{
    m_count = std::clamp(count, 0, static_cast<int32_t>(m_spheres.size()));
}

Ref<Camera> CullingGroup::targetCamera() const
{
    return static_cast<Camera*>(m_camera.get());
}

void CullingGroup::SetTargetCamera(Ref<Camera> camera)
{
    m_camera = camera;
}

void CullingGroup::SetDistanceReferencePoint(Vector3 point)
{
    m_referencePoint = point;
    m_referenceNode = nullptr;
}

// The fixed point is kept, and Update falls back to it when the node is null.
void CullingGroup::SetDistanceReferencePoint(Ref<Transform> node)
{
    m_referenceNode = node;
}

bool CullingGroup::IsVisible(int32_t index) const
{
    return index >= 0 && index < m_count && m_states[static_cast<size_t>(index)].visible;
}

int32_t CullingGroup::GetDistance(int32_t index) const
{
    return index >= 0 && index < m_count ? m_states[static_cast<size_t>(index)].band : -1;
}

// The comparison is strict: with bands 10 and 20, a distance of 9.9 gives 0, 10 gives 1 and 25
// gives 2.
int32_t CullingGroup::BandOf(float distance) const
{
    const auto beyond = std::ranges::find_if(m_bands, [distance](float band) { return distance < band; });
    return static_cast<int32_t>(beyond - m_bands.begin());
}

void CullingGroup::Update()
{
    const Ref<Camera> camera = targetCamera();
    // Stored states are left as they are, so nothing is reported as having become invisible.
    if (!m_enabled || !camera || !camera->isActiveAndEnabled()) {
        return;
    }
    const DrawView view = DrawView::Of(*camera);
    Vector3 reference = m_referencePoint;
    if (m_referenceNode) {
        reference = static_cast<Transform*>(m_referenceNode.get())->position();
    }
    const std::shared_ptr<bool> alive = m_alive;
    for (int32_t i = 0; *alive && i < m_count; ++i) {
        const BoundingSphere& sphere = m_spheres[static_cast<size_t>(i)];
        // A sphere is out only if it lies wholly behind one plane: with radius 2, a plane distance
        // of -1.5 still counts as seen and -2.5 does not.
        const bool visible = std::ranges::none_of(
            view.frustum, [&](const Plane& plane) { return plane.DistanceTo(sphere.position) < -sphere.radius; });
        const float distance = std::max(Length(sphere.position - reference) - sphere.radius, 0.0F);
        const int32_t band = m_bands.empty() ? 0 : BandOf(distance);
        State& state = m_states[static_cast<size_t>(i)];
        if (state.visible == visible && state.band == band) {
            continue;
        }
        const CullingGroupEvent event{i, visible, state.visible, band, state.band};
        // Stored before the callback runs, because the callback may replace the lists that `state`
        // and `sphere` refer into.
        state = {visible, band};
        if (onStateChanged) {
            // The copy keeps the running function alive if it reassigns onStateChanged or destroys
            // the group.
            const auto callback = onStateChanged;
            Guard([&] { callback(event); });
        }
    }
}

} // namespace Engine
