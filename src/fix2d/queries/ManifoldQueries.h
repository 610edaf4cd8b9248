#pragma once

#include "fix2d/queries/DistanceQueries.h"
#include "fix2d/queries/Manifold.h"
#include "fix2d/shapes/Collider.h"

/// The contacts of two colliders that overlap or are less than `maxDistance` apart.
namespace Rook::Fix2D::ManifoldQueries {

Manifold ConvexConvex(const Collider& a, const Collider& b, const PhysicsTransform& worldFromA,
                      const PhysicsTransform& worldFromB, float maxDistance);

/// One contact from a closed form, when it is nearer than `maxDistance`.
inline Manifold SingleContact(const DistanceQueries::Result& result, const PhysicsTransform& worldFromA,
                              float maxDistance)
{
    if (!(result.Distance < maxDistance)) {
        return {};
    }
    const ContactPoint point{worldFromA * result.PositionOnBinA(), result.Distance};
    return {1, worldFromA.Rotation * result.NormalInA, {point}};
}

/// The case that a crowd is made of, inline for the narrow phase. Worked out in A's space, as any other pair.
inline Manifold SphereSphere(const Collider& a, const Collider& b, const PhysicsTransform& worldFromA,
                             const PhysicsTransform& worldFromB, float maxDistance)
{
    const PhysicsTransform aFromB = PhysicsMath::inverse(worldFromA) * worldFromB;
    return SingleContact(DistanceQueries::SphereSphere(a, b, aFromB), worldFromA, maxDistance);
}

} // namespace Rook::Fix2D::ManifoldQueries
