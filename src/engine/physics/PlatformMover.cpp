/*
 * Lets a controller component steer the object's transform. Each fixed step hands it the current
 * pose to overwrite, writes the answer back and derives a velocity from the distance covered;
 * placing the platform by hand leaves that velocity as it was.
 */
#include "engine/physics/PlatformMover.h"

#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/scene/Transform.h"

namespace Engine {

ENGINE_REGISTER(PlatformMover)
{
    type.Field("m_controller", &PlatformMover::m_controller);
}

namespace {

// Null for a component of another kind, so one test of the result tells whether it can steer.
IPlatformController* AsController(const Ref<Component>& component)
{
    return dynamic_cast<IPlatformController*>(component.get());
}

} // namespace

void PlatformMover::SetController(Ref<Component> controller)
{
    if (controller && !AsController(controller)) {
        throw ValueError("'" + controller->name() + "' does not steer platforms");
    }
    m_controller = controller;
}

Vector3 PlatformMover::position() const
{
    return transform()->position();
}

Quaternion PlatformMover::rotation() const
{
    return transform()->rotation();
}

void PlatformMover::SetPosition(Vector3 position)
{
    transform()->SetPosition(position);
}

void PlatformMover::SetRotation(Quaternion rotation)
{
    transform()->SetRotation(rotation);
}

void PlatformMover::OnFixedStep()
{
    IPlatformController* steering = AsController(m_controller);
    if (!steering) {
        return;
    }
    const float step = Time::fixedDelta();
    const Vector3 from = position();
    // Both goals start at the current pose, so a controller that writes only one of them leaves
    // the other unchanged.
    Vector3 goalPosition = from;
    Quaternion goalRotation = rotation();
    steering->UpdateMovement(goalPosition, goalRotation, step);
    transform()->SetPosition(goalPosition);
    transform()->SetRotation(goalRotation);
    // Moving 0.1 units in a step of 0.02 seconds gives 5 units per second. A step of zero gives no
    // velocity, where the division would give infinity or NaN.
    m_velocity = step > 0 ? (goalPosition - from) / step : Vector3();
}

} // namespace Engine
