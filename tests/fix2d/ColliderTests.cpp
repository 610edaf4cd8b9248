/*
 * Checks what Collider::Create makes of point lists, boxes, circles and capsules: the hull it
 * keeps, the input it refuses by throwing, and the mass properties and bounds it works out.
 * Further checks call the rules for inverse mass, NaN, filters and materials directly, with plain
 * values and no collider. The tests share no state, so they can run in whatever order.
 */
#include "RandomScene.h"
#include "fix2d/systems/PhysicsComponents.h"

#include <cmath>
#include <vector>

namespace Rook::Fix2D::Tests {
namespace {

using testing::ElementsAre;

TEST(Collider, HullDropsRepeatedInnerAndCollinearPoints)
{
    const auto square =
        Collider::Create(PolygonGeometry{{{0, 0}, {1, 0}, {1, 0.5f}, {1, 1}, {1, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}}});
    // Eight points go in and four remain: (1, 0.5) lies on an edge, (0.5, 0.5) lies inside, and
    // (0, 0) and (1, 0) come twice. ElementsAre pins the order too, counterclockwise from (1, 0).
    EXPECT_THAT(square->Vertices(), ElementsAre(IsAt(1, 0), IsAt(1, 1), IsAt(0, 1), IsAt(0, 0)));
    // A normal shares its index with the edge that starts at that vertex: the edge from (1, 0) to
    // (1, 1) faces (1, 0).
    EXPECT_THAT(square->Hull().Normals(), ElementsAre(IsAt(1, 0), IsAt(0, 1), IsAt(-1, 0), IsAt(0, -1)));

    // A corner a few millionths away from another is a corner of its own.
    const Vector2 nearCorner(1.000004f, 0.000004f);
    const auto notched = Collider::Create(PolygonGeometry{{{0, 0}, {1, 0}, {1, 1}, {0, 1}, nearCorner}});
    EXPECT_EQ(notched->VertexCount(), 5);
    // Compared exactly, so a hull that welded or nudged close corners would fail. The new corner
    // comes first as it lies farthest right.
    EXPECT_EQ(notched->Vertices()[0], nearCorner);
}

TEST(Collider, RefusesBadGeometry)
{
    // The last line is all but straight: rounding sends the walk round its hull in circles.
    const std::vector<std::vector<Vector2>> polygons{{},
                                                     {{1, 1}, {1, 1}, {1, 1}},
                                                     {{0, 0}, {1, 1}, {2, 2}},
                                                     {{0, 0}, {1, 0}, {NAN, 1}},
                                                     std::vector<Vector2>(17),
                                                     {{-2.34907484f, -0.742655635f},
                                                      {0.356659919f, 0.429017454f},
                                                      {1.36146533f, 0.864131629f},
                                                      {-2.50900006f, -0.811908603f}}};
    // In order: no points, one point three times, three points on a line, a NaN coordinate, one
    // point more than a hull may have, and the nearly straight four.
    for (const std::vector<Vector2>& points : polygons) {
        EXPECT_THROW(Collider::Create(PolygonGeometry{points}), std::invalid_argument);
    }
    EXPECT_THROW(Collider::Create(BoxGeometry{{-1, 1}}), std::invalid_argument);
    // A valid size does not excuse the other fields: here the centre is NaN, and in the next line
    // the angle.
    EXPECT_THROW(Collider::Create(BoxGeometry{{1, 1}, {NAN, 0}}), std::invalid_argument);
    EXPECT_THROW(Collider::Create(BoxGeometry{{1, 1}, {}, NAN}), std::invalid_argument);
    EXPECT_THROW(Collider::Create(CircleGeometry{{}, INFINITY}), std::invalid_argument);

    std::vector<Vector2> sixteen;
    for (int32_t i = 0; i < 16; ++i) {
        // The first column of a rotation is (cos, sin), so steps of an eighth of pi place sixteen
        // distinct corners on the unit circle.
        sixteen.push_back(Matrix2x2::Rotate(static_cast<float>(i) * Math::kPi / 8).c0);
    }
    EXPECT_EQ(Collider::Create(PolygonGeometry{sixteen})->VertexCount(), 16) << "as many as a hull may have";
}

TEST(Collider, KnowsItsMassAndBounds)
{
    struct Case {
        ColliderRef collider;
        // The reach is the distance from the centre of mass to the farthest vertex: for the
        // triangle, from (1, 1) to (3, 0), the root of 5. A radius is left out of it, hence 0 for
        // the circle and 1 for the capsule.
        float area, inertia, reach;
        Vector2 center;
        // Unlike the reach, the bounds take in the radius: the circle about (1, 0) spans 0 to 2 in
        // x.
        Aabb bounds;
    };
    constexpr float kPi = Math::kPi;
    const Case cases[] = {
        {Collider::Create(BoxGeometry{{2, 1}, {3, 0}, kPi / 2, 0.05f}),
         2,
         10.0f / 12,
         std::sqrt(5.0f) / 2,
         {3, 0},
         {{2.5f, -1}, {3.5f, 1}}},
        {Collider::Create(CircleGeometry{{1, 0}, 1}), kPi, 1.5f * kPi, 0, {1, 0}, {{0, -1}, {2, 1}}},
        {Collider::Create(CapsuleGeometry{{0, -1}, {0, 1}, 1}),
         kPi + 4,
         1.5f * kPi + 20.0f / 12,
         1,
         {},
         {{-1, -2}, {1, 2}}},
        {Collider::Create(PolygonGeometry{{{0, 0}, {3, 0}, {0, 3}}}),
         4.5f,
         4.5f,
         std::sqrt(5.0f),
         {1, 1},
         {{0, 0}, {3, 3}}},
        // A square and a triangle: their centres (1/2, 1/2) and (4/3, 1/3), weighed by their areas 1 and 1/2, away
        // from the corners' mean (3/4, 1/2). The inertia is taken about that mean: 25/54 about the centre, and 1.5
        // times the square of the 1/36 and 1/18 between them.
        {Collider::Create(PolygonGeometry{{{0, 0}, {2, 0}, {1, 1}, {0, 1}}}),
         1.5f,
         15.0f / 32,
         std::sqrt(137.0f) / 9,
         {7.0f / 9, 4.0f / 9},
         {{0, 0}, {2, 1}}},
    };
    for (const Case& c : cases) {
        // No two cases have the same area, so it is enough to tell which one failed.
        SCOPED_TRACE(c.area);
        const MassProperties& mass = c.collider->MassProperties();
        EXPECT_NEAR(mass.Area, c.area, 1e-5);
        EXPECT_NEAR(mass.MassDistribution.InertiaTensor, c.inertia, 1e-5);
        EXPECT_NEAR(mass.AngularExpansionFactor, c.reach, 1e-5);
        EXPECT_THAT(mass.MassDistribution.LocalCenterOfMass, IsNear(c.center, 1e-5f));
        EXPECT_THAT(c.collider->CalculateAabb({}).Min, IsNear(c.bounds.Min, 1e-5f));
        EXPECT_THAT(c.collider->CalculateAabb({}).Max, IsNear(c.bounds.Max, 1e-5f));
    }

    const MassProperties shape{{{}, 8}, 4};
    // The inertia of 8 belongs to an area of 4; at mass 2 it becomes 8 * 2 / 4 = 4, whose inverse
    // is 0.25.
    EXPECT_EQ(PhysicsMass::CreateDynamic(shape, 2, false).InverseInertia, 0.25f);
    EXPECT_EQ(PhysicsMass::CreateDynamic(shape, 2, true).InverseInertia, 0);
    // A shape that has no inertia, or no area either, would get an infinite or NaN inverse inertia.
    for (const MassProperties& flat : {MassProperties{{{}, 0}, 4}, MassProperties{{{}, 0}, 0}}) {
        EXPECT_EQ(PhysicsMass::CreateDynamic(flat, 2, false).InverseInertia, 0);
        // Losing the inertia must not cost the body its mass: it still moves, but does not turn.
        EXPECT_EQ(PhysicsMass::CreateDynamic(flat, 2, false).InverseMass, 0.5f);
    }
    for (const float mass : {0.0f, -1.0f, NAN, INFINITY}) {
        // A mass that is not positive and finite gives an inverse of 0, which forces cannot move.
        EXPECT_EQ(PhysicsMass::CreateDynamic(shape, mass, false).InverseMass, 0);
    }
}

TEST(Collider, BoundsAndClampsLetANumberWinOverNaN)
{
    Aabb box = Aabb::Empty();
    box.Include({1, 2});
    box.Include({NAN, 5});
    // The NaN in x leaves x at 1, while the 5 beside it still raises the upper y.
    EXPECT_EQ(box, (Aabb{{1, 2}, {1, 5}}));
    for (const auto& [x, y, least, most] :
         {std::tuple{NAN, 1.0f, 1.0f, 1.0f}, {1.0f, NAN, 1.0f, 1.0f}, {2.0f, 3.0f, 2.0f, 3.0f}}) {
        EXPECT_EQ(PhysicsMath::min(x, y), least);
        EXPECT_EQ(PhysicsMath::max(x, y), most);
    }
    // This is the lesser of NaN and 1, then the greater of that and 0. Taking the bounds the other
    // way round would give 0.
    EXPECT_EQ(PhysicsMath::clamp(NAN, 0, 1), 1);
}

TEST(Collider, FiltersAndMaterialsCombine)
{
    // A shared positive group collides although the masks, 1 against 2, do not meet.
    EXPECT_TRUE(CollisionFilter::IsCollisionEnabled({1, 1, 3}, {2, 2, 3}));
    // A shared negative group never collides, although the masks agree.
    EXPECT_FALSE(CollisionFilter::IsCollisionEnabled({1, 1, -3}, {1, 1, -3}));
    // Different groups leave it to the masks, and each side's mask holds the other's category.
    EXPECT_TRUE(CollisionFilter::IsCollisionEnabled({1, 2, 3}, {2, 1, -3}));
    // Zero is no group, even when shared. The masks decide, and must agree both ways: the second
    // does not accept category 1.
    EXPECT_FALSE(CollisionFilter::IsCollisionEnabled({1, 2, 0}, {2, 2, 0}));

    using enum CombinePolicy;
    // When the policies differ one outranks the other, whichever side it is on: the minimum beats
    // the geometric mean, and the maximum and the arithmetic mean beat the minimum.
    for (const auto& [a, b, expected] : {std::tuple{GeometricMean, GeometricMean, 0.4f},
                                         {GeometricMean, Minimum, 0.2f},
                                         {Maximum, Minimum, 0.8f},
                                         {Minimum, ArithmeticMean, 0.5f}}) {
        EXPECT_FLOAT_EQ(PhysicsMaterial::GetCombinedFriction({0, 0.2f, 0, a}, {0, 0.8f, 0, b}), expected);
    }
}

} // namespace
} // namespace Rook::Fix2D::Tests
