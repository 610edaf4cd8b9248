/*
 * Makes the vertices and edge normals that stand for each shape, and measures the area they
 * enclose. The factories fill the arrays up to the hull's length and store the radius beside them
 * without moving a vertex outwards. Mass is computed later from the vertices alone, and relies on
 * their counter-clockwise order for the sign of its inertia.
 */
#include "fix2d/shapes/ConvexHull.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

namespace Rook::Fix2D {
namespace {

/// The point that has all the others on its left as seen from `current`; of collinear ones, the farthest.
Vector2 NextHullPoint(std::span<const Vector2> points, Vector2 current)
{
    // Starting at `current` makes the first turn 0, so the first point elsewhere is taken on
    // distance alone. From (0, 0), with candidate (1, 0), the point (2, 0) replaces it as farther,
    // and (1, -1) then wins with a turn of -2.
    Vector2 candidate = current;
    for (const Vector2 point : points) {
        const float turn = Cross(candidate - current, point - current);
        if (turn < 0 || (turn == 0 && LengthSquared(point - current) > LengthSquared(candidate - current))) {
            candidate = point;
        }
    }
    return candidate;
}

[[noreturn]] void ThrowNoArea()
{
    throw std::invalid_argument("Polygon needs three distinct vertices that are not on one line.");
}

} // namespace

ConvexHull ConvexHull::Point(Vector2 center, float radius)
{
    ConvexHull hull(1, radius);
    hull.m_vertices = {center};
    return hull;
}

ConvexHull ConvexHull::Segment(Vector2 vertex0, Vector2 vertex1, float radius)
{
    const Vector2 axis = PhysicsMath::NormalizeOrZero(vertex1 - vertex0);
    // Equal vertices give no direction, so an upward one keeps the normals at unit length.
    const Vector2 side = axis == Vector2() ? Vector2::Up() : Perpendicular(axis);
    ConvexHull hull(2, radius);
    hull.m_vertices = {vertex0, vertex1};
    hull.m_normals = {side, -side};
    return hull;
}

ConvexHull ConvexHull::Box(Vector2 size, const PhysicsTransform& placement, float radius)
{
    const Vector2 half = size * 0.5f;
    const Matrix2x2& rotation = placement.Rotation;
    ConvexHull hull(4, radius);
    hull.m_vertices = {placement * -half, placement * Vector2(half.x, -half.y), placement * half,
                       placement * Vector2(-half.x, half.y)};
    // Bottom, right, top, left, to match the vertices. Taken from the rotation rather than the
    // edges, they hold even for a box of zero width or height.
    hull.m_normals = {-rotation.c1, rotation.c0, rotation.c1, -rotation.c0};
    return hull;
}

ConvexHull ConvexHull::GiftWrap(std::span<const Vector2> points, float radius)
{
    if (points.size() > kMaxVertices) {
        throw std::invalid_argument(fmt::format("Polygon cannot have more than {0} vertices.", kMaxVertices));
    }
    if (points.empty()) {
        ThrowNoArea();
    }

    // Points are taken as they come: a repeated one never wins over a farther one, and close ones stay apart.
    const Vector2 start = std::ranges::max(points, {}, [](Vector2 p) { return std::pair(p.x, -p.y); });
    ConvexHull hull(0, radius);
    Vector2 current = start;
    // The start is the lowest of the rightmost points, hence a corner. Vertices are copied
    // unchanged, so the exact comparison at the end can recognise it.
    do {
        // Rounding can send the walk in circles among points that are all but collinear.
        if (hull.m_length == std::ssize(points)) {
            ThrowNoArea();
        }
        const Vector2 next = NextHullPoint(points, current);
        hull.m_vertices[hull.m_length] = current;
        hull.m_normals[hull.m_length] = PhysicsMath::cross(PhysicsMath::NormalizeOrZero(next - current), 1);
        ++hull.m_length;
        current = next;
    } while (current != start);

    if (hull.m_length < 3) {
        ThrowNoArea();
    }
    return hull;
}

// Splits the hull into triangles between the mean vertex and each edge. A 2 by 2 square gives four
// of area 1 and inertia 2/3: area 4, inertia 8/3, reach √2.
MassProperties ConvexHull::GetMassProperties() const
{
    Vector2 mean;
    for (const Vector2 vertex : Vertices()) {
        mean += vertex;
    }
    mean /= static_cast<float>(m_length);

    float signedArea = 0;
    float inertia = 0;
    Vector2 moment;
    for (int32_t i = 0; i < m_length; ++i) {
        const Vector2 e1 = m_vertices[i] - mean;
        const Vector2 e2 = m_vertices[Next(i)] - mean;
        const float doubleArea = Cross(e1, e2);
        signedArea += doubleArea / 2;
        // A triangle's centroid is (e1 + e2) / 3 from the mean and its area is half of
        // `doubleArea`, hence the 6.
        moment += (e1 + e2) * (doubleArea / 6);
        inertia += doubleArea / 12 * (Dot(e1, e1) + Dot(e1, e2) + Dot(e2, e2));
    }

    const float area = std::abs(signedArea);
    // A point, a segment or a flat box has no area to divide by, so its centre is the mean.
    const Vector2 center = area > 0 ? mean + moment / area : mean;
    float reach = 0;
    for (const Vector2 vertex : Vertices()) {
        reach = std::max(reach, Distance(vertex, center));
    }
    return {{center, inertia}, area, reach};
}

} // namespace Rook::Fix2D
