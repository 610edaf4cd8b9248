#pragma once

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Moves its object, and the colliders on it and below, by its velocities at each fixed step, under gravity and drag.
/// A kinematic body is not moved by the physics: its object is placed by hand. A body that has stayed nearly still for
/// a few steps falls asleep and stops until something wakes it: a new velocity, WakeUp, or a body that runs into it.
class Rigidbody final : public Component {
    ENGINE_TYPE(Rigidbody, Component);

public:
    float mass() const { return m_mass; }
    /// At least kMinMass.
    void SetMass(float mass);
    /// The share of the velocity lost per second.
    float drag() const { return m_drag; }
    void SetDrag(float drag) { m_drag = drag; }
    float angularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag) { m_angularDrag = drag; }

    bool useGravity() const { return m_useGravity; }
    void SetUseGravity(bool use) { m_useGravity = use; }
    bool isKinematic() const { return m_isKinematic; }
    void SetKinematic(bool kinematic) { m_isKinematic = kinematic; }
    /// Off, its colliders pass through everything and raise no collisions; queries still find them.
    bool detectCollisions() const { return m_detectCollisions; }
    void SetDetectCollisions(bool detect) { m_detectCollisions = detect; }

    /// World units per second.
    Vector3 velocity() const { return m_velocity; }
    /// Wakes the body unless the velocity is zero.
    void SetVelocity(Vector3 velocity);
    /// Radians per second, about the world's axes.
    Vector3 angularVelocity() const { return m_angularVelocity; }
    void SetAngularVelocity(Vector3 velocity);

    /// The object's place in the world.
    Vector3 position() const;
    Quaternion rotation() const;

    bool IsSleeping() const { return m_isSleeping; }
    /// Stops the body until it is woken.
    void Sleep();
    void WakeUp();
    /// The kinetic energy per unit of mass below which a body counts as still.
    float sleepThreshold() const { return m_sleepThreshold; }
    void SetSleepThreshold(float threshold) { m_sleepThreshold = threshold; }

    static constexpr float kMinMass = 1e-7F;
    /// How many still steps a body takes before it falls asleep.
    static constexpr int32_t kStillStepsToSleep = 10;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsWorld;

    /// One fixed step of a body that is neither kinematic nor asleep.
    void Integrate(float step, Vector3 gravity);
    /// After the step's contacts.
    void CheckSleep();

    float m_mass = 1;
    float m_drag = 0;
    float m_angularDrag = 0.05F;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    bool m_detectCollisions = true;
    bool m_isSleeping = false;
    float m_sleepThreshold = 0.005F;
    int32_t m_stillSteps = 0;
    Vector3 m_velocity;
    Vector3 m_angularVelocity;
};

} // namespace Engine
