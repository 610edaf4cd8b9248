/*
 * Point tests measure against a segment with a radius or against the face lines of a hull; the
 * test of two shapes reduces to their closest distance.
 */
#include "fix2d/queries/OverlapQueries.h"

#include "fix2d/queries/DistanceQueries.h"
#include "fix2d/queries/QueryUtility.h"

namespace Rook::Fix2D::OverlapQueries {

bool PointCollider(Vector2 point, const Collider& collider)
{
    // A circle is a capsule whose ends coincide.
    return collider.IsRound() ? PointCapsule(point, collider.Vertex0(), collider.Vertex1(), collider.Radius())
                              : PointConvex(point, collider.Hull());
}

bool PointCapsule(Vector2 point, Vector2 vertex0, Vector2 vertex1, float radius)
{
    return LengthSquared(point - QueryUtility::NearestPointOnLineSegment(point, vertex0, vertex1)) <= radius * radius;
}

bool PointConvex(Vector2 point, const ConvexHull& hull)
{
    for (int32_t i = 0; i < hull.Length(); ++i) {
        // One face with the point in front of it is enough to rule a convex shape out.
        if (!(Dot(hull.Normals()[i], point - hull.Vertices()[i]) <= 0)) {
            return false;
        }
    }
    return true;
}

bool OverlapConvexConvex(const PhysicsTransform& transform, const DistanceProxy& source, const DistanceProxy& target)
{
    // A small tolerance, since rounding in the distance search can leave touching shapes slightly
    // apart.
    return DistanceQueries::ColliderDistance(transform, source, target).Distance() < 10 * kTinyFloat;
}

} // namespace Rook::Fix2D::OverlapQueries
