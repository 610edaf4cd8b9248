#pragma once

#include "engine/core/math/Quaternion.h"
#include "engine/scene/Behaviour.h"
#include "kit/base/Kit.h"
#include "kit/core/presentation/CameraBoundary.h"

#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {
class Camera;
}

namespace OrvenKit {

class ConfigFile;
class TransformModifierBase;

/// Settings for `CameraController::SetConfig`. A field left at `kUnset` leaves its setting as it is.
struct CameraConfig {
    static constexpr float kUnset = std::numeric_limits<float>::max();

    float minOrbitDistance = kUnset;
    float maxOrbitDistance = kUnset;
    float minPitch = kUnset;
    /// Read only together with `minPitch`.
    float maxPitch = kUnset;
    float fov = kUnset;
    float offsetY = kUnset;
    float pitch = kUnset;
    float yaw = kUnset;
    float distance = kUnset;
};

/// The scene camera: it follows a target with damping and orbits the followed point at a yaw, a pitch and a distance
/// that glide toward the ones asked for, with the pitch eased toward its minimum as the camera comes close. A 3D
/// camera pulls in where terrain blocks its view; a boundary keeps the view inside a rectangle; and output modifiers on
/// the same object may override the final pose. It builds its own nodes below itself:
///
///     [controller] ─ Offset (the followed point) ─ Orbiter ─ CameraHome (the ideal pose)
///                  │                            └ Prediction (for testing a pitch before taking it)
///                  └ CameraNode (the pose written each frame) ─ Offset_0 ─ Offset_1 ─ Camera
///
/// `Offset_0` and `Offset_1` are lent to owners that shift the camera locally; the boundary borrows one of them.
///
/// It moves late in each frame, or only when its owner calls `ManualUpdate` if `m_manualUpdate` is set. Angles are in
/// degrees, times in seconds; a smooth time below 0 takes that quantity's default.
class CameraController final : public Behaviour {
    ENGINE_TYPE(CameraController, Behaviour);

public:
    /// After whatever moves the target, and before what depends on the view.
    static constexpr int32_t kExecutionOrder = 50;

    static constexpr int32_t MaxCameraLocalOffsetNodeNum = 2;
    static constexpr float KDefaultSmoothMoveTime = 0.15F;
    static constexpr float KDefaultSmoothRotateTime = 0.1F;
    static constexpr float KDefaultSmoothTargetYTime = 0.1F;
    static constexpr float KRaycastHitDistanceError = 0.5F;
    static constexpr float KRaycastHitPitchTime = 0.02F;
    static constexpr float KRaycastEndPosYError = 0.4F;
    static constexpr float KRaycastHitMaxReducePitch = 0.23F;
    static constexpr float F_EPSILON = 0.001F;

    static constexpr std::string_view OffsetName = "Offset";
    static constexpr std::string_view OrbiterName = "Orbiter";
    static constexpr std::string_view PredictionName = "Prediction";
    static constexpr std::string_view CameraHomeName = "CameraHome";
    static constexpr std::string_view CameraNodeName = "CameraNode";
    static constexpr std::string_view CameraName = "Camera";

    /// A local offset node and whoever borrowed it.
    struct CameraOffsetNode {
        Ref<Transform> node;
        Ref<Object> user;
    };

    using BoundaryLogic = OrvenKit::BoundaryLogic;

    /// A new object "[CameraController]" at the origin with a controller whose camera is the main one: perspective,
    /// cleared to black, seeing what the main camera should.
    static Ref<CameraController> CreateSceneCamera();

    /// The height above the target that new controllers follow, as the configuration last gave it.
    static float KDefaultTargetOffsetY();

    /// Reads "Root.Camera.DefaultCamera". A `pitch` or `yaw` of 0 takes the configured one; a `distance` above 0
    /// overrides the configured one. A missing file logs an error. Returns false.
    bool InitialFromConfig(ConfigFile* cf, float pitch, float yaw, float distance);
    void SetConfig(const CameraConfig& config);
    void SetupBoundaryData(const BoundaryDataSetup& data);

