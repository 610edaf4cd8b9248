#pragma once

#include "fix2d/shapes/ConvexHull.h"

#include <array>
#include <span>
#include <utility>

namespace Rook::Fix2D {

/// A view of a convex set of points, rounded by a radius.
struct DistanceProxy {
    DistanceProxy(const ConvexHull& hull) : Vertices(hull.Vertices()), ConvexRadius(hull.ConvexRadius()) {}
    DistanceProxy(std::span<const Vector2> vertices, float radius) : Vertices(vertices), ConvexRadius(radius) {}

    /// The index of the vertex farthest in that direction; the lowest on a tie.
    int32_t GetSupport(Vector2 direction) const;

    std::span<const Vector2> Vertices;
    float ConvexRadius;
};

/// Up to three points of the Minkowski difference B - A: the working state of the GJK distance algorithm.
class Simplex {
public:
    static constexpr int32_t kMaxIterations = 20;

    struct Vertex {
        Vector2 SupportA;
        Vector2 SupportB;
        int32_t IndexA = 0;
        int32_t IndexB = 0;

        /// The vertex's share of the closest point.
        float Weight = 1;

        Vector2 W() const { return SupportB - SupportA; }
    };

    int32_t Count() const { return m_count; }
    bool EnclosesOrigin() const { return m_count == 3; }
    bool Contains(const Vertex& vertex) const;

    void Clear() { m_count = 0; }

    /// Adds a vertex, then keeps only the feature closest to the origin. Not for a simplex that encloses the origin.
    void AddAndSolve(const Vertex& vertex);

    Vector2 GetSearchDirection() const;
    Vector2 GetClosestPoint() const;

    /// The closest points on A and on B.
    std::pair<Vector2, Vector2> GetWitnessPoints() const;

private:
    void Solve2();
    void Solve3();
    void Keep(Vertex vertex);
    void Keep(Vertex first, float firstShare, Vertex second, float secondShare);

    std::array<Vertex, 3> m_vertices;
    int32_t m_count = 0;
};

} // namespace Rook::Fix2D
