/*
 * Collects colored segments in call order: the shape methods append, `segments()` reads them back
 * and `Clear()` starts anew.
 */
#pragma once

#include "engine/core/math/Color.h"
#include "fix2d/shapes/Collider.h"

#include <span>
#include <vector>

namespace Rook::Fix2D::Debugging {

/// Shapes, kept as the lines that draw them. A shape without size adds none.
class DebugLines {
public:
    struct Segment {
        Vector2 from;
        Vector2 to;
        Color color;
    };

    // The view holds only until the next append or `Clear()`, since the vector may move its
    // storage.
    std::span<const Segment> segments() const { return m_segments; }
    void Clear() { m_segments.clear(); }

    void Line(Vector2 from, Vector2 to, Color color) { m_segments.push_back({from, to, color}); }
    void Point(Vector2 position, float size, Color color);
    void Box(const Aabb& box, Color color);
    // `vertices` are in the shape's own space, in outline order; `transform` places them.
    void Polygon(std::span<const Vector2> vertices, const PhysicsTransform& transform, Color color);
    void Circle(Vector2 center, float radius, Color color);
    void Arc(Vector2 center, float radius, float startAngle, float endAngle, Color color);
    void DrawConvex(const Collider& collider, const PhysicsTransform& transform, Color color);

private:
    std::vector<Segment> m_segments;
};

} // namespace Rook::Fix2D::Debugging