    bool enableBoundary() const { return m_enableBoundary; }
    /// On borrows a local offset node for the boundary, off gives it back.
    void SetEnableBoundary(bool enable);
    bool pauseBoundary() const { return m_isBoundaryPaused; }
    /// Paused, the boundary keeps its node but no longer shifts it.
    void SetPauseBoundary(bool pause);
    bool autoUpdateOutputModifier() const { return m_autoUpdateOutputModifier; }
    /// On: the next output collects the object's output modifiers again.
    void SetAutoUpdateOutputModifier(bool update) { m_autoUpdateOutputModifier = update; }
    Ref<Camera> camera() const { return m_camera; }
    Ref<Transform> orbiter() const { return m_orbiter; }
    bool is3DCamera() const { return m_is3DCamera; }

    void SetDestYaw(float yaw, float smoothTime);
    /// Lowers the pitch by no more than a step at a time while the lower pose would run into terrain.
    void SetDestPitch(float pitch, float smoothTime);
    void SetDestDistance(float distance, float smoothTime);
    /// At least 0.6; the camera keeps half of it, at most 0.5, between itself and terrain that it runs into.
    void SetTargetOffsetY(float offsetY, float smoothTime);
    /// The distance that the orbit actually moves toward, at most the maximum.
    void SetRealOrbitDistance(float distance, float smoothTime);
    /// The pitch is eased from its minimum at `min` up to the one asked for at `mid`.
    void SetOrbitDistanceParams(float min, float mid, float max);
    /// Straight: the orbit takes the current pitch instead of easing it by the distance.
    void SetCameraOrbitType(bool isStraight);
    /// A 3D camera checks terrain and orbits straight.
    void Set3DCamera(bool is3DCamera);
    /// Isometric: a fixed distance, and the angles jump to those asked for.
    void SetISOMode(bool enable, float distance);

    void SetMinBound(Vector3 min) { m_minBound = min; }
    void SetMaxBound(Vector3 max) { m_maxBound = max; }
    /// `pos` with x and z held inside the bound box, when both bounds are set and lie more than a unit apart.
    Vector3 RestrictPosition(Vector3 pos) const;

    /// Jumps to the angles and distance asked for.
    void ResetCamera();
    /// Jumps to the target and to the angles asked for.
    void AlignToTargetImmediately();
    /// One step; from now on the controller moves only when this is called.
    void ManualUpdate(float dt);

    /// A free local offset node, lent to `owner`; null when both are lent.
    Ref<Transform> AllocCameraOffsetNode(Ref<Object> owner);
    /// Takes back the node lent to `owner` and clears its pose. Clears `owner`, and `node` when it is that node.
    bool FreeAllocCameraOffsetNode(Ref<Object>& owner, Ref<Transform>& node);
    void SyncDistance() {}

    /// The engine's smoothed frame time, at least 0.0001 s.
    static float GetDeltaFrameTime();
    /// From `v1` at 0 to `v2` at 1, easing in and out.
    static float EasyInOut(float r, float v1, float v2);

    // What the controller moves toward, and where it is.
    float yaw() const { return m_yaw; }
    float pitch() const { return m_pitch; }
    float orbitDistance() const { return m_orbitDistance; }
    float realOrbitDistance() const { return m_realOrbitDistance; }
    float minOrbitDistance() const { return m_minOrbitDistance; }
    float maxOrbitDistance() const { return m_maxOrbitDistance; }
    float minPitch() const { return m_minPitch; }
    float maxPitch() const { return m_maxPitch; }
    float targetOffsetY() const { return m_targetOffsetY; }
    float raycastHitDistanceError() const { return m_raycastHitDistanceError; }
    float curYaw() const { return m_curYaw; }
    float curPitch() const { return m_curPitch; }
    float curOrbitDistance() const { return m_curOrbitDistance; }
    float curSmoothMoveTime() const { return m_curSmoothMoveTime; }
    float curSmoothRotateYawTime() const { return m_curSmoothRotateYawTime; }
    float curSmoothRotatePitchTime() const { return m_curSmoothRotatePitchTime; }
    Ref<Transform> offsetNode() const { return m_offset; }
    Ref<Transform> cameraNode() const { return m_cameraNode; }
    const std::vector<CameraOffsetNode>& cameraOffsetNodes() const { return m_cameraOffsetNodes; }

