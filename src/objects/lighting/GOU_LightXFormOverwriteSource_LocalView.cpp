/*
 * Computes a light placement that is fixed relative to a camera and eases towards it. The base
 * class calls `OnFrameUpdate` late in a frame, and only while this source is current and syncs by
 * itself, so the smoothing stands still at other times. Each call picks a camera, turns this
 * object's local placement into a world target and moves the stored position and rotation one step
 * towards it. The three interpolators share that stored state, and the two springs also carry
 * their velocities in it from frame to frame.
 */
#include "objects/lighting/GOU_LightXFormOverwriteSource_LocalView.h"

#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "objects/utilities/GOU_CustomTag.h"

#include <algorithm>
#include <cmath>

namespace GOUtility {

using namespace Engine;
using LocalView = GOU_LightXFormOverwriteSource_LocalView;

// Only the settings are registered; the smoothed placement and its velocities are running state
// that `OnFrameUpdate` builds up.
ENGINE_REGISTER(GOU_LightXFormOverwriteSource_LocalView)
{
    type.Field("_interpolator", &LocalView::_interpolator).Optional();
    type.Field("m_positionSpeed", &LocalView::m_positionSpeed).Optional();
    type.Field("m_rotationSpeed", &LocalView::m_rotationSpeed).Optional();
    type.Field("m_cameraCullingMask", &LocalView::m_cameraCullingMask).Optional();
}

namespace {

constexpr std::string_view kLightXFormOverwriteSourceLocalViewMainCameraTag = "MainCamera";

/// The camera's culling mask against `mask`, read as a signed number: a match only on layer 31 reads as negative.
int32_t Masked(const Camera& camera, int32_t mask)
{
    return static_cast<int32_t>(camera.cullingMask() & static_cast<uint32_t>(mask));
}

} // namespace

Vector3 LocalView::ETween::Step(Vector3 current, Vector3 target, float omega)
{
    // `k` is the share of the distance that is left after this frame. With a rate of 2 and a frame
    // of 0.5 it is exp(-1), about 0.37, so a distance of 10 shrinks to 3.7; two frames of 0.25 end
    // at the same place. The cap of 1 keeps a negative rate from driving the value away from the
    // target.
    const float k = std::min(std::exp(-Time::delta() * omega), 1.0F);
    return target + (current - target) * k;
}

Vector4 LocalView::ETween::Step(Vector4 current, Vector4 target, float omega)
{
    const float k = std::min(std::exp(-Time::delta() * omega), 1.0F);
    return target + (current - target) * k;
}

Quaternion LocalView::ETween::Step(Quaternion current, Quaternion target, float omega)
{
    // Rotations that are nearly equal snap, so the approach ends instead of closing in without
    // arriving.
    if (Dot(current, target) > 0.999999F) {
        return target;
    }
    // Runs from the target back to the current rotation, because the factor is the share that is
    // left: 1, for a frame of no time, changes nothing.
    return Lerp(target, current, std::exp(-Time::delta() * omega));
}

float LocalView::DTween::Step(float current, float& velocity, float target, float omega)
{
    const float dt = Time::delta();
    // Dividing by the squared damping keeps long frames stable. From 0 at rest towards 1, with a
    // rate of 2 and a frame of 0.5, damping is 2, the velocity becomes 2 / 4 = 0.5 and the result
    // 0.25. With a frame of 100 the result is about 0.99, still short of the target. The caller
    // has to pass the same velocity again next time.
    const float damping = 1 + omega * dt;
    velocity = (velocity - (current - target) * omega * omega * dt) / (damping * damping);
    return current + dt * velocity;
}

Vector2 LocalView::DTween::Step(Vector2 current, Vector2& velocity, Vector2 target, float omega)
{
    return {Step(current.x, velocity.x, target.x, omega), Step(current.y, velocity.y, target.y, omega)};
}

Vector3 LocalView::DTween::Step(Vector3 current, Vector3& velocity, Vector3 target, float omega)
{
    return {Step(current.x, velocity.x, target.x, omega), Step(current.y, velocity.y, target.y, omega),
            Step(current.z, velocity.z, target.z, omega)};
}

Vector4 LocalView::DTween::Step(Vector4 current, Vector4& velocity, Vector4 target, float omega)
{
    return {Step(current.x, velocity.x, target.x, omega), Step(current.y, velocity.y, target.y, omega),
            Step(current.z, velocity.z, target.z, omega), Step(current.w, velocity.w, target.w, omega)};
}

Quaternion LocalView::DTween::Step(Quaternion current, Vector4& velocity, Quaternion target, float omega)
{
    Vector4 goal = ToVector4(target);
    // A quaternion and its negation are the same rotation, so the goal is flipped to the side
    // nearer to the current one; otherwise the light would turn the long way round.
    if (Dot(current, target) < 0) {
        goal = -goal;
    }
    // Stepping the four components separately does not keep unit length, so the result is
    // normalised again.
    return ToNormalizedQuaternion(Step(ToVector4(current), velocity, goal, omega));
}

Quaternion LocalView::ToNormalizedQuaternion(Vector4 v)
{
    const float length = std::sqrt(v.w * v.w + (v.z * v.z + (v.x * v.x + v.y * v.y)));
    if (length > 0.00001F) {
        return {v.x / length, v.y / length, v.z / length, v.w / length};
    }
    // The base class reads an all-zero rotation as nothing to apply, so the light then stays where
    // it is.
    return {0, 0, 0, 0};
}

Vector3 LocalView::SpringPosition(Vector3 current, Vector3 target)
{
    const float omega = m_positionSpeed;
    // The old velocity fades at half the rate plus 1, then a tenth of the rate times the distance
    // is added. At rest, with a rate of 10 and a distance of 2, the new velocity is 2, and a frame
    // of 0.1 moves the value by 0.2.
    m_curVelPosition =
        ETween::Step(m_curVelPosition, Vector3::Zero(), omega * 0.5F + 1) + (target - current) * omega * 0.1F;
    return current + m_curVelPosition * Time::delta();
}

Quaternion LocalView::SpringRotation(Quaternion current, Quaternion target)
{
    const float omega = m_rotationSpeed;
    const Vector3 carried = ETween::Step(Vector3(m_curVelRotation.x, m_curVelRotation.y, m_curVelRotation.z),
                                         Vector3::Zero(), omega * 0.5F + 1);
    const Vector4 pull = (ToVector4(target) - ToVector4(current)) * (omega * 0.1F);
    // The w of the velocity is this frame's pull alone.
    m_curVelRotation = {carried.x + pull.x, carried.y + pull.y, carried.z + pull.z, pull.w};
    return ToNormalizedQuaternion(ToVector4(current) + m_curVelRotation * Time::delta());
}

Ref<Camera> LocalView::FindCamera() const
{
    Ref<Camera> camera = Camera::main();
    // The main camera is taken when no layers are asked for or when it sees one of them. Without a
    // main camera the answer is null and no search follows.
    if (m_cameraCullingMask == 0 || !camera || (camera->cullingMask() & static_cast<uint32_t>(m_cameraCullingMask))) {
        return camera;
    }
    std::vector<Ref<SceneObject>> tagged;
    GOU_CustomTag::FindSceneObjectsWithCustomTag(kLightXFormOverwriteSourceLocalViewMainCameraTag, &tagged);
    for (const Ref<SceneObject>& object : tagged) {
        // An object of the tag without a camera is passed over.
        const Ref<Camera> candidate = object->GetComponent<Camera>();
        if (candidate && Masked(*candidate, m_cameraCullingMask) >= 1) {
            return candidate;
        }
    }
    std::vector<Ref<Camera>> all;
    Camera::CollectAll(all);
    for (const Ref<Camera>& candidate : all) {
        // The last resort takes only cameras on untagged objects, in the order in which they were
        // collected.
        if (Masked(*candidate, m_cameraCullingMask) >= 1 && candidate->sceneObject()->tag() == SceneObject::kUntagged) {
            return candidate;
        }
    }
    return nullptr;
}

Vector3 LocalView::StepPosition(Vector3 target)
{
    // Returns before the velocity is touched. With the default speeds the position snaps here
    // while the rotation is smoothed.
    if (m_positionSpeed <= 0) {
        return target;
    }
    switch (_interpolator) {
    case Interpolator::Exponential:
        return ETween::Step(m_curPosition, target, m_positionSpeed);
    case Interpolator::Spring:
        return SpringPosition(m_curPosition, target);
    // Leaves the switch for the return below it, which also serves a stored value that is none of
    // the three.
    case Interpolator::DampedSpring:
        break;
    }
    return DTween::Step(m_curPosition, m_curVelPosition, target, m_positionSpeed);
}

Quaternion LocalView::StepRotation(Quaternion target)
{
    if (m_rotationSpeed <= 0) {
        return target;
    }
    switch (_interpolator) {
    case Interpolator::Exponential:
        return ETween::Step(m_curRotation, target, m_rotationSpeed);
    case Interpolator::Spring:
        return SpringRotation(m_curRotation, target);
    case Interpolator::DampedSpring:
        break;
    }
    return DTween::Step(m_curRotation, m_curVelRotation, target, m_rotationSpeed);
}

void LocalView::OnFrameUpdate(Settings& settings)
{
    const Ref<Camera> camera = FindCamera();
    if (!camera) {
        // Nothing is written: the light keeps where it was.
        return;
    }
    // Position and rotation in one space: the camera object's own, in which it looks along +Z.
    const Transform& eye = *camera->transform();
    const Vector3 targetPosition = eye.TransformPoint(transform()->localPosition());
    // With the camera's rotation on the left, the local rotation is applied first and the result
    // then turns with the camera.
    const Quaternion targetRotation = eye.rotation() * transform()->localRotation();
    // Without this the first step would start from the fields' initial values and the light would
    // sweep in from there. The flag is not cleared on disabling, so a source that is enabled again
    // goes on from its last placement.
    if (!m_curPositionIsValid) {
        m_curPosition = targetPosition;
        m_curRotation = targetRotation;
        m_curPositionIsValid = true;
    } else {
        m_curPosition = StepPosition(targetPosition);
        m_curRotation = StepRotation(targetRotation);
    }
    settings.position = m_curPosition;
    settings.quaternion = m_curRotation;
}

} // namespace GOUtility
