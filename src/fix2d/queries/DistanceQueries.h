#pragma once

#include "fix2d/queries/QueryTypes.h"
#include "fix2d/queries/Simplex.h"

namespace Rook::Fix2D::DistanceQueries {

/// The closest points of any two convex shapes, in B's space. Shapes that overlap are at distance 0 and share a point.
DistanceHit ColliderDistance(const PhysicsTransform& transformA, const DistanceProxy& a, const DistanceProxy& b);

/// What the closed forms below give, in A's space.
struct Result {
    Vector2 PositionOnAinA;

    /// From B towards A.
    Vector2 NormalInA;

    /// Negative when the shapes overlap.
    float Distance = 0;

    Vector2 PositionOnBinA() const { return PositionOnAinA - NormalInA * Distance; }
};

/// Of two rounded points. The normal is (0, 1) when they coincide.
inline Result PointPoint(Vector2 pointA, Vector2 pointB, float radiusA, float sumRadii)
{
    const Vector2 offset = pointA - pointB;
    const float distanceSquared = LengthSquared(offset);
    if (distanceSquared == 0) {
        return {pointB + Vector2::Up() * -radiusA, Vector2::Up(), -sumRadii};
    }
    // The distance is the square over the root, which may differ from the root in the last bit.
    const float root = std::sqrt(distanceSquared);
    const float distance = distanceSquared / root;
    const Vector2 normal = offset / root;
    return {pointB + normal * (distance - radiusA), normal, distance - sumRadii};
}

inline Result SphereSphere(const Collider& a, const Collider& b, const PhysicsTransform& aFromB)
{
    return PointPoint(a.Center(), aFromB * b.Center(), a.Radius(), a.Radius() + b.Radius());
}

Result BoxSphere(const Collider& box, const Collider& circle, const PhysicsTransform& aFromB);
Result PolygonSphere(const Collider& polygon, const Collider& circle, const PhysicsTransform& aFromB);
Result CapsuleSphere(const Collider& capsule, const Collider& circle, const PhysicsTransform& aFromB);
Result CapsuleCapsule(const Collider& a, const Collider& b, const PhysicsTransform& aFromB);

} // namespace Rook::Fix2D::DistanceQueries
