#pragma once

#include "fix2d/math/Aabb.h"
#include "fix2d/shapes/MassProperties.h"

#include <array>
#include <span>

namespace Rook::Fix2D {

/// The core of any shape: one vertex for a circle, two for a capsule, three or more counter-clockwise for a box or a
/// polygon. Normal i points out of the edge from vertex i to the next.
class ConvexHull {
public:
    static constexpr int32_t kMaxVertices = 16;

    static ConvexHull Point(Vector2 center, float radius);
    static ConvexHull Segment(Vector2 vertex0, Vector2 vertex1, float radius);
    static ConvexHull Box(Vector2 size, const PhysicsTransform& placement, float radius);

    /// The hull of the points, from the rightmost one on; repeated, inner and collinear points are dropped, and points
    /// that are merely close are kept. Throws
    /// std::invalid_argument for more than `kMaxVertices` points, and for points that enclose no area.
    static ConvexHull GiftWrap(std::span<const Vector2> points, float radius);

    int32_t Length() const { return m_length; }
    float ConvexRadius() const { return m_convexRadius; }
    std::span<const Vector2> Vertices() const { return {m_vertices.data(), static_cast<size_t>(m_length)}; }
    std::span<const Vector2> Normals() const { return {m_normals.data(), static_cast<size_t>(m_length)}; }
    int32_t Next(int32_t index) const { return index + 1 < m_length ? index + 1 : 0; }

    /// Of the vertices alone.
    Aabb CalculateAabb(const PhysicsTransform& transform) const
    {
        Aabb box = Aabb::Empty();
        for (const Vector2 vertex : Vertices()) {
            box.Include(transform * vertex);
        }
        return box;
    }

    /// Of the polygon alone.
    MassProperties GetMassProperties() const;

private:
    ConvexHull(int32_t length, float radius) : m_length(length), m_convexRadius(radius) {}

    int32_t m_length;
    float m_convexRadius;
    std::array<Vector2, kMaxVertices> m_vertices;
    std::array<Vector2, kMaxVertices> m_normals;
};

} // namespace Rook::Fix2D
