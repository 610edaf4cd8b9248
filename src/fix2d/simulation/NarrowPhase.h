#pragma once

#include "fix2d/simulation/StepContext.h"

namespace Rook::Fix2D::NarrowPhase {

/// Gives the work item a contact for each of its pairs whose bodies touch, or may within the step.
void CreateContacts(const PhysicsWorld& world, WorkItem& item);

} // namespace Rook::Fix2D::NarrowPhase
