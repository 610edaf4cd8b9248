/*
 * Breaks shapes into straight segments, which reach the list through `Line`. Boxes go through
 * `Polygon` and circles through `Arc`, so the guards there cover them too. Transforms only turn
 * and move, so radii are used unscaled.
 */
#include "fix2d/debug/DebugLines.h"

namespace Rook::Fix2D::Debugging {
namespace {

// The count does not depend on the sweep: a full circle turns 22.5 degrees per segment, a
// capsule's half circle 11.25.
constexpr int32_t kArcSegments = 16;

} // namespace

void DebugLines::Point(Vector2 position, float size, Color color)
{
    Line(position - Vector2(size, 0), position + Vector2(size, 0), color);
    Line(position - Vector2(0, size), position + Vector2(0, size), color);
}

void DebugLines::Box(const Aabb& box, Color color)
{
    // One differing axis is enough: a flat box from (0, 0) to (2, 0) is still drawn, while
    // `Aabb::Empty()` adds nothing.
    if (box.Min.x < box.Max.x || box.Min.y < box.Max.y) {
        Polygon(std::array{box.Min, Vector2(box.Max.x, box.Min.y), box.Max, Vector2(box.Min.x, box.Max.y)}, {}, color);
    }
}

void DebugLines::Polygon(std::span<const Vector2> vertices, const PhysicsTransform& transform, Color color)
{
    if (vertices.size() < 3) {
        return;
    }
    for (size_t i = 0; i < vertices.size(); ++i) {
        // The remainder closes the loop: with four vertices, the last edge runs from 3 to 0.
        Line(transform * vertices[i], transform * vertices[(i + 1) % vertices.size()], color);
    }
}

void DebugLines::Circle(Vector2 center, float radius, Color color)
{
    Arc(center, radius, 0, 2 * Math::kPi, color);
}

void DebugLines::Arc(Vector2 center, float radius, float startAngle, float endAngle, Color color)
{
    if (!(radius > 0) || startAngle == endAngle) {
        return;
    }
    const auto pointAt = [&](int32_t step) {
        const float angle = Math::LerpUnclamped(startAngle, endAngle, static_cast<float>(step) / kArcSegments);
        return center + Matrix2x2::Rotate(angle).c0 * radius;
    };
    for (int32_t step = 0; step < kArcSegments; ++step) {
        Line(pointAt(step), pointAt(step + 1), color);
    }
}

void DebugLines::DrawConvex(const Collider& collider, const PhysicsTransform& transform, Color color)
{
    if (!collider.IsRound()) {
        Polygon(collider.Vertices(), transform, color);
        return;
    }
    if (collider.ColliderType() == ColliderType::Circle) {
        Circle(transform * collider.Center(), collider.Radius(), color);
        return;
    }
    const Vector2 a = transform * collider.Vertex0();
    const Vector2 b = transform * collider.Vertex1();
    const Vector2 side = Perpendicular(PhysicsMath::NormalizeOrZero(b - a)) * collider.Radius();
    // Each cap starts where one straight side ends and makes half a turn to the other. When both
    // ends coincide, `side` is zero and the angle 0, so the caps form a full circle.
    const float start = PhysicsMath::atan2(side.y, side.x);
    Line(a - side, b - side, color);
    Line(a + side, b + side, color);
    Arc(a, collider.Radius(), start, start + Math::kPi, color);
    Arc(b, collider.Radius(), start + Math::kPi, start + 2 * Math::kPi, color);
}

} // namespace Rook::Fix2D::Debugging
