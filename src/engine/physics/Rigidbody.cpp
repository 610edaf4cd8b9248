/*
 * Carries a body's velocities into its transform and decides when it falls asleep. Enabling enters
 * the body in the PhysicsWorld and disabling takes it out. Integrate makes the motion of one step;
 * CheckSleep, meant to follow the step's contacts, counts still steps, and WakeUp or a non-zero
 * velocity starts that count again.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/math/Scalar.h"
#include "engine/core/types/Register.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

ENGINE_REGISTER(Rigidbody)
{
    type.Field("mass", &Rigidbody::m_mass).Optional();
    type.Field("drag", &Rigidbody::m_drag).Optional();
    type.Field("angularDrag", &Rigidbody::m_angularDrag).Optional();
    type.Field("useGravity", &Rigidbody::m_useGravity).Optional();
    type.Field("isKinematic", &Rigidbody::m_isKinematic).Optional();
    type.Field("detectCollisions", &Rigidbody::m_detectCollisions).Optional();
}

void Rigidbody::SetMass(float mass)
{
    m_mass = std::max(mass, kMinMass);
}

void Rigidbody::SetVelocity(Vector3 velocity)
{
    m_velocity = velocity;
    if (velocity != Vector3()) {
        WakeUp();
    }
}

void Rigidbody::SetAngularVelocity(Vector3 velocity)
{
    m_angularVelocity = velocity;
    if (velocity != Vector3()) {
        WakeUp();
    }
}

Vector3 Rigidbody::position() const
{
    return transform()->position();
}

Quaternion Rigidbody::rotation() const
{
    return transform()->rotation();
}

void Rigidbody::Sleep()
{
    m_isSleeping = true;
    m_velocity = {};
    m_angularVelocity = {};
}

void Rigidbody::WakeUp()
{
    m_isSleeping = false;
    m_stillSteps = 0;
}

void Rigidbody::OnEnabled()
{
    PhysicsWorld::Get().Add(this);
}

void Rigidbody::OnDisabled()
{
    // Unlike Get, Find may answer null, and then there is no world to leave.
    if (PhysicsWorld* world = PhysicsWorld::Find()) {
        world->Remove(this);
    }
}

void Rigidbody::Integrate(float step, Vector3 gravity)
{
    if (m_useGravity) {
        m_velocity += gravity * step;
    }
    // A drag of 0.5 over a step of 0.02 keeps 0.99 of the velocity. The floor at zero stops a drag
    // above 1 / step from turning the motion round.
    m_velocity *= std::max(0.0F, 1 - m_drag * step);
    m_angularVelocity *= std::max(0.0F, 1 - m_angularDrag * step);

    const Ref<Transform> placed = transform();
    // Uses the velocity that gravity and drag have just changed, not the one from before the step.
    placed->SetPosition(placed->position() + m_velocity * step);
    const float speed = Length(m_angularVelocity);
    if (speed > 0) {
        // The vector's length is the rate and its direction the axis, so zero must be kept out of
        // the division. Multiplying from the left turns about the world's axes, and normalizing
        // keeps rounding errors from building up.
        const float degrees = speed * step * Math::kRadToDeg;
        placed->SetRotation(Normalized(Quaternion::AngleAxis(degrees, m_angularVelocity / speed) * placed->rotation()));
    }
}

void Rigidbody::CheckSleep()
{
    const float energy = (LengthSquared(m_velocity) + LengthSquared(m_angularVelocity)) / 2;
    // The still steps must follow one another: a single step at or above the threshold sets the
    // count back to 0.
    m_stillSteps = energy < m_sleepThreshold ? m_stillSteps + 1 : 0;
    if (m_stillSteps >= kStillStepsToSleep) {
        Sleep();
    }
}

} // namespace Engine
