/*
 * Keeps a camera on an orbit round a target, easing toward the wanted angles, distance and height.
 * Each update moves the offset node to the follow point, places the orbiter round it, and copies
 * the pose of the camera home to a separate camera node, unless a modifier takes over. The
 * boundary then shifts a node between that one and the camera, and the terrain check comes last,
 * setting the distance that later updates ease toward. The SetDest methods store a destination and
 * a smoothing time for these updates. The hierarchy must be built before any of this runs.
 */
#include "kit/core/presentation/CameraController.h"

#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/types/Register.h"
#include "engine/physics/Physics.h"
#include "engine/render/cameras/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/collections/ListExtra.h"
#include "kit/base/data/ConfigFile.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/scene/Hierarchy.h"
#include "kit/core/presentation/DataPayloads.h"
#include "kit/core/presentation/LayerUtils.h"

#include <algorithm>
#include <cmath>

namespace OrvenKit {

ENGINE_REGISTER(CameraController)
{
    type.Field("m_target", &CameraController::m_target).Optional();
    type.Field("m_manualUpdate", &CameraController::m_manualUpdate).Optional();
    type.Field("m_enableDamp", &CameraController::m_enableDamp).Optional();
    type.Field("m_enableTargetFix", &CameraController::m_enableTargetFix).Optional();
    type.Field("m_maxFollowVel", &CameraController::m_maxFollowVel).Optional();
}

namespace {

constexpr std::string_view kConfigSection = "Root.Camera.DefaultCamera";
constexpr std::string_view kOffsetNodePrefix = "Offset_";
constexpr float kNoSpeedLimit = std::numeric_limits<float>::max();
/// Below this the smoothed follow point counts as never set.
constexpr float kUnsetOffsetSquared = 1e-10F;
constexpr float kMinTargetOffsetY = 0.6F;
constexpr float kHitSmoothMoveTime = 0.01F;
constexpr float kMinDeltaFrameTime = 0.0001F;

/// What outlives one controller: the height that new ones follow, which the configuration may change.
struct CameraDefaults {
    float targetOffsetY = 1;
};

// The velocity starts from zero on each call, so these values carry no momentum between frames;
// the follow point does, through m_dampVec.
float SmoothDamp(float current, float target, float smoothTime, float dt)
{
    float velocity = 0;
    return Math::SmoothDamp(current, target, velocity, smoothTime, kNoSpeedLimit, dt);
}

/// Turns the short way round.
float SmoothDampAngle(float current, float target, float smoothTime, float dt)
{
    // From 350 to 10 the difference of -340 wraps to 20, so the angle heads for 370 instead of
    // swinging back. The result is not wrapped and may leave the range of 0 to 360.
    float turn = Math::Repeat(target - current, 360);
    if (turn > 180) {
        turn -= 360;
    }
    return SmoothDamp(current, current + turn, smoothTime, dt);
}

// A negative time asks for the default; zero is a real value and is kept.
float Or(float smoothTime, float fallback)
{
    return smoothTime < 0 ? fallback : smoothTime;
}

Vector3 Raised(Vector3 position, float height)
{
    return position + Vector3(0, height, 0);
}

/// Places a node of the orbit: turned by the angles and backed away from its pivot along its view.
void PlaceOnOrbit(Ref<Transform> node, float yaw, float pitch, float distance)
{
    // The node backs off along its own view, so it keeps looking at its pivot: with both angles 0
    // and a distance of 10 it sits at (0, 0, -10).
    const Quaternion rotation = Quaternion::Euler(pitch, yaw, 0);
    node->SetLocalRotation(rotation);
    node->SetLocalPosition(rotation * Vector3::Forward() * -distance);
}

Ref<Transform> FindChild(Ref<Transform> parent, std::string_view name)
{
    for (int32_t i = 0; i < parent->childCount(); ++i) {
        if (const Ref<Transform> child = parent->child(i); child->sceneObject()->name() == name) {
            return child;
        }
    }
    return nullptr;
}

Ref<Transform> RequireChild(Ref<Transform> parent, std::string_view name, bool& isNew)
{
    Ref<Transform> child = FindChild(parent, name);
    isNew = !child;
    return isNew ? SceneObject::Create(name, parent)->transform() : child;
}

Ref<Transform> RequireChild(Ref<Transform> parent, std::string_view name)
{
    bool isNew = false;
    return RequireChild(parent, name, isNew);
}

} // namespace

Ref<CameraController> CameraController::CreateSceneCamera()
{
    const Ref<SceneObject> object = SceneObject::Create("[CameraController]");
    const Ref<CameraController> controller = object->AddComponent<CameraController>();
    if (!controller) {
        return nullptr;
    }
    EngineUtils::Reset(object->transform());
    // Relies on m_camera being there as soon as the component has been added; BuildHierarchy sets
    // it.
    const Ref<Camera> camera = controller->m_camera;
    camera->sceneObject()->SetTag(Camera::kMainTag);
    camera->SetCullingMask(static_cast<uint32_t>(LayerUtils::Get().MainCameraCullingMask));
    // The engine's cameras start flat, for the battle; this one orbits.
    camera->SetOrthographic(false);
    camera->SetClearMode(ClearMode::Color);
    camera->SetBackgroundColor(Color(0, 0, 0, 1));
    return controller;
}

float CameraController::KDefaultTargetOffsetY()
{
    return Service<CameraDefaults>().targetOffsetY;
}

void CameraController::OnCreate()
{
    // ResetCamera moves the nodes that BuildHierarchy finds or creates, so the order matters.
    BuildHierarchy();
    ResetCamera();
}

void CameraController::BuildHierarchy()
{
    // Nodes that exist already are reused by name. The camera node hangs from the root beside the
    // offset node, not below the orbiter, so it moves only when a pose is written to it.
    const Ref<Transform> root = transform();
    m_offset = RequireChild(root, OffsetName);
    m_orbiter = RequireChild(m_offset, OrbiterName);
    m_prediction = RequireChild(m_offset, PredictionName);
    m_cameraHome = RequireChild(m_orbiter, CameraHomeName);
    bool isNew = false;
    m_cameraNode = RequireChild(root, CameraNodeName, isNew);

    m_cameraOffsetNodes.clear();
    Ref<Transform> deepest = m_cameraNode;
    // Each offset node is the child of the one before, with the camera under the deepest. Local
    // shifts of different users therefore add up without overwriting each other.
    if (isNew) {
        for (int32_t i = 0; i < MaxCameraLocalOffsetNodeNum; ++i) {
            deepest = SceneObject::Create(fmt::format("{}{}", kOffsetNodePrefix, i), deepest)->transform();
            m_cameraOffsetNodes.push_back({deepest, nullptr});
        }
    } else {
        // An existing chain is followed through first children only, and ends at the first name
        // without the prefix.
        while (deepest->childCount() > 0 && deepest->child(0)->sceneObject()->name().starts_with(kOffsetNodePrefix)) {
            deepest = deepest->child(0);
            m_cameraOffsetNodes.push_back({deepest, nullptr});
        }
    }
    m_camera = RequireChild(deepest, CameraName)->sceneObject()->GetOrAddComponent<Camera>();
}

void CameraController::OnLateFrame()
{
    // In manual mode the component switches itself off here instead of moving the camera;
    // ManualUpdate then drives it.
    if (!m_manualUpdate) {
        _ManualUpdate(GetDeltaFrameTime());
    } else if (enabled()) {
        SetEnabled(false);
    }
}

void CameraController::ManualUpdate(float dt)
{
    if (enabled()) {
        SetEnabled(false);
    }
    _ManualUpdate(dt);
}

void CameraController::_ManualUpdate(float dt)
{
    if (!m_target) {
        return;
    }
    // The averaged frame time goes to the follow point alone, where uneven frames would show as
    // jitter; angles and distance use the raw one.
    TickDampOffset(TickAverageDt(dt));
    float orbitYaw = m_yaw;
    // In this mode the yaw is taken over without easing, and the orbit distance is left as it is.
    if (m_iso2dMode) {
        m_curYaw = m_yaw;
        m_curPitch = m_pitch;
    } else {
        m_curYaw = SmoothDampAngle(m_curYaw, m_yaw, m_curSmoothRotateYawTime, dt);
        m_curPitch = SmoothDampAngle(m_curPitch, m_pitch, m_curSmoothRotatePitchTime, dt);
        // The distance must be eased before the pitch below, because the eased pitch is looked up
        // by the distance just reached.
        m_curOrbitDistance = SmoothDamp(m_curOrbitDistance, m_realOrbitDistance, m_curSmoothMoveTime, dt);
        const float eased = GetCameraOrbitValue(OrbitRatio(m_curOrbitDistance));
        m_curPitchOffset = SmoothDampAngle(m_curPitchOffset, m_pitchOffset + eased, m_curSmoothRotatePitchTime, dt);
        orbitYaw = m_curYaw;
    }
    SetOrbitParams(orbitYaw, m_curPitchOffset);
    OutputToCamera(m_cameraHome, dt, true);
    // The camera node has no boundary shift in it, and the shift must be in place before the
    // collision check reads the camera's own position.
    if (m_enableBoundary && !m_isBoundaryPaused) {
        UpdateBoundary(m_cameraNode->position());
    }
    CameraCollisionCheck();
}

float CameraController::TickAverageDt(float dt)
{
    // A ring buffer: the newest frame time overwrites the oldest.
    m_dtBuf[static_cast<size_t>(m_dtBufIdx)] = dt;
    m_dtBufIdx = (m_dtBufIdx + 1) % static_cast<int32_t>(m_dtBuf.size());
    ++m_frameCount;
    // Until the buffer has been filled once, its unused entries would distort the average, so the
    // raw time is returned.
    if (m_frameCount < static_cast<int64_t>(m_dtBuf.size())) {
        return dt;
    }
    float sum = 0;
    for (const float stored : m_dtBuf) {
        sum += stored;
    }
    return sum / static_cast<float>(m_dtBuf.size());
}

void CameraController::TickDampOffset(float dt)
{
    m_curTargetY = SmoothDamp(m_curTargetY, m_targetOffsetY, m_curSmoothTargetYTime, dt);
    const Ref<Transform> parent = m_target->parent();
    if (!m_enableDamp) {
        // Undamped, the follow point sits right on the target or its parent, with no height added.
        const Ref<Transform> followed = m_enableTargetFix || !parent ? m_target : parent;
        m_offset->SetPosition(followed->position());
        return;
    }
    if (parent) {
        // The parent's own movement is followed at once; only the target's movement within it is smoothed.
        const Vector3 goal = Raised(m_target->localPosition(), m_curTargetY);
        // In this branch m_localOffsetPos is relative to the parent; without a parent it holds a
        // world position.
        m_localOffsetPos =
            Engine::SmoothDamp(m_localOffsetPos, goal, m_dampVec, m_curSmoothMoveTime, m_maxFollowVel, dt);
        m_offset->SetPosition(parent->position() + m_localOffsetPos);
        return;
    }
    const Vector3 goal = Raised(m_target->position(), m_curTargetY);
    // Starting on the goal keeps the camera from gliding in from the world's origin on its first
    // update.
    if (LengthSquared(m_localOffsetPos) < kUnsetOffsetSquared) {
        m_localOffsetPos = goal;
    }
    m_localOffsetPos = Engine::SmoothDamp(m_localOffsetPos, goal, m_dampVec, m_curSmoothMoveTime, m_maxFollowVel, dt);
    m_offset->SetPosition(m_localOffsetPos);
}

float CameraController::GetCameraOrbitValue(float r) const
{
    // A curved orbit flattens toward m_minPitch as the camera comes near and reaches m_pitch from
    // the middle distance outward; a straight one keeps the smoothed pitch at any distance.
    return m_isOrbitStraight ? m_curPitch : EasyInOut(r, m_minPitch, m_pitch);
}

float CameraController::OrbitRatio(float distance) const
{
    // With a minimum of 2 and a middle of 10, a distance of 6 gives 0.5, squared 0.25, and from 10
    // on the ratio stays 1. If both limits are equal, the division gives infinity, which is capped
    // to 1, or NaN, which is handled below.
    const float share = (distance - m_minOrbitDistance) / (m_midOrbitDistance - m_minOrbitDistance);
    const float squared = share * share;
    // With the middle on the minimum, the camera is past the middle wherever it is.
    return std::isnan(squared) ? 1 : std::min(squared, 1.0F);
}

void CameraController::SetOrbitParams(float yaw, float pitch)
{
    PlaceOnOrbit(m_orbiter, yaw, pitch, m_curOrbitDistance);
}

void CameraController::OutputToCamera(Ref<Transform> from, float dt, bool withModifier)
{
    m_currentFollowOutputPosition = from->position();
    m_currentFollowOutputRotation = from->rotation();
    // Collecting components each frame is avoided: the list is kept until the flag asks for a new
    // one.
    if (m_autoUpdateOutputModifier || !m_outputModifiers) {
        m_outputModifiers = sceneObject()->GetComponents<TransformModifierBase>();
        m_autoUpdateOutputModifier = false;
    }
    if (withModifier && !m_outputModifiers->empty()) {
        bool anyMissing = false;
        // By index: a modifier may ask for the list to be collected again, which happens only at the next output.
        for (size_t i = 0; i < m_outputModifiers->size(); ++i) {
            // Empty entries are only noted here and removed after the loop, so that the indices
            // stay valid while it runs.
            const Ref<TransformModifierBase> modifier = (*m_outputModifiers)[i];
            if (!modifier) {
                anyMissing = true;
            } else if (modifier->enabled() && modifier->PerformTransformModify(this, from, m_cameraNode, dt)) {
                return;
            }
        }
        if (anyMissing) {
            ListExtra::RemoveAllNull(*m_outputModifiers);
        }
    }
    // Reached when no modifier returned true; one that does has placed the camera node itself, and
    // its pose must not be overwritten.
    m_cameraNode->SetPosition(m_currentFollowOutputPosition);
    m_cameraNode->SetRotation(m_currentFollowOutputRotation);
}

void CameraController::UpdateBoundary(Vector3 from)
{
    if (!m_boundOffset) {
        return;
    }
    const Vector3 limited = m_boundData ? m_boundData->DoLimit(from) : from;
    // Last frame's shift is cleared first. As `from` lies above this node in the hierarchy, the
    // new shift is complete in itself and does not build up over frames.
    m_boundOffset->SetLocalPosition(Vector3::Zero());
    const Vector3 shift = limited - from;
    if (std::abs(shift.x) > F_EPSILON || std::abs(shift.y) > F_EPSILON || std::abs(shift.z) > F_EPSILON) {
        m_boundOffset->SetPosition(m_boundOffset->position() + shift);
    }
}

float CameraController::DistanceBefore(Vector3 hit, Vector3 start) const
{
    // Stops short of the hit by the error margin: a hit 5 away with a margin of 0.5 gives 4.5, and
    // a hit nearer than the margin gives 0.
    return std::min(m_maxOrbitDistance, std::max(0.0F, Length(hit - start) - m_raycastHitDistanceError));
}

void CameraController::CameraCollisionCheck()
{
    if (!m_is3DCamera) {
        return;
    }
    const Vector3 start = m_offset->position();
    const Vector3 end = m_camera->transform()->position() - Vector3(0, KRaycastEndPosYError, 0);
    const Vector3 direction = Normalized(end - start);
    const float length = Length(end - start);
    // The terrain stands between the follow point and the camera, so the distance shrinks, with a
    // very short smoothing time to bring the camera in front of it quickly.
    if (const Vector3 hit = CameraRaycast(start, end, direction, length); hit != Vector3::Zero()) {
        m_realOrbitDistance = DistanceBefore(hit, start);
        m_curSmoothMoveTime = kHitSmoothMoveTime;
        m_curSmoothRotatePitchTime = KRaycastHitPitchTime;
        return;
    }
    // Exact comparison works because the distance restored below is normally a copy of
    // m_orbitDistance, not a computed value.
    if (m_realOrbitDistance == m_orbitDistance) {
        return;
    }
    // The view is clear again: go back out as far as the terrain lets it.
    const Vector3 hit = CameraRaycast(start, end, direction, m_orbitDistance);
    m_realOrbitDistance =
        hit != Vector3::Zero() ? DistanceBefore(hit, start) : std::min(m_maxOrbitDistance, m_orbitDistance);
    m_curSmoothMoveTime = kHitSmoothMoveTime;
}

bool CameraController::PredictionCollision(float yaw, float pitch, float orbitDistance)
{
    if (!m_is3DCamera) {
        return false;
    }
    // A spare node takes the trial pose, so the question can be asked without disturbing the orbit
    // that is shown.
    PlaceOnOrbit(m_prediction, yaw, pitch, orbitDistance);
    const Vector3 start = m_offset->position();
    const Vector3 end = m_prediction->position() - Vector3(0, KRaycastEndPosYError, 0);
    return CameraRaycast(start, end, Normalized(end - start), Length(end - start)) != Vector3::Zero();
}

void CameraController::SetDestYaw(float yaw, float smoothTime)
{
    m_yaw = yaw;
    m_curSmoothRotateYawTime = Or(smoothTime, m_smoothRotateYawTime);
}

void CameraController::SetDestPitch(float pitch, float smoothTime)
{
    // A large drop in pitch that would end in the terrain is cut to one step. Were the limit 5,
    // going from 40 to 20 would stop at 35. The smoothing time is raised as well, so a negative
    // one no longer selects the default.
    if (m_pitch - pitch > KRaycastHitMaxReducePitch &&
        PredictionCollision(m_yaw, Math::Clamp(pitch, m_minPitch, m_maxPitch), m_orbitDistance)) {
        pitch = m_pitch - KRaycastHitMaxReducePitch;
        smoothTime = std::max(smoothTime, KRaycastHitPitchTime);
    }
    m_pitch = Math::Clamp(pitch, m_minPitch, m_maxPitch);
    m_curSmoothRotatePitchTime = Or(smoothTime, m_smoothRotatePitchTime);
}

void CameraController::SetDestDistance(float distance, float smoothTime)
{
    m_orbitDistance = Math::Clamp(distance, m_minOrbitDistance, m_maxOrbitDistance);
    m_curSmoothMoveTime = Or(smoothTime, m_smoothMoveTime);
    // For a 3D camera the real distance belongs to CameraCollisionCheck, which lets it out toward
    // m_orbitDistance as far as the terrain allows.
    if (!m_is3DCamera) {
        SetRealOrbitDistance(distance, smoothTime);
    }
}

void CameraController::SetRealOrbitDistance(float distance, float smoothTime)
{
    m_realOrbitDistance = std::min(distance, m_maxOrbitDistance);
    m_curSmoothMoveTime = Or(smoothTime, m_smoothMoveTime);
}

void CameraController::SetTargetOffsetY(float offsetY, float smoothTime)
{
    const float y = std::max(offsetY, kMinTargetOffsetY);
    m_targetOffsetY = y;
    // The margin never exceeds half the follow height: at the lowest height of 0.6 it is at most
    // 0.3.
    m_raycastHitDistanceError = std::min(y / 2, KRaycastHitDistanceError);
    m_curSmoothTargetYTime = Or(smoothTime, m_smoothTargetYTime);
}

void CameraController::SetOrbitDistanceParams(float min, float mid, float max)
{
    // Limits in the wrong order are swapped and the middle is pulled between them: 10, 25 and 5
    // become a minimum of 5, a middle of 10 and a maximum of 10.
    m_maxOrbitDistance = std::max(min, max);
    m_minOrbitDistance = std::min(min, max);
    m_midOrbitDistance = Math::Clamp(mid, m_minOrbitDistance, m_maxOrbitDistance);
}

void CameraController::SetCameraOrbitType(bool isStraight)
{
    m_isOrbitStraight = isStraight;
}

void CameraController::Set3DCamera(bool is3DCamera)
{
    m_is3DCamera = is3DCamera;
    // Overrides an earlier SetCameraOrbitType, so another orbit type has to be chosen after this
    // call.
    m_isOrbitStraight = is3DCamera;
}

void CameraController::SetISOMode(bool enable, float distance)
{
    // The distance takes effect at once, without easing. Leaving the mode returns to the real
    // orbit distance but does not turn the 3D camera back on.
    if (enable) {
        m_is3DCamera = false;
        m_curOrbitDistance = distance;
    } else {
        m_curOrbitDistance = m_realOrbitDistance;
    }
    m_iso2dMode = enable;
}

Vector3 CameraController::RestrictPosition(Vector3 pos) const
{
    // A corner at exactly zero means that no bounds are set, and a box with a diagonal of 1 or
    // less is ignored too. The height is never restricted.
    if (m_minBound == Vector3::Zero() || m_maxBound == Vector3::Zero() || LengthSquared(m_maxBound - m_minBound) <= 1) {
        return pos;
    }
    const auto clamp = [](float value, float a, float b) { return Math::Clamp(value, std::min(a, b), std::max(a, b)); };
    return {clamp(pos.x, m_minBound.x, m_maxBound.x), pos.y, clamp(pos.z, m_minBound.z, m_maxBound.z)};
}

void CameraController::ResetCamera()
{
    if (!m_target) {
        return;
    }
    m_offset->SetPosition(Raised(m_target->position(), m_targetOffsetY));
    m_curYaw = m_yaw;
    m_curPitch = m_pitch;
    if (!m_iso2dMode) {
        m_curOrbitDistance = m_orbitDistance;
    }
    m_curTargetY = m_targetOffsetY;
    // Depends on the pitch and distance set just above, so it must follow them.
    m_curPitchOffset = m_pitchOffset + GetCameraOrbitValue(OrbitRatio(m_curOrbitDistance));
    SetOrbitParams(m_curYaw, m_curPitchOffset);
    // Modifiers are skipped, so that the camera lands exactly on the orbit.
    OutputToCamera(m_cameraHome, 0, false);
    // Times passed to earlier setters are forgotten here, and the defaults apply again.
    m_curSmoothMoveTime = m_smoothMoveTime;
    m_curSmoothRotateYawTime = m_smoothRotateYawTime;
    m_curSmoothRotatePitchTime = m_smoothRotatePitchTime;
    m_curSmoothTargetYTime = m_smoothTargetYTime;
}

void CameraController::AlignToTargetImmediately()
{
    // Unlike ResetCamera, this takes the real distance and writes no camera pose; the camera node
    // catches up at the next update.
    if (!m_target) {
        return;
    }
    const Ref<Transform> parent = m_target->parent();
    if (!m_enableDamp) {
        const Ref<Transform> followed = m_enableTargetFix || !parent ? m_target : parent;
        // Zero marks the point as unset, so damping without a parent later starts on its goal.
        m_localOffsetPos = Vector3::Zero();
        m_offset->SetPosition(followed->position());
    } else if (parent) {
        m_localOffsetPos = Raised(m_target->localPosition(), m_curTargetY);
        m_offset->SetPosition(parent->position() + m_localOffsetPos);
    } else {
        m_localOffsetPos = Raised(m_target->position(), m_curTargetY);
        m_offset->SetPosition(m_localOffsetPos);
    }
    m_curYaw = m_yaw;
    m_curPitch = m_pitch;
    m_curOrbitDistance = m_realOrbitDistance;
}

void CameraController::TakeFirstCamera()
{
    if (!m_camera) {
        m_camera = sceneObject()->GetComponentInChildren<Camera>(Inactive::Include);
    }
}

bool CameraController::InitialFromConfig(ConfigFile* cf, float pitch, float yaw, float distance)
{
    if (!cf) {
        ULogFile::sharedInstance().LogError("Global config has not been loaded yet.");
    }
    TakeFirstCamera();
    if (!cf) {
        return false;
    }
    const ConfigFile::ScopedPath section(*cf, kConfigSection);
    try {
        SetDestDistance(cf->GetFloat("followDistance"), 0);
        m_minOrbitDistance = cf->GetFloat("followMinDistance");
        m_maxOrbitDistance = cf->GetFloat("followMaxDistance");
        m_targetOffsetY = cf->GetFloat("targetOffsetY");
        Service<CameraDefaults>().targetOffsetY = m_targetOffsetY;
        if (pitch == 0) {
            m_curPitch = cf->GetFloat("curPitch");
        } else {
            SetDestPitch(pitch, 0);
        }
        if (yaw == 0) {
            // The configured yaw is folded into 0 to 360: -90 becomes 270 and 450 becomes 90.
            const float configured = std::fmod(cf->GetFloat("yaw"), 360.0F);
            m_yaw = configured < 0 ? configured + 360 : configured;
        } else {
            m_yaw = yaw;
        }
        m_curSmoothRotateYawTime = 0;
        if (distance > 0) {
            SetDestDistance(distance, 0);
        }
        SetDestDistance(std::abs(m_orbitDistance), 0);
        const float nearest = std::min(m_minOrbitDistance, m_maxOrbitDistance);
        m_maxOrbitDistance = std::max(m_minOrbitDistance, m_maxOrbitDistance);
        m_minOrbitDistance = nearest;
        if (m_camera) {
            m_camera->SetFieldOfView(cf->GetFloat("fov"));
        }
        m_minPitch = cf->GetFloat("followMinPitch");
        m_maxPitch = cf->GetFloat("followMaxPitch");
    } catch (const std::exception& e) {
        // Reading ends at the first exception: values set before it stay, and the later ones are
        // not touched.
        ULogFile::sharedInstance().LogException(e);
    }
    return false;
}

void CameraController::SetConfig(const CameraConfig& config)
{
    const auto isSet = [](float value) { return value != CameraConfig::kUnset; };
    // The limits are applied before the distance and pitch further down, which are clamped to
    // them.
    if (isSet(config.minOrbitDistance) && isSet(config.maxOrbitDistance)) {
        m_minOrbitDistance = std::min(config.minOrbitDistance, config.maxOrbitDistance);
        m_maxOrbitDistance = std::max(config.minOrbitDistance, config.maxOrbitDistance);
    }
    if (isSet(config.minPitch)) {
        m_minPitch = std::min(config.minPitch, config.maxPitch);
        m_maxPitch = std::max(config.minPitch, config.maxPitch);
    }
    if (isSet(config.offsetY)) {
        SetTargetOffsetY(config.offsetY, -1);
        Service<CameraDefaults>().targetOffsetY = config.offsetY;
    }
    TakeFirstCamera();
    if (isSet(config.fov) && m_camera) {
        m_camera->SetFieldOfView(config.fov);
    }
    if (isSet(config.distance)) {
        SetDestDistance(config.distance, 0);
    }
    if (isSet(config.pitch)) {
        SetDestPitch(config.pitch, 0);
    }
    if (isSet(config.yaw)) {
        m_yaw = config.yaw;
        m_curSmoothRotateYawTime = 0;
    }
}

void CameraController::SetupBoundaryData(const BoundaryDataSetup& data)
{
    if (!m_boundData) {
        m_boundData = std::make_unique<BoundaryLogic>();
    }
    m_boundData->Setup(data);
}

void CameraController::SetEnableBoundary(bool enable)
{
    // Acts on a change only, so enabling twice does not take a second node. If no node is free,
    // m_boundOffset stays null and UpdateBoundary does nothing.
    if (enable && !m_enableBoundary) {
        m_boundOffset = AllocCameraOffsetNode(this);
    } else if (!enable && m_enableBoundary) {
        if (m_boundData) {
            // After this the positions pass unlimited until SetupBoundaryData is called again.
            m_boundData->Reset();
        }
        // The call below clears the reference it is given, so it needs a variable of its own.
        Ref<Object> self = this;
        FreeAllocCameraOffsetNode(self, m_boundOffset);
        m_boundOffset = nullptr;
    }
    m_enableBoundary = enable;
}

void CameraController::SetPauseBoundary(bool pause)
{
    if (pause && !m_isBoundaryPaused && m_enableBoundary && m_boundOffset) {
        // Updates skip the boundary while it is paused, so a shift left here would stay on the
        // camera.
        m_boundOffset->SetLocalPosition(Vector3::Zero());
    }
    m_isBoundaryPaused = pause;
}

Ref<Transform> CameraController::AllocCameraOffsetNode(Ref<Object> owner)
{
    // An entry without a user is free. Each call takes one more, so an owner that asks twice holds
    // two nodes.
    for (CameraOffsetNode& entry : m_cameraOffsetNodes) {
        if (!entry.user) {
            entry.user = owner;
            return entry.node;
        }
    }
    return nullptr;
}

bool CameraController::FreeAllocCameraOffsetNode(Ref<Object>& owner, Ref<Transform>& node)
{
    if (!owner) {
        return false;
    }
    for (CameraOffsetNode& entry : m_cameraOffsetNodes) {
        // Releases the first node of this owner only; an owner with several has to call once for
        // each.
        if (entry.user == owner) {
            entry.user = nullptr;
            // A leftover shift would go on moving the camera and be inherited by the node's next
            // user.
            EngineUtils::Reset(entry.node);
            owner = nullptr;
            if (node == entry.node) {
                node = nullptr;
            }
            return true;
        }
    }
    return false;
}

float CameraController::GetDeltaFrameTime()
{
    // Keeps the frame time above zero for the smoothing.
    return std::max(Time::smoothDelta(), kMinDeltaFrameTime);
}

float CameraController::EasyInOut(float r, float v1, float v2)
{
    // Flat at both ends and steepest in the middle, for r from 0 to 1: from 10 to 50, an r of 0.25
    // gives a weight of 0.15625 and thus 16.25.
    return v1 + (v2 - v1) * r * r * (3 - 2 * r);
}

Vector3 CameraController::CameraRaycast(Vector3 startPos, Vector3 /*endPos*/, Vector3 direction, float distance) const
{
    const auto mask = static_cast<uint32_t>(LayerUtils::Get().TerrainMask);
    const std::optional<RaycastHit> hit = Physics::Raycast(Ray(startPos, direction), distance, mask);
    // The zero vector stands for no hit, and callers compare against it.
    return hit ? hit->point : Vector3::Zero();
}

} // namespace OrvenKit
