#pragma once

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

/// What steers a platform mover: once per fixed step it is given the body's pose and answers where the body goes.
class IPlatformController {
public:
    virtual void UpdateMovement(Vector3& goalPosition, Quaternion& goalRotation, float deltaTime) = 0;

protected:
    ~IPlatformController() = default;
};

/// Moves a kinematic platform that characters stand on. Once per fixed step, while enabled, it asks its controller for
/// the step's goal pose and takes the body there; placing it by hand moves the body at once. The body is the object's
/// own world pose.
class PlatformMover final : public Behaviour {
    ENGINE_TYPE(PlatformMover, Behaviour);

public:
    /// A component of any object that implements IPlatformController, or null.
    Ref<Component> controller() const { return m_controller; }
    /// Throws ValueError for a component that is not a controller.
    void SetController(Ref<Component> controller);

    Vector3 position() const;
    Quaternion rotation() const;
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    /// How far the last step moved the body, per second.
    Vector3 velocity() const { return m_velocity; }

protected:
    void OnDisabled() override { m_velocity = {}; }
    void OnFixedStep() override;

private:
    Ref<Component> m_controller;
    Vector3 m_velocity;
};

} // namespace Engine
