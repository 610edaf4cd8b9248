/*
 * Finds the fraction of a ray's displacement at which it enters a shape. Circles and segments are
 * solved directly, hulls by narrowing an interval of fractions, and capsules by trying the side
 * that faces the origin and then both end circles.
 */
#include "fix2d/queries/RaycastQueries.h"

#include "fix2d/queries/OverlapQueries.h"

namespace Rook::Fix2D::RaycastQueries {

std::optional<RayCrossing> RayCollider(const Ray& ray, const Collider& collider, float maxFraction)
{
    switch (collider.ColliderType()) {
    case ColliderType::Circle:
        return RayCircle(ray, collider.Center(), collider.Radius(), maxFraction);
    case ColliderType::Capsule:
        return RayCapsule(ray, collider.Vertex0(), collider.Vertex1(), collider.Radius(), maxFraction);
    default:
        return RayConvex(ray, collider.Hull(), maxFraction);
    }
}

std::optional<RayCrossing> RayCircle(const Ray& ray, Vector2 center, float radius, float maxFraction)
{
    const Vector2 offset = ray.Origin - center;
    const float lengthSquared = LengthSquared(ray.Displacement);
    const float along = Dot(offset, ray.Displacement);
    // The linear term is halved, so the usual factor 4 drops out. From (-3, 0) by (4, 0) to a unit
    // circle at (0, 0): 144 - 16 * 8 = 16, entry 8, fraction 0.5.
    const float discriminant = along * along - lengthSquared * (LengthSquared(offset) - radius * radius);
    if (lengthSquared < kTinyFloat || discriminant < 0) {
        return std::nullopt;
    }
    const float entry = -(along + std::sqrt(discriminant));
    // Still scaled by lengthSquared. An origin inside the circle makes entry negative, so it gives
    // no crossing.
    if (!(entry >= 0 && entry <= lengthSquared * maxFraction)) {
        return std::nullopt;
    }
    const float fraction = entry / lengthSquared;
    return RayCrossing{fraction, PhysicsMath::NormalizeOrZero(offset + ray.Displacement * fraction)};
}

std::optional<RayCrossing> RayConvex(const Ray& ray, const ConvexHull& hull, float maxFraction)
{
    float lower = 0;
    float upper = maxFraction;
    std::optional<RayCrossing> entry;
    for (int32_t i = 0; i < hull.Length(); ++i) {
        const Vector2 normal = hull.Normals()[i];
        // Negative when the origin is in front of the face. Faces the ray runs against raise
        // `lower`, those it leaves through cut `upper`: for a left side at x = -1, from (-3, 0) by
        // (4, 0), -2 / -4 gives 0.5.
        const float depth = Dot(normal, hull.Vertices()[i] - ray.Origin);
        const float outwards = Dot(normal, ray.Displacement);
        if (std::abs(outwards) < kTinyFloat) {
            if (depth < 0) {
                return std::nullopt;
            }
        } else if (outwards < 0 && depth < lower * outwards) {
            lower = depth / outwards;
            entry = {lower, normal};
        } else if (outwards > 0 && depth < upper * outwards) {
            upper = depth / outwards;
        }
        if (upper < lower) {
            return std::nullopt;
        }
    }
    // Empty when no face raised `lower` above 0, as for an origin inside.
    return entry;
}

std::optional<RayCrossing> RayCapsule(const Ray& ray, Vector2 vertex0, Vector2 vertex1, float radius, float maxFraction)
{
    // Without this, a ray starting between the ends could enter an end circle from within the
    // capsule.
    if (OverlapQueries::PointCapsule(ray.Origin, vertex0, vertex1, radius)) {
        return std::nullopt;
    }

    const Vector2 axis = vertex1 - vertex0;
    const float toTheRight = Cross(axis, vertex0 - ray.Origin);
    // An origin no farther than the radius from the axis line cannot meet a side from the front.
    // Coinciding ends fail this too, which avoids dividing by a zero length below.
    if (toTheRight * toTheRight > radius * radius * LengthSquared(axis)) {
        const Vector2 right = PhysicsMath::cross(axis, radius / Length(axis));
        // The left side runs backwards so that its front faces outwards too.
        const auto side = toTheRight >= 0 ? RaycastSegment(ray, vertex0 + right, vertex1 + right, maxFraction)
                                          : RaycastSegment(ray, vertex1 - right, vertex0 - right, maxFraction);
        if (side) {
            return side;
        }
    }

    // The ends of a short capsule overlap, so the one nearer to the origin is not always the one that is met first.
    const auto first = RayCircle(ray, vertex0, radius, maxFraction);
    const auto second = RayCircle(ray, vertex1, radius, first ? first->fraction : maxFraction);
    return second ? second : first;
}

std::optional<RayCrossing> RaycastSegment(const Ray& ray, Vector2 vertex0, Vector2 vertex1, float maxFraction)
{
    constexpr float kSlop = 100 * kTinyFloat;
    const Vector2 edge = vertex1 - vertex0;
    const Vector2 offset = ray.Origin - vertex0;

    // The other two are fractions of this.
    const float approach = Cross(edge, ray.Displacement);
    const float alongRay = Cross(offset, edge);
    const float alongEdge = Cross(offset, ray.Displacement);
    // From (2, 1) by (-4, 0) against (0, 0) to (0, 2): approach 8, alongRay 4 and alongEdge 4, so
    // half way along both. From behind, approach is negative.
    const bool crosses = approach > kSlop && alongRay >= 0 && alongRay <= maxFraction * approach &&
                         alongEdge >= -approach * kSlop && alongEdge <= approach;
    if (!crosses) {
        return std::nullopt;
    }
    return RayCrossing{alongRay / approach, PhysicsMath::cross(edge, 1) / Length(edge)};
}

} // namespace Rook::Fix2D::RaycastQueries
