/*
 * Measures how far apart two shapes are and where they come closest. `ColliderDistance` searches
 * two convex outlines step by step, in the second one's space, and gives no depth for an overlap.
 * The other public functions each solve one pair of shapes directly, in the first one's space.
 * Rounded shapes are measured between their cores, and the radii are accounted for at the end.
 */
#include "fix2d/queries/DistanceQueries.h"

#include "fix2d/queries/QueryUtility.h"

namespace Rook::Fix2D::DistanceQueries {
namespace {

using PhysicsMath::clamp;

/// A centre closer than the root of this to a shape's core has no reliable direction from it, and counts as inside.
constexpr float kInsideDistanceSquared = 1e-6f;

/// The closest points of two segments, each given as a start and an edge.
std::pair<Vector2, Vector2> SegmentSegment(Vector2 pointA, Vector2 edgeA, Vector2 pointB, Vector2 edgeB)
{
    const float alongA = Dot(pointB - pointA, edgeA);
    const float alongB = Dot(pointB - pointA, edgeB);
    const float aa = Dot(edgeA, edgeA);
    const float ab = Dot(edgeA, edgeB);
    const float bb = Dot(edgeB, edgeB);

    // Parallel or empty segments divide by zero here; the clamp makes an end point of that.
    const float lineA = clamp((alongA * bb - alongB * ab) / (aa * bb - ab * ab), 0, 1);
    const float fractionB = clamp((lineA * ab - alongB) / bb, 0, 1);
    // B's point may have been held at an end, so A is solved again for it. With A from (0, 0) to
    // (4, 0) and B from (3, 1) to (4, 2), `lineA` is 0.5, B is held at 0, and A moves to 0.75, the
    // point (3, 0).
    const float fractionA = clamp((alongA + fractionB * ab) / aa, 0, 1);
    return {pointA + edgeA * fractionA, pointB + edgeB * fractionB};
}

} // namespace

DistanceHit ColliderDistance(const PhysicsTransform& transformA, const DistanceProxy& a, const DistanceProxy& b)
{
    const auto vertexOf = [&](int32_t indexA, int32_t indexB) {
        return Simplex::Vertex{transformA * a.Vertices[indexA], b.Vertices[indexB], indexA, indexB};
    };
    // For a pure rotation the transpose is the inverse.
    const Matrix2x2 intoA = transformA.Rotation.Transposed();

    Simplex simplex;
    Simplex::Vertex next = vertexOf(0, 0);
    for (int32_t iteration = 0; iteration < Simplex::kMaxIterations; ++iteration) {
        const Simplex before = simplex;
        simplex.AddAndSolve(next);
        if (simplex.EnclosesOrigin()) {
            break;
        }
        const Vector2 direction = simplex.GetSearchDirection();
        next = vertexOf(a.GetSupport(intoA * -direction), b.GetSupport(direction));
        // A repeated pair of vertices brings no progress. The simplex from before the step is
        // checked as well, since solving may have dropped the pair and the search could go back
        // and forth.
        if (before.Contains(next) || simplex.Contains(next)) {
            break;
        }
    }

    const auto [onA, onB] = simplex.GetWitnessPoints();
    const float distance = Distance(onA, onB);
    const float radii = a.ConvexRadius + b.ConvexRadius;
    // Touching or overlapping shapes share one point, and a zero distance leaves before the
    // division below.
    if (distance <= kTinyFloat || distance <= radii) {
        const Vector2 middle = (onA + onB) / 2;
        return {{}, middle, middle};
    }
    const Vector2 normal = (onB - onA) / distance;
    // With cores 5 apart and radii 1 and 2, the distance is 2, and each point moves from its core
    // to its surface.
    return {{.Fraction = distance - radii}, onA + normal * a.ConvexRadius, onB - normal * b.ConvexRadius};
}

Result BoxSphere(const Collider& box, const Collider& circle, const PhysicsTransform& aFromB)
{
    // These two normals serve as the box's x and y axes, so this depends on the order of the
    // hull's normals.
    const Matrix2x2 rotation{box.Hull().Normals()[1], box.Hull().Normals()[2]};
    const Vector2 center = aFromB * circle.Center();
    const Vector2 local = rotation.Transposed() * (center - box.Center());

    // The core is the outline shrunk by the bevel, so that the bevel rounds the corners off. A bevel wider than half
    // the box would turn the core inside out, so it is held to that.
    const float bevel = std::min({box.BevelRadius(), box.Size().x / 2, box.Size().y / 2});
    const Vector2 half = box.Size() * 0.5f - Vector2(bevel, bevel);
    const Vector2 nearest(clamp(local.x, -half.x, half.x), clamp(local.y, -half.y, half.y));

    Vector2 normal = nearest - local;
    float distance = 0;
    if (LengthSquared(normal) >= kInsideDistanceSquared) {
        distance = Length(normal);
        normal /= distance;
    } else {
        // Inside the core, the way out is through the nearest side. With `half` (2, 1) and the
        // center at (1.5, 0) the excess is (-0.5, -1), so x wins and the distance is -0.5.
        const Vector2 excess(std::abs(nearest.x) - half.x, std::abs(nearest.y) - half.y);
        normal = excess.x > excess.y ? Vector2(-Math::Sign(nearest.x), 0) : Vector2(0, -Math::Sign(nearest.y));
        distance = PhysicsMath::max(excess.x, excess.y);
    }
    normal = rotation * normal;
    return {center + normal * (distance - bevel), normal, distance - (bevel + circle.Radius())};
}

Result PolygonSphere(const Collider& polygon, const Collider& circle, const PhysicsTransform& aFromB)
{
    const ConvexHull& hull = polygon.Hull();
    const Vector2 center = aFromB * circle.Center();

    float separation = -kMaxFloat;
    Vector2 faceNormal;
    Vector2 nearest = hull.Vertices()[0];
    for (int32_t i = 0; i < hull.Length(); ++i) {
        const Vector2 vertex = hull.Vertices()[i];
        if (const float inFront = Dot(hull.Normals()[i], center - vertex); inFront > separation) {
            separation = inFront;
            faceNormal = hull.Normals()[i];
        }
        const Vector2 onEdge = QueryUtility::NearestPointOnLineSegment(center, vertex, hull.Vertices()[hull.Next(i)]);
        if (LengthSquared(onEdge - center) < LengthSquared(nearest - center)) {
            nearest = onEdge;
        }
    }

    // Outside, face distances fall short near a corner: from a square's corner at (1, 1) to a
    // center at (4, 5) they are 3 and 4, but the corner is 5 away.
    if (separation > 0 && LengthSquared(nearest - center) >= kInsideDistanceSquared) {
        return PointPoint(nearest, center, 0, circle.Radius());
    }
    // Inside, or too near the outline to have a direction, the face with the largest separation
    // decides. At -0.2 with radius 0.5 the distance is -0.7.
    return {center - faceNormal * separation, -faceNormal, separation - circle.Radius()};
}

Result CapsuleSphere(const Collider& capsule, const Collider& circle, const PhysicsTransform& aFromB)
{
    const Vector2 center = aFromB * circle.Center();
    const Vector2 onAxis = QueryUtility::NearestPointOnLineSegment(center, capsule.Vertex0(), capsule.Vertex1());
    return PointPoint(onAxis, center, capsule.Radius(), capsule.Radius() + circle.Radius());
}

Result CapsuleCapsule(const Collider& a, const Collider& b, const PhysicsTransform& aFromB)
{
    // B's edge is a difference of points, so it is turned but not moved.
    const auto [onA, onB] = SegmentSegment(a.Vertex0(), a.Vertex1() - a.Vertex0(), aFromB * b.Vertex0(),
                                           aFromB.Rotation * (b.Vertex1() - b.Vertex0()));
    return PointPoint(onA, onB, a.Radius(), a.Radius() + b.Radius());
}

} // namespace Rook::Fix2D::DistanceQueries
