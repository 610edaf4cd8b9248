#pragma once

#include "fix2d/simulation/StepContext.h"

namespace Rook::Fix2D {

/// The speed at which A leaves B along `direction`, at the row's point.
inline float GetJacVelocity(Vector2 direction, const ContactJacobianAngular& row, const PhysicsVelocity& a,
                            const PhysicsVelocity& b)
{
    return Dot(direction, a.Linear - b.Linear) + row.AngularA * a.Angular + row.AngularB * b.Angular;
}

/// Turns each contact of the work item into a Jacobian. Gravity must have been applied.
void BuildJacobians(const PhysicsWorld& world, WorkItem& item);

} // namespace Rook::Fix2D
