/*
 * Checks the ray and segment functions on bare numbers, with no scene or engine behind them. One
 * table holds the ray cases, each with the distance worked out by hand beside the one found, and a
 * miss is an empty optional.
 */
#include "engine/core/math/Vector.h"
#include "engine/physics/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string_view>

using namespace Engine;

namespace {

constexpr Vector3 kRight(1, 0, 0);

} // namespace

TEST(Geometry, ARayMeetsAShapeFromOutsideAtItsNearestSideAndOnlyAhead)
{
    struct Case {
        std::string_view ray;
        std::optional<float> distance;
        std::optional<float> found;
    };
    Vector3 normal;
    const float noDistance = -1;
    // Turns a miss into -1, which no hit can have, so that one comparison serves hits and misses
    // alike.
    const auto value = [noDistance](std::optional<float> distance) { return distance.value_or(noDistance); };
    const Vector3 bottom(0, -1, 0);
    const Vector3 top(0, 1, 0);
    // At y = 1.25 the ray passes 0.25 above the centre of the capsule's top end, so it meets the
    // round 0.5² - 0.25² = 0.1875, under the root, before x = 0.
    const Case cases[] = {
        {"a ball ahead", 4, Geometry::RaySphere({-5, 0, 0}, kRight, {}, 1)},
        {"a ball behind", std::nullopt, Geometry::RaySphere({-5, 0, 0}, -kRight, {}, 1)},
        {"a ball from its surface", std::nullopt, Geometry::RaySphere({1, 0, 0}, -kRight, {}, 1)},
        {"a box ahead", 4, Geometry::RayBox({-5, 0, 0}, kRight, {1, 1, 1}, &normal)},
        {"a box alongside", std::nullopt, Geometry::RayBox({-5, 2, 0}, kRight, {1, 1, 1}, nullptr)},
        {"over a capsule's end", std::nullopt, Geometry::RayCapsule({-5, 3, 0}, kRight, bottom, top, 0.5f)},
        {"through a capsule's round end", 5 - std::sqrt(0.1875f),
         Geometry::RayCapsule({-5, 1.25f, 0}, kRight, bottom, top, 0.5f)},
        {"down a capsule's length", 3.5f, Geometry::RayCapsule({0, 5, 0}, -top, bottom, top, 0.5f)},
    };
    for (const Case& test : cases) {
        EXPECT_NEAR(value(test.found), value(test.distance), 1e-5f) << test.ray;
    }
    Geometry::RayBox({-5, 0, 0}, kRight, {1, 1, 1}, &normal);
    EXPECT_EQ(normal, Vector3(-1, 0, 0)) << "the face met";
    EXPECT_EQ(Geometry::ClosestOnSegment({0, 5, 0}, bottom, top), top);
}
