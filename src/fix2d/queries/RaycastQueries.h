#pragma once

#include "fix2d/queries/QueryTypes.h"

#include <optional>

namespace Rook::Fix2D {

/// Where a ray enters a shape, and the outward normal there.
struct RayCrossing {
    float fraction;
    Vector2 normal;
};

/// Rays against shapes, in the shape's space. A crossing at `maxFraction` counts; a ray that starts inside has none.
namespace RaycastQueries {

std::optional<RayCrossing> RayCollider(const Ray& ray, const Collider& collider, float maxFraction);
std::optional<RayCrossing> RayCircle(const Ray& ray, Vector2 center, float radius, float maxFraction);
std::optional<RayCrossing> RayConvex(const Ray& ray, const ConvexHull& hull, float maxFraction);
std::optional<RayCrossing> RayCapsule(const Ray& ray, Vector2 vertex0, Vector2 vertex1, float radius,
                                      float maxFraction);

/// Crosses only from the front, which is on the right of the way from `vertex0` to `vertex1`.
std::optional<RayCrossing> RaycastSegment(const Ray& ray, Vector2 vertex0, Vector2 vertex1, float maxFraction);

} // namespace RaycastQueries
} // namespace Rook::Fix2D
