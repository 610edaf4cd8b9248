#pragma once

#include "fix2d/queries/Simplex.h"
#include "fix2d/shapes/Collider.h"

/// In the space of the shape that is tested. The boundary counts as inside.
namespace Rook::Fix2D::OverlapQueries {

bool PointCollider(Vector2 point, const Collider& collider);
bool PointCapsule(Vector2 point, Vector2 vertex0, Vector2 vertex1, float radius);
bool PointConvex(Vector2 point, const ConvexHull& hull);

/// Whether `source`, placed by the transform, touches `target`.
bool OverlapConvexConvex(const PhysicsTransform& transform, const DistanceProxy& source, const DistanceProxy& target);

} // namespace Rook::Fix2D::OverlapQueries
