#pragma once

#include "fix2d/math/PhysicsMath.h"

namespace Rook::Fix2D::QueryUtility {

/// `p1` when the segment has no length.
inline Vector2 NearestPointOnLineSegment(Vector2 point, Vector2 p1, Vector2 p2)
{
    const Vector2 edge = p2 - p1;
    return p1 + edge * PhysicsMath::clamp(Dot(point - p1, edge) / Dot(edge, edge), 0, 1);
}

} // namespace Rook::Fix2D::QueryUtility
