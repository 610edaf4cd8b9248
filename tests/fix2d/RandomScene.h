/*
 * Gives tests a tolerant match for 2D vectors and a source of random colliders and bodies. Every
 * draw comes from one generator started from the caller's seed, so the same calls in the same
 * order repeat a scene. An added, dropped or reordered draw changes what follows it.
 */
#pragma once

#include "fix2d/world/PhysicsBody.h"

#include <gmock/gmock.h>

#include <random>

namespace Rook::Fix2D::Tests {

MATCHER_P2(IsNear, expected, tolerance, fmt::format("is near ({}, {})", expected.x, expected.y))
{
    *result_listener << "which is (" << arg.x << ", " << arg.y << ")";
    return Distance(arg, expected) <= tolerance;
}

inline auto IsAt(float x, float y, float tolerance = 1e-4f)
{
    return IsNear(Vector2(x, y), tolerance);
}

/// Makes shapes of all four kinds, up to about a unit across and off their origins, without bevels.
class RandomScene {
public:
    explicit RandomScene(uint32_t seed) : m_random(seed) {}

    float Between(float low, float high) { return std::uniform_real_distribution(low, high)(m_random); }
    // The limit must not be 0; a limit of 4 gives 0 to 3.
    uint32_t Below(uint32_t limit) { return m_random() % limit; }
    // The reach bounds each axis, not the length: 1 can give a point about 1.41 away. Braces fix
    // the order, x before y.
    Vector2 Point(float reach) { return {Between(-reach, reach), Between(-reach, reach)}; }

    ColliderRef Shape(const CollisionFilter& filter = CollisionFilter::Default(), const PhysicsMaterial& material = {})
    {
        switch (Below(4)) {
        case 0:
            // The first vector's coordinates stay within 0.2 and 1, as -0.4 + 0.6 = 0.2, so
            // neither reaches zero.
            return Collider::Create(BoxGeometry{Point(0.4f) + Vector2(0.6f, 0.6f), Point(0.1f), Between(-3, 3)}, filter,
                                    material);
        case 1:
            return Collider::Create(CapsuleGeometry{Point(0.4f), Point(0.4f), Between(0.1f, 0.3f)}, filter, material);
        case 2:
            return Collider::Create(CircleGeometry{Point(0.1f), Between(0.1f, 0.5f)}, filter, material);
        default:
            // From 5 to 12 points, drawn in no order around the outline.
            PolygonGeometry polygon{std::vector<Vector2>(5 + Below(8))};
            std::ranges::generate(polygon.Vertices, [&] { return Point(0.5f); });
            return Collider::Create(polygon, filter, material);
        }
    }

    PhysicsBody Body(float reach, const CollisionFilter& filter = CollisionFilter::Default())
    {
        return {Shape(filter), {Point(reach), Between(-3, 3)}};
    }

private:
    std::mt19937 m_random;
};

} // namespace Rook::Fix2D::Tests
