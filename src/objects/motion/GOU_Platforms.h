#pragma once

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/physics/PlatformMover.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/DesignerEvent.h"
#include "kit/core/services/TimelineWrapper.h"

#include <optional>
#include <string>

namespace GOUtility {

/// Steers a platform mover from point to point: it accelerates over the first four fifths of a move, brakes over the
/// last, and arrives exactly. Moves are started by commands, such as those of designers' events.
class GOU_SimpleMovePlatform final : public Engine::Behaviour, public Engine::IPlatformController {
    ENGINE_TYPE(GOU_SimpleMovePlatform, Engine::Behaviour);

public:
    /// Refuses a move to where the platform is, or without a speed, and then disables the mover.
    bool MoveTo(Engine::Vector3 destPosition, int32_t tag);
    bool MoveFoward() { return MoveTo(m_sidePosition, 0); }
    bool MoveBack();
    /// Starts the move whose tag name this is, in any letter case.
    void DoCommand(std::string name);
    void SaveCurrentSidePosition();
    void SaveOverridedInitPosition();
    void ClearOverridedInitPosition();
    void ResetToInitialStatus();

    Engine::Vector3 moveDirection() const { return m_moveDirection; }
    float moveDistance() const { return m_moveDistance; }
    float curMoveSpeed() const { return m_moveSpeed; }
    Engine::Vector3 destPosition() const { return m_sidePosition; }
    void SetDestPosition(Engine::Vector3 position);
    bool isMoving() const { return m_moving.value_or(false); }

    void UpdateMovement(Engine::Vector3& goalPosition, Engine::Quaternion& goalRotation, float deltaTime) override;

    Engine::Ref<Engine::PlatformMover> Mover;
    bool m_useOverridedInitPose = false;
    Engine::Vector3 m_overridedInitPosition;
    Engine::Quaternion m_overridedInitRotation;
    float m_maxSpeed = 0;
    /// At most 0: the platform runs at `m_maxSpeed` all the way.
    float m_acceleration = 0;
    std::string m_moveForwardTagName;
    std::string m_moveBackTagName;
    Engine::Vector3 m_sidePosition;

    Engine::DesignerEvent<std::string> onStart;
    Engine::DesignerEvent<std::string> onStop;
    Engine::DesignerEvent<> onDestroy;
    Engine::DesignerEvent<> onResetToInitialStatus;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTeardown() override;

private:
    void UpdateMoveDirection();
    const std::string& TagName() const { return m_tag != 0 ? m_moveBackTagName : m_moveForwardTagName; }

    Engine::Vector3 m_originalPosition;
    Engine::Quaternion m_originalRotation;
    Engine::Vector3 m_startPosition;
    Engine::Vector3 m_destPosition;
    float m_moveDistance = 0;
    float m_deceleration = 0;
    /// Unset: idle; true: moving; false: arrived, with its stop still to be told.
    std::optional<bool> m_moving;
    float m_moveSpeed = 0;
    Engine::Vector3 m_moveDirection;
    int32_t m_tag = 0;
};

/// Sways a platform for ever: a sine along one axis, a rocking about another, and a steady spin. Its pose depends only
/// on its clock's time, so the motion is the same whatever the steps.
class GOU_SimplePeriodicPlatform final : public Engine::Behaviour, public Engine::IPlatformController {
    ENGINE_TYPE(GOU_SimplePeriodicPlatform, Engine::Behaviour);

public:
    void SaveOverridedInitPosition();
    void ClearOverridedInitPosition();
    void ResetToInitialStatus();
    void UpdateMovement(Engine::Vector3& goalPosition, Engine::Quaternion& goalRotation, float deltaTime) override;

    Engine::Ref<Engine::PlatformMover> Mover;
    bool m_useOverridedInitPose = false;
    Engine::Vector3 m_overridedInitPosition;
    Engine::Quaternion m_overridedInitRotation;
    Engine::Vector3 m_translationAxis;
    /// How far it travels each way, in units.
    float m_translationPeriod = 10;
    /// Cycles per second.
    float m_translationSpeed = 1;
    /// Degrees per second for each unit of `m_rotationSpeed`.
    Engine::Vector3 m_rotationAxis;
    float m_rotationSpeed = 1;
    Engine::Vector3 m_oscillationAxis;
    /// How far it rocks each way, in degrees.
    float m_oscillationPeriod = 10;
    float m_oscillationSpeed = 1;

protected:
    void OnCreate() override;

private:
    Engine::Vector3 m_originalPosition;
    Engine::Quaternion m_originalRotation;
    OrvenKit::TimelineWrapper m_timeline;
};

/// Lets an animation move a platform: each step the animation poses the object, and the mover takes it there, so that
/// what stands on it is carried along.
class GOU_AnimationPlatform final : public Engine::Behaviour, public Engine::IPlatformController {
    ENGINE_TYPE(GOU_AnimationPlatform, Engine::Behaviour);

public:
    void SaveOverridedInitPosition();
    void ClearOverridedInitPosition();
    void ResetToInitialStatus();
    void UpdateMovement(Engine::Vector3& goalPosition, Engine::Quaternion& goalRotation, float deltaTime) override;

    Engine::Ref<Engine::PlatformMover> Mover;
    bool m_useOverridedInitPosition = false;
    Engine::Vector3 m_overridedInitPosition;
    /// Given the step's length; whatever it calls poses the object.
    Engine::DesignerEvent<float> onUpdateAnimationMovement;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    Engine::Vector3 m_initialPosition;
};

} // namespace GOUtility