    // Set by whoever places the controller.
    Ref<Transform> m_target;
    bool m_manualUpdate = false;
    bool m_enableDamp = true;
    /// Without damping, follow the target itself rather than its parent.
    bool m_enableTargetFix = true;
    /// In units a second.
    float m_maxFollowVel = 20;

protected:
    void OnCreate() override;
    void OnLateFrame() override;

private:
    void BuildHierarchy();
    void _ManualUpdate(float dt);
    float TickAverageDt(float dt);
    void TickDampOffset(float dt);
    float GetCameraOrbitValue(float r) const;
    /// The distance's share of the way from the minimum to the middle, squared and at most 1.
    float OrbitRatio(float distance) const;
    void SetOrbitParams(float yaw, float pitch);
    void OutputToCamera(Ref<Transform> from, float dt, bool withModifier);
    void UpdateBoundary(Vector3 from);
    void CameraCollisionCheck();
    /// The terrain's hit point, or the zero vector for none.
    Vector3 CameraRaycast(Vector3 startPos, Vector3 endPos, Vector3 direction, float distance) const;
    bool PredictionCollision(float yaw, float pitch, float orbitDistance);
    /// The shortened distance for a terrain hit.
    float DistanceBefore(Vector3 hit, Vector3 start) const;
    void TakeFirstCamera();

    float m_realOrbitDistance = 10;
    bool m_isOrbitStraight = false;
    bool m_is3DCamera = false;
    bool m_iso2dMode = false;
    bool m_autoUpdateOutputModifier = false;
    bool m_enableBoundary = false;
    bool m_isBoundaryPaused = false;
    std::unique_ptr<BoundaryLogic> m_boundData;
    Ref<Transform> m_boundOffset;
    std::array<float, 8> m_dtBuf{};
    int32_t m_dtBufIdx = 0;
    int64_t m_frameCount = 0;
    Vector3 m_localOffsetPos;
    Vector3 m_dampVec;
    std::optional<std::vector<Ref<TransformModifierBase>>> m_outputModifiers;
    float m_orbitDistance = 10;
    float m_minOrbitDistance = 4;
    float m_midOrbitDistance = 8;
    float m_maxOrbitDistance = 100;
    float m_yaw = 0;
    float m_pitch = 45;
    float m_minPitch = 16;
    float m_maxPitch = 70;
    float m_pitchOffset = 0;
    float m_targetOffsetY = KDefaultTargetOffsetY();
    float m_smoothMoveTime = KDefaultSmoothMoveTime;
    float m_smoothRotateYawTime = KDefaultSmoothRotateTime;
    float m_smoothRotatePitchTime = KDefaultSmoothRotateTime;
    float m_smoothTargetYTime = KDefaultSmoothTargetYTime;
    Vector3 m_minBound;
    Vector3 m_maxBound;
    float m_curYaw = 0;
    float m_curPitch = 0;
    float m_curPitchOffset = 0;
    float m_curOrbitDistance = 0;
    float m_curTargetY = 0;
    float m_curSmoothMoveTime = KDefaultSmoothMoveTime;
    float m_curSmoothRotateYawTime = KDefaultSmoothRotateTime;
    float m_curSmoothRotatePitchTime = KDefaultSmoothRotateTime;
    float m_curSmoothTargetYTime = KDefaultSmoothTargetYTime;
    float m_raycastHitDistanceError = KRaycastHitDistanceError;
    Vector3 m_currentFollowOutputPosition;
    Quaternion m_currentFollowOutputRotation;
    Ref<Transform> m_orbiter;
    Ref<Transform> m_offset;
    Ref<Transform> m_cameraHome;
    Ref<Transform> m_cameraNode;
    Ref<Transform> m_prediction;
    std::vector<CameraOffsetNode> m_cameraOffsetNodes;
    Ref<Camera> m_camera;
};

} // namespace OrvenKit
