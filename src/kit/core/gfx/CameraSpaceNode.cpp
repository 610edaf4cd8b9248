/*
 * Fits a camera's aspect to the screen, and makes an object follow a target transform. For the
 * follower, OnFrame only looks for a target while none is set, and the late step does the placing.
 * OnEnabled also places at once, but without searching, so it has an effect only if a target is
 * already known.
 */
#include "kit/core/gfx/CameraSpaceNode.h"

#include "engine/core/types/Register.h"
#include "engine/render/Screen.h"
#include "engine/render/cameras/Camera.h"
#include "engine/scene/Transform.h"
#include "kit/base/runtime/scene/CameraTracker.h"
#include "kit/base/runtime/scene/Hierarchy.h"
#include "kit/base/runtime/text/StringUtils.h"

#include <vector>

namespace OrvenKit::Gfx {

ENGINE_REGISTER(CameraAspectAutoFixer) {}

ENGINE_REGISTER(CameraSpaceNode)
{
    type.Field("m_target", &CameraSpaceNode::m_target).Optional();
    type.Field("m_offset", &CameraSpaceNode::m_offset).Optional();
    type.Field("m_followScale", &CameraSpaceNode::m_followScale).Optional();
    type.Field("m_autoSearch", &CameraSpaceNode::m_autoSearch).Optional();
    type.Field("m_searchPattern", &CameraSpaceNode::m_searchPattern).Optional();
    type.Field("m_excludePattern", &CameraSpaceNode::m_excludePattern).Optional();
}

void CameraAspectAutoFixer::OnAwake()
{
    m_camera = GetComponent<Engine::Camera>();
}

void CameraAspectAutoFixer::OnFrame()
{
    if (m_camera) {
        // Both sizes are cast before dividing, as whole numbers would lose the fraction: 1920 by
        // 1080 would give 1 instead of about 1.78.
        m_camera->SetAspect(static_cast<float>(Engine::Screen::width()) / static_cast<float>(Engine::Screen::height()));
    }
}

namespace {

/// The length of each of the first three columns of its local-to-world matrix, all four entries counted.
Vector3 WorldScale(const Transform* transform)
{
    if (transform == nullptr) {
        return {1, 1, 1};
    }
    const Matrix4x4& matrix = transform->localToWorld();
    // Lengths carry no sign, so a mirrored axis comes out as a positive scale.
    return {Length(matrix.columns[0]), Length(matrix.columns[1]), Length(matrix.columns[2])};
}

} // namespace

void CameraSpaceNode::OnAwake()
{
    m_transform = transform();
}

void CameraSpaceNode::OnEnabled()
{
    Place();
}

void CameraSpaceNode::OnFrame()
{
    SearchTarget();
}

void CameraSpaceNode::OnLateFrame()
{
    Place();
}

void CameraSpaceNode::SearchTarget()
{
    // A camera below this object is taken even when m_autoSearch is off; that flag controls only
    // the wider search.
    if (!m_target) {
        if (const Ref<Engine::Camera> below = GetComponentInChildren<Engine::Camera>()) {
            m_target = below->transform();
        }
    }
    if (m_target || !m_autoSearch) {
        return;
    }
    std::vector<Ref<Engine::Camera>> cameras;
    CameraTracker::GetAllCameras(cameras);
    for (const Ref<Engine::Camera>& camera : cameras) {
        if (camera->sceneObject()->tag() != sceneObject()->tag()) {
            continue;
        }
        // The exclude pattern is matched against the camera's name alone, but the search pattern
        // against its whole hierarchy path. An empty pattern on either side filters nothing out.
        if (!m_excludePattern.empty() && StringUtils::MatchWildcard(camera->name(), m_excludePattern)) {
            continue;
        }
        if (m_searchPattern.empty() ||
            StringUtils::MatchWildcard(EngineUtils::GetHierarchyPath(camera->transform()), m_searchPattern)) {
            m_target = camera->transform();
            return;
        }
    }
}

void CameraSpaceNode::Place()
{
    if (!m_target || !m_transform) {
        return;
    }
    if (m_followScale) {
        const Vector3 target = WorldScale(m_target.get());
        const Ref<Transform> parent = m_transform->parent();
        const Vector3 parentScale = WorldScale(parent ? parent.get() : nullptr);
        // Dividing by the parent's world scale cancels what the parent contributes: a target scale
        // of 2 under a parent of 4 needs a local scale of 0.5.
        m_transform->SetLocalScale({target.x / parentScale.x, target.y / parentScale.y, target.z / parentScale.z});
    }
    // Rotation has to be set before the offset is added, because right, up and forward are read
    // from this object and must already be the target's axes. An offset of (0, 0, 2) then lands
    // two units along the target's forward.
    m_transform->SetRotation(m_target->rotation());
    m_transform->SetPosition(m_target->position());
    m_transform->SetPosition(m_transform->position() + m_transform->right() * m_offset.x +
                             m_transform->up() * m_offset.y + m_transform->forward() * m_offset.z);
}

} // namespace OrvenKit::Gfx
