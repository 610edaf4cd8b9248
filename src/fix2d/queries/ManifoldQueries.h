#pragma once

#include "fix2d/queries/DistanceQueries.h"
#include "fix2d/queries/Manifold.h"
#include "fix2d/shapes/Collider.h"

/// The contacts of two colliders that overlap or are less than `maxDistance` apart.
namespace Rook::Fix2D::ManifoldQueries {

Manifold ConvexConvex(const Collider& a, const Collider& b, const PhysicsTransform& worldFromA,
                      const PhysicsTransform& worldFromB, float maxDistance);

/// The case that a crowd is made of, inline for the narrow phase.
inline Manifold SphereSphere(const Collider& a, const Collider& b, const PhysicsTransform& worldFromA,
                             const PhysicsTransform& worldFromB, float maxDistance)
{
    const Vector2 centerB = worldFromB * b.Center();
    const auto result =
        DistanceQueries::PointPoint(worldFromA * a.Center(), centerB, a.Radius(), a.Radius() + b.Radius());
    const ContactPoint point{centerB + result.NormalInA * b.Radius(), result.Distance};
    return {result.Distance < maxDistance ? 1 : 0, result.NormalInA, {point}};
}

} // namespace Rook::Fix2D::ManifoldQueries
