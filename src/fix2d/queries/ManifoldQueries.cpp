#include "fix2d/queries/ManifoldQueries.h"

#include <algorithm>
#include <optional>

namespace Rook::Fix2D::ManifoldQueries {
namespace {

using Segment = std::array<Vector2, 2>;

/// A's face is the reference unless B's is better by this much, so that the choice does not flicker.
constexpr float kFacePreference = 0.0005f;

/// Above this cosine, the direction between two closest points is a face's normal.
constexpr float kFacingCosine = 0.99999f;

struct Face {
    int32_t index = 0;
    float separation = -kMaxFloat;
};

Manifold Flipped(Manifold manifold)
{
    manifold.Flip();
    return manifold;
}

/// The face of `hull` that `other` lies farthest in front of.
Face FindMaxSeparation(const ConvexHull& hull, const ConvexHull& other, const PhysicsTransform& otherFromHull)
{
    Face best;
    for (int32_t i = 0; i < hull.Length(); ++i) {
        const Vector2 normal = otherFromHull.Rotation * hull.Normals()[i];
        const Vector2 onFace = otherFromHull * hull.Vertices()[i];
        float separation = kMaxFloat;
        for (const Vector2 vertex : other.Vertices()) {
            separation = std::min(separation, Dot(normal, vertex - onFace));
        }
        if (separation > best.separation) {
            best = {i, separation};
        }
    }
    return best;
}

Segment EdgeOf(const ConvexHull& hull, int32_t index, const PhysicsTransform& placement)
{
    return {placement * hull.Vertices()[index], placement * hull.Vertices()[hull.Next(index)]};
}

/// The edge of a placed hull that faces most directly against `normal`.
Segment FindIncidentEdge(const ConvexHull& hull, const PhysicsTransform& placement, Vector2 normal)
{
    const Vector2 local = placement.Rotation.Transposed() * normal;
    const auto facing = std::ranges::min_element(hull.Normals(), {}, [&](Vector2 own) { return Dot(own, local); });
    return EdgeOf(hull, static_cast<int32_t>(facing - hull.Normals().begin()), placement);
}

/// The part of the segment behind a line.
std::optional<Segment> ClipSegmentToLine(const Segment& segment, Vector2 normal, float offset)
{
    const float d0 = Dot(normal, segment[0]) - offset;
    const float d1 = Dot(normal, segment[1]) - offset;
    if (d0 <= 0 && d1 <= 0) {
        return segment;
    }
    if (d0 * d1 < 0) {
        return Segment{segment[d0 < 0 ? 0 : 1], LerpUnclamped(segment[0], segment[1], d0 / (d0 - d1))};
    }
    return std::nullopt;
}

/// The part of an incident edge that lies over a face, which is lengthened by `overhang` at both ends. The points are
/// on the incident edge, with their distances from the face; the normal is the face's.
Manifold ClipAgainstFace(const Segment& incident, const Segment& face, Vector2 normal, float overhang,
                         float maxDistance)
{
    const Vector2 tangent = Perpendicular(normal);
    const auto [low, high] = std::minmax({Dot(tangent, face[0]), Dot(tangent, face[1])});
    std::optional<Segment> clipped = ClipSegmentToLine(incident, -tangent, overhang - low);
    if (clipped) {
        clipped = ClipSegmentToLine(*clipped, tangent, high + overhang);
    }
    if (!clipped) {
        return {};
    }

    Manifold manifold{.Normal = normal};
    for (const Vector2 point : *clipped) {
        const float distance = Dot(normal, point - face[0]);
        if (distance <= maxDistance) {
            manifold.Points[manifold.NumContacts++] = {point, distance};
        }
    }
    return manifold;
}

/// Clips the edge of `incident` that faces most against a face of `reference`, which makes `reference` body B. Each
/// contact lies half way between an incident point and the face's line.
Manifold ClipHulls(const ConvexHull& reference, const PhysicsTransform& worldFromReference, int32_t face,
                   const ConvexHull& incident, const PhysicsTransform& worldFromIncident, float totalRadius,
                   float maxDistance)
{
    const Vector2 facing =
        worldFromIncident.Rotation.Inverse() * (worldFromReference.Rotation * reference.Normals()[face]);
    int32_t incidentIndex = 0;
    float least = kMaxFloat;
    for (int32_t i = 0; i < incident.Length(); ++i) {
        if (const float along = Dot(incident.Normals()[i], facing); along < least) {
            least = along;
            incidentIndex = i;
        }
    }
    const Segment incidentEdge = EdgeOf(incident, incidentIndex, worldFromIncident);

    const Vector2 start = reference.Vertices()[face];
    const Vector2 end = reference.Vertices()[reference.Next(face)];
    const Vector2 tangent = worldFromReference.Rotation * PhysicsMath::NormalizeOrZero(end - start);
    const Vector2 normal(tangent.y, -tangent.x);
    const Vector2 middle = worldFromReference * ((start + end) / 2);
    const Vector2 worldStart = worldFromReference * start;
    const Vector2 worldEnd = worldFromReference * end;
    const float frontOffset = Dot(normal, worldStart);

    std::optional<Segment> clipped = ClipSegmentToLine(incidentEdge, -tangent, -Dot(tangent, worldStart) + totalRadius);
    if (clipped) {
        clipped = ClipSegmentToLine(*clipped, tangent, Dot(tangent, worldEnd) + totalRadius);
    }
    if (!clipped) {
        return {};
    }
    Manifold manifold{.Normal = normal};
    for (const Vector2 point : *clipped) {
        if (!(Dot(normal, point) - frontOffset <= totalRadius + maxDistance)) {
            continue;
        }
        const Vector2 onFace = point - normal * Dot(normal, point - middle);
        manifold.Points[manifold.NumContacts++] = {(point + onFace) / 2, Dot(normal, point - onFace)};
    }
    return manifold;
}

Manifold HullHull(const ConvexHull& a, const ConvexHull& b, const PhysicsTransform& worldFromA,
                  const PhysicsTransform& aFromB, float maxDistance)
{
    const float totalRadius = a.ConvexRadius() + b.ConvexRadius();
    const Face faceA = FindMaxSeparation(a, b, PhysicsMath::inverse(aFromB));
    if (faceA.separation > totalRadius + maxDistance) {
        return {};
    }
    const Face faceB = FindMaxSeparation(b, a, aFromB);
    if (faceB.separation > totalRadius + maxDistance) {
        return {};
    }
    const PhysicsTransform worldFromB = worldFromA * aFromB;
    if (faceB.separation > faceA.separation + kFacePreference) {
        return ClipHulls(b, worldFromB, faceB.index, a, worldFromA, totalRadius, maxDistance);
    }
    return Flipped(ClipHulls(a, worldFromA, faceA.index, b, worldFromB, totalRadius, maxDistance));
}

/// The contacts of a hull, as body A, with a capsule's axis, along a face of the one or of the other.
Manifold ClipHullAndAxis(const ConvexHull& hull, const Face& hullFace, const ConvexHull& capsule, const Face& side,
                         const PhysicsTransform& aFromB, float maxDistance)
{
    const Segment axis = EdgeOf(capsule, 0, aFromB);
    const bool alongSide = side.separation > hullFace.separation + kFacePreference;
    const Vector2 normal = alongSide ? aFromB.Rotation * capsule.Normals()[side.index] : hull.Normals()[hullFace.index];
    if (alongSide) {
        Manifold manifold = ClipAgainstFace(FindIncidentEdge(hull, {}, normal), axis, normal, 0, maxDistance);
        for (ContactPoint& point : manifold.Points) {
            point.Position -= normal * point.Distance;
        }
        return manifold;
    }
    Manifold manifold = ClipAgainstFace(axis, EdgeOf(hull, hullFace.index, {}), normal, 0, maxDistance);
    manifold.Normal = -normal;
    return manifold;
}

/// Works on the capsule's axis, and adds its radius at the end. Clipping gives the two contacts that let a capsule lie
/// flat; where an end meets a corner, the closest points give the only one.
Manifold HullCapsule(const ConvexHull& hull, const ConvexHull& capsule, const PhysicsTransform& worldFromA,
                     const PhysicsTransform& aFromB, float maxDistance)
{
    const float radius = capsule.ConvexRadius();
    const Face hullFace = FindMaxSeparation(hull, capsule, PhysicsMath::inverse(aFromB));
    const Face side = FindMaxSeparation(capsule, hull, aFromB);
    const float separation = std::max(hullFace.separation, side.separation);
    if (separation > radius + maxDistance) {
        return {};
    }

    Manifold manifold = ClipHullAndAxis(hull, hullFace, capsule, side, aFromB, radius + maxDistance);
    if (separation > kFacePreference) {
        const DistanceHit closest =
            DistanceQueries::ColliderDistance(aFromB, {capsule.Vertices(), 0}, {hull.Vertices(), 0});
        const Vector2 normal = PhysicsMath::NormalizeOrZero(closest.PointB - closest.PointA);
        if (manifold.NumContacts == 0 || Dot(normal, manifold.Normal) < kFacingCosine) {
            const bool inReach = closest.Distance() < radius + maxDistance;
            manifold = {inReach ? 1 : 0, normal, {ContactPoint{closest.PointA, closest.Distance()}}};
        }
    } else if (manifold.NumContacts == 0) {
        // The axis is inside the hull but over no face: push its deepest end out through the nearest one.
        const Vector2 normal = -hull.Normals()[hullFace.index];
        const int32_t deepest = DistanceProxy(capsule).GetSupport(aFromB.Rotation.Transposed() * normal);
        manifold = {1, normal, {ContactPoint{aFromB * capsule.Vertices()[deepest], hullFace.separation}}};
    }

    for (ContactPoint& point : manifold.Points) {
        point = {worldFromA * (point.Position + manifold.Normal * radius), point.Distance - radius};
    }
    manifold.Normal = worldFromA.Rotation * manifold.Normal;
    return manifold;
}

/// Hulls come before capsules, and capsules before circles.
int32_t Roundness(const Collider& collider)
{
    return -std::min(collider.VertexCount(), 3);
}

/// With A no rounder than B.
Manifold OrderedPair(const Collider& a, const Collider& b, const PhysicsTransform& worldFromA,
                     const PhysicsTransform& aFromB, float maxDistance)
{
    if (!b.IsRound()) {
        return HullHull(a.Hull(), b.Hull(), worldFromA, aFromB, maxDistance);
    }
    if (b.ColliderType() == ColliderType::Capsule) {
        return a.IsRound() ? SingleContact(DistanceQueries::CapsuleCapsule(a, b, aFromB), worldFromA, maxDistance)
                           : HullCapsule(a.Hull(), b.Hull(), worldFromA, aFromB, maxDistance);
    }
    switch (a.ColliderType()) {
    case ColliderType::Box:
        return SingleContact(DistanceQueries::BoxSphere(a, b, aFromB), worldFromA, maxDistance);
    case ColliderType::Polygon:
        return SingleContact(DistanceQueries::PolygonSphere(a, b, aFromB), worldFromA, maxDistance);
    case ColliderType::Capsule:
        return SingleContact(DistanceQueries::CapsuleSphere(a, b, aFromB), worldFromA, maxDistance);
    default:
        return SingleContact(DistanceQueries::SphereSphere(a, b, aFromB), worldFromA, maxDistance);
    }
}

} // namespace

Manifold ConvexConvex(const Collider& a, const Collider& b, const PhysicsTransform& worldFromA,
                      const PhysicsTransform& worldFromB, float maxDistance)
{
    const PhysicsTransform aFromB = PhysicsMath::inverse(worldFromA) * worldFromB;
    if (Roundness(a) > Roundness(b)) {
        return Flipped(OrderedPair(b, a, worldFromB, PhysicsMath::inverse(aFromB), maxDistance));
    }
    return OrderedPair(a, b, worldFromA, aFromB, maxDistance);
}

} // namespace Rook::Fix2D::ManifoldQueries
