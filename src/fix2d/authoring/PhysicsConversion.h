#pragma once

#include "engine/entities/EntityConversion.h"
#include "fix2d/math/PhysicsMath.h"

namespace Rook::Fix2D::Authoring {

/// The library's conversion step: colliders, then bodies, then flat transforms. A bad shape is skipped with a warning.
/// Throws for a body with several shapes, and for a `PhysicsBodyAuth` below another converted object.
void ConvertPhysics(EntityConversion& conversion);

/// Gives the object's entity a `Position2D` and a `Rotation2D` from its place in the world, unless it has them, and
/// cuts it loose from its parent and its children, so that only physics moves it.
void ConvertToFixTransform(EntityConversion& conversion, const Transform& transform);

} // namespace Rook::Fix2D::Authoring
