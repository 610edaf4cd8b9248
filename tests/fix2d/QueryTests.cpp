#include "RandomScene.h"
#include "fix2d/queries/ManifoldQueries.h"
#include "fix2d/queries/RaycastQueries.h"
#include "fix2d/queries/Simplex.h"
#include "fix2d/world/BvhLeafProcessor.h"

#include <cmath>
#include <vector>

namespace Rook::Fix2D::Tests {
namespace {

using testing::UnorderedElementsAre;

constexpr int32_t kScenes = 600;

/// The brute force that the queries are held against: a body's core as plain edges in world space.
class Outline {
public:
    explicit Outline(const PhysicsBody& body, Vector2 shift = {}) : m_radius(body.Collider->Radius())
    {
        for (const Vector2 vertex : body.Collider->Vertices()) {
            m_corners.push_back(body.WorldTransform * vertex + shift);
        }
    }

    /// Negative inside.
    float DistanceTo(Vector2 point) const
    {
        float nearest = kMaxFloat;
        bool isInside = m_corners.size() > 2;
        for (size_t i = 0; i < m_corners.size(); ++i) {
            const Vector2 edge = Corner(i + 1) - Corner(i);
            const Vector2 offset = point - Corner(i);
            const float along = edge == Vector2() ? 0 : std::clamp(Dot(offset, edge) / Dot(edge, edge), 0.0f, 1.0f);
            nearest = std::min(nearest, Distance(offset, edge * along));
            isInside = isInside && Cross(edge, offset) >= 0;
        }
        return (isInside ? -nearest : nearest) - m_radius;
    }

    /// Exact while the cores are apart, and merely negative when they are not.
    float DistanceTo(const Outline& other) const
    {
        float nearest = kMaxFloat;
        for (size_t i = 0; i < m_corners.size(); ++i) {
            for (size_t j = 0; j < other.m_corners.size(); ++j) {
                const bool crosses =
                    Separates(i, other.Corner(j), other.Corner(j + 1)) && other.Separates(j, Corner(i), Corner(i + 1));
                nearest = std::min({nearest, crosses ? -1 : kMaxFloat, other.DistanceTo(Corner(i)) - m_radius,
                                    DistanceTo(other.Corner(j)) - other.m_radius});
            }
        }
        return nearest;
    }

private:
    Vector2 Corner(size_t index) const { return m_corners[index % m_corners.size()]; }

    bool Separates(size_t edge, Vector2 a, Vector2 b) const
    {
        const Vector2 direction = Corner(edge + 1) - Corner(edge);
        return Cross(direction, a - Corner(edge)) * Cross(direction, b - Corner(edge)) < 0;
    }

    std::vector<Vector2> m_corners;
    float m_radius;
};

/// The least of `gapAt` over fractions from 0 to `end`.
float SmallestGap(float end, const auto& gapAt)
{
    constexpr int32_t kSamples = 40;
    float smallest = kMaxFloat;
    for (int32_t i = 0; i <= kSamples; ++i) {
        smallest = std::min(smallest, gapAt(end * static_cast<float>(i) / kSamples));
    }
    return smallest;
}

TEST(Queries, PointsAndRaysAgreeWithBruteForce)
{
    int32_t rayHits = 0;
    for (uint32_t seed = 0; seed < 4 * kScenes; ++seed) {
        SCOPED_TRACE(seed);
        RandomScene scene(seed);
        const PhysicsBody body = scene.Body(0.3f);
        const BvhLeafProcessor world({&body, 1});
        const Outline outline(body);
        const Ray ray = Ray::Between(scene.Point(1), scene.Point(1));
        const float distance = outline.DistanceTo(ray.Origin);

        AnyHitCollector<OverlapPointHit> overlap(1);
        EXPECT_EQ(world.PointLeaf({ray.Origin}, 0, overlap), distance <= 0);

        ClosestHitCollector<DistanceHit> nearest(10);
        ASSERT_TRUE(world.DistanceLeaf(PointDistanceInput{ray.Origin}, 0, nearest));
        EXPECT_NEAR(nearest.ClosestHit->Distance(), std::max(distance, 0.0f), 1e-4);

        ClosestHitCollector<RaycastHit> cast(1);
        const bool isHit = world.RayLeaf({ray}, 0, cast);
        const auto gapAt = [&](float fraction) { return outline.DistanceTo(ray.GetLerpPosition(fraction)); };
        EXPECT_TRUE(distance < 0 ? !isHit : SmallestGap(cast.MaxFraction, gapAt) > -1e-4f);
        if (isHit) {
            ++rayHits;
            EXPECT_NEAR(gapAt(cast.MaxFraction), 0, 1e-4);
            EXPECT_NEAR(outline.DistanceTo(cast.ClosestHit->Position + cast.ClosestHit->SurfaceNormal), 1, 1e-4);
        }
    }
    EXPECT_GT(rayHits, kScenes);
}

TEST(Queries, ShapeDistancesOverlapsAndCastsAgreeWithBruteForce)
{
    constexpr float kCastSlop = 0.013f;
    int32_t castHits = 0;
    for (uint32_t seed = 0; seed < kScenes; ++seed) {
        SCOPED_TRACE(seed);
        RandomScene scene(seed);
        const PhysicsBody target = scene.Body(0.3f);
        const PhysicsBody probe = scene.Body(1.5f);
        const BvhLeafProcessor world({&target, 1});
        const Ray ray = Ray::Between(probe.WorldTransform.Translation, scene.Point(1));
        const auto gapAt = [&](float fraction) {
            return Outline(target).DistanceTo(Outline(probe, ray.Displacement * fraction));
        };

        AnyHitCollector<OverlapColliderHit> overlap(1);
        EXPECT_EQ(world.ColliderLeaf({probe.Collider, probe.WorldTransform}, 0, overlap), gapAt(0) <= 0);

        ClosestHitCollector<DistanceHit> nearest(10);
        ASSERT_TRUE(world.DistanceLeaf(ColliderDistanceInput{probe.Collider, probe.WorldTransform}, 0, nearest));
        EXPECT_NEAR(nearest.ClosestHit->Distance(), std::max(gapAt(0), 0.0f), 1e-4);
        if (gapAt(0) < kCastSlop) {
            continue;
        }
        EXPECT_NEAR(Outline(probe).DistanceTo(nearest.ClosestHit->PointA), 0, 1e-4);
        EXPECT_NEAR(Outline(target).DistanceTo(nearest.ClosestHit->PointB), 0, 1e-4);

        ClosestHitCollector<ColliderCastHit> cast(0.8f);
        if (world.ColliderCastLeaf({probe.Collider, ray, probe.WorldTransform.Rotation}, 0, cast)) {
            ++castHits;
            EXPECT_NEAR(gapAt(cast.MaxFraction), 0, kCastSlop);
            EXPECT_NEAR(Outline(target).DistanceTo(cast.ClosestHit->Position), 0, 2.5e-3);
        }
        EXPECT_GT(SmallestGap(cast.MaxFraction, gapAt), -kCastSlop);
    }
    EXPECT_GT(castHits, kScenes / 6);
}

TEST(Queries, ASegmentsClosestPointWeighsItsEndsByTheReciprocalOfTheirSum)
{
    // A division by the sum would give (0.000899910927, 0.0899910033).
    Simplex simplex;
    simplex.AddAndSolve({{}, {-1, 0.1f}});
    simplex.AddAndSolve({{}, {2, 0.07f}, 0, 1});
    ASSERT_EQ(simplex.Count(), 2);
    EXPECT_EQ(simplex.GetClosestPoint(), Vector2(0.000899970531f, 0.0899909958f));
}

TEST(Queries, ShapesThatOverlapMeetAtOnePointMidwayBetweenTheirCoresAtNoDistance)
{
    // Inside a box, a point is its own nearest point on both sides.
    const ColliderRef box = Collider::Create(BoxGeometry{{2, 2}, {1, 1}});
    ClosestHitCollector<DistanceHit> inside(10);
    ASSERT_TRUE(box->CalculateDistance(PointDistanceInput{{1.3f, 0.6f}}, inside));
    EXPECT_EQ(inside.ClosestHit->Distance(), 0);
    EXPECT_THAT(inside.ClosestHit->PointA, IsAt(1.3f, 0.6f));
    EXPECT_THAT(inside.ClosestHit->PointB, IsAt(1.3f, 0.6f));

    // Two circles whose centres lie 1.5 apart overlap by their radii alone: they meet halfway between the centres.
    const ColliderRef away = Collider::Create(CircleGeometry{{1, 0}, 1});
    const ColliderRef circle = Collider::Create(CircleGeometry{{}, 1});
    ClosestHitCollector<DistanceHit> touching(10);
    ASSERT_TRUE(away->CalculateDistance(ColliderDistanceInput{circle, {{2.5f, 0}, 0}}, touching));
    EXPECT_EQ(touching.ClosestHit->Distance(), 0);
    EXPECT_THAT(touching.ClosestHit->PointA, IsAt(1.75f, 0));
    EXPECT_THAT(touching.ClosestHit->PointB, IsAt(1.75f, 0));
}

TEST(Queries, ASimplexKeepsTheFeatureTheOriginLiesOnAndEnclosesItOnlyFromInside)
{
    struct Case {
        std::vector<Vector2> points;
        int32_t kept;
        Vector2 closest;
    };
    // Each point is B's support less A's, which is at the origin. Where the origin lies exactly on a corner or on the
    // line of an edge, the simplex keeps that corner or edge: it touches there, and does not enclose the origin.
    const Vector2 low{-2, -2};
    const Vector2 high{-2, 0.5f};
    for (const Case& k :
         {Case{{{0, 1}, {1, 1}}, 1, {0, 1}}, Case{{{1, 1}, {0, 1}}, 1, {0, 1}},
          Case{{low, {0.5f, 0.5f}, {-2, -1.5f}}, 2, {}}, Case{{low, high, {0.5f, 0.5f}}, 2, {}},
          Case{{low, high, {}}, 1, {}}, Case{{low, high, {2, -0.5f}}, 2, {}}, Case{{low, high, {2, 0.5f}}, 3, {}}}) {
        SCOPED_TRACE(testing::Message() << k.points.back().x << ", " << k.points.back().y);
        Simplex simplex;
        for (const Vector2 point : k.points) {
            simplex.AddAndSolve({{}, point});
        }
        EXPECT_EQ(simplex.Count(), k.kept);
        EXPECT_EQ(simplex.EnclosesOrigin(), k.kept == 3);
        EXPECT_THAT(simplex.GetClosestPoint(), IsAt(k.closest.x, k.closest.y));
    }
}

TEST(Queries, CollectorsKeepWhatTheyShould)
{
    const ColliderRef circle = Collider::Create(CircleGeometry{{}, 1}, {1, 1});
    const std::array<PhysicsBody, 4> bodies{
        {{circle, {{6, 0}, 0}}, {circle, {{3, 0}, 0}, {7, 1}}, {circle, {{9, 0}, 0}}, {}}};
    const BvhLeafProcessor world(bodies);
    const Ray ray = Ray::Between({}, {8, 0});
    ClosestHitCollector<RaycastHit> closest(1);
    AllHitsCollector<RaycastHit> all(1);
    for (int32_t body = 0; body < 4; ++body) {
        world.RayLeaf({ray}, body, closest);
        world.RayLeaf({ray}, body, all);
        EXPECT_FALSE(world.RayLeaf({ray, {2, 2}}, body, all));
    }
    EXPECT_EQ(closest.ClosestHit->Entity, (Entity{7, 1}));
    EXPECT_EQ(closest.ClosestHit->Fraction, 0.25f);
    EXPECT_EQ(all.AllHits.size(), 2u) << "a ray that only ends on the third circle does not hit it";
}

TEST(Queries, EachQueryKeepsToItsFilterAndToItsCollectorsReach)
{
    // A circle of radius 1 at (3, 0), on layer 1 alone; the probes are circles of radius 0.5.
    const ColliderRef circle = Collider::Create(CircleGeometry{{}, 1}, {1, 1});
    const PhysicsBody body{circle, {{3, 0}, 0}};
    const BvhLeafProcessor world({&body, 1});
    const CollisionFilter apart{2, 2};
    const ColliderRef probe = Collider::Create(CircleGeometry{{}, 0.5f});
    const ColliderRef probeApart = Collider::Create(CircleGeometry{{}, 0.5f}, apart);
    const CollisionFilter all = CollisionFilter::Default();

    const auto point = [&](CollisionFilter filter) {
        AnyHitCollector<OverlapPointHit> hits(1);
        return world.PointLeaf({{3.5f, 0}, filter}, 0, hits);
    };
    const auto overlap = [&](CollisionFilter filter) {
        AnyHitCollector<OverlapColliderHit> hits(1);
        return world.ColliderLeaf({probe, {{3.5f, 0}, 0}, filter}, 0, hits);
    };
    // The origin lies 2 from the circle, and the probe there 1.5.
    const auto pointDistance = [&](float reach, CollisionFilter filter) {
        ClosestHitCollector<DistanceHit> hits(reach);
        return world.DistanceLeaf(PointDistanceInput{{}, filter}, 0, hits);
    };
    const auto colliderDistance = [&](float reach, const ColliderRef& collider) {
        ClosestHitCollector<DistanceHit> hits(reach);
        return world.DistanceLeaf(ColliderDistanceInput{collider, {}}, 0, hits);
    };
    const auto cast = [&](const ColliderRef& collider) {
        ClosestHitCollector<ColliderCastHit> hits(1);
        return world.ColliderCastLeaf({collider, Ray::Between({}, {6, 0}), {}}, 0, hits);
    };
    struct Case {
        std::string_view query;
        bool hit;
        bool expected;
    };
    for (const Case& c : {Case{"point", point(all), true}, Case{"point apart", point(apart), false},
                          Case{"overlap", overlap(all), true}, Case{"overlap apart", overlap(apart), false},
                          Case{"point distance", pointDistance(2.5f, all), true},
                          Case{"point distance short", pointDistance(1.5f, all), false},
                          Case{"point distance at its reach", pointDistance(2, all), false},
                          Case{"point distance apart", pointDistance(2.5f, apart), false},
                          Case{"collider distance", colliderDistance(2, probe), true},
                          Case{"collider distance short", colliderDistance(1, probe), false},
                          Case{"collider distance at its reach", colliderDistance(1.5f, probe), false},
                          Case{"collider distance apart", colliderDistance(2, probeApart), false},
                          Case{"cast", cast(probe), true}, Case{"cast apart", cast(probeApart), false}}) {
        EXPECT_EQ(c.hit, c.expected) << c.query;
    }
}

TEST(Queries, ARayAlongTheLineOfABoxsSideButOutsideItMissesIt)
{
    const ColliderRef box = Collider::Create(BoxGeometry{{2, 2}});
    for (const Ray& ray : {Ray::Between({-5, 1.5f}, {5, 1.5f}), Ray::Between({1.5f, -5}, {1.5f, 5})}) {
        EXPECT_FALSE(RaycastQueries::RayConvex(ray, box->Hull(), 1)) << ray.Origin.x << ", " << ray.Origin.y;
    }
    EXPECT_TRUE(RaycastQueries::RayConvex(Ray::Between({-5, 0.5f}, {5, 0.5f}), box->Hull(), 1));
}

TEST(Queries, APointOnAnOutlineOverlapsItAndACastFindsOnlyWhatItReachesFromOutside)
{
    // A circle of radius 1 at (3, 0) and a box of 2 by 2 at (0, 3).
    const ColliderRef circle = Collider::Create(CircleGeometry{{}, 1});
    const ColliderRef box = Collider::Create(BoxGeometry{{2, 2}});
    const std::array<PhysicsBody, 2> bodies{{{circle, {{3, 0}, 0}}, {box, {{0, 3}, 0}}}};
    const BvhLeafProcessor world(bodies);
    struct PointCase {
        Vector2 at;
        int32_t body;
        bool overlaps;
    };
    for (const PointCase& c : {PointCase{{4, 0}, 0, true}, PointCase{{4.01f, 0}, 0, false},
                               PointCase{{1, 3.5f}, 1, true}, PointCase{{1.01f, 3.5f}, 1, false}}) {
        AnyHitCollector<OverlapPointHit> hits(1);
        EXPECT_EQ(world.PointLeaf({c.at, CollisionFilter::Default()}, c.body, hits), c.overlaps)
            << c.at.x << ", " << c.at.y;
    }

    // Cast towards the circle: a disc of radius 0.5 that ends half a unit short or gets there, and a square of 1 by 1
    // that starts within the circle's outline.
    const ColliderRef disc = Collider::Create(CircleGeometry{{}, 0.5f});
    const ColliderRef square = Collider::Create(BoxGeometry{{1, 1}});
    struct CastCase {
        std::string_view what;
        ColliderRef probe;
        Ray ray;
        bool hits;
    };
    for (const CastCase& c : {CastCase{"ending short", disc, Ray::Between({-1, 0}, {1, 0}), false},
                              CastCase{"getting there", disc, Ray::Between({-1, 0}, {2, 0}), true},
                              CastCase{"starting inside", square, Ray::Between({1.7f, 0}, {3, 0}), false}}) {
        ClosestHitCollector<ColliderCastHit> hits(1);
        EXPECT_EQ(world.ColliderCastLeaf({c.probe, c.ray, {}}, 0, hits), c.hits) << c.what;
    }
    AnyHitCollector<OverlapPointHit> none(1);
    EXPECT_THROW(world.PointLeaf({{}, CollisionFilter::Default()}, 2, none), std::out_of_range) << "no third body";
}

TEST(Manifolds, BoxesTouchAtTwoPoints)
{
    const ColliderRef box = Collider::Create(BoxGeometry{{1, 1}});
    const Manifold manifold = ManifoldQueries::ConvexConvex(*box, *box, {}, {{0.9f, 0}, 0}, 0);
    EXPECT_THAT(manifold.Normal, IsAt(-1, 0));
    EXPECT_THAT((std::array{manifold.Points[0].Position, manifold.Points[1].Position}),
                UnorderedElementsAre(IsAt(0.35f, 0.5f), IsAt(0.35f, -0.5f)));
    EXPECT_NEAR(manifold.Points[0].Distance, -0.1, 1e-6);
    EXPECT_EQ(ManifoldQueries::ConvexConvex(*box, *box, {}, {{1.3f, 0}, 0}, 0.2f).NumContacts, 0);
    EXPECT_EQ(ManifoldQueries::ConvexConvex(*box, *box, {}, {{1.3f, 0}, 0}, 0.4f).NumContacts, 2);
}

TEST(Manifolds, BevelledHullsReachAsFarAsTheirRadiiMoreAndOfTwoEqualFacesTheFirstIsTaken)
{
    struct Case {
        float bevel;
        Vector2 at;
        float reach;
        Vector2 normal;
        std::vector<float> heights;
        float distance;
    };
    // Two unit boxes; their hulls are their outlines, and the bevels count only towards the reach.
    for (const Case& c : {
             Case{0, {1.2f, 0}, 0.05f, {}, {}, 0},
             Case{0.1f, {1.2f, 0}, 0.05f, {-1, 0}, {0.5f, -0.5f}, 0.2f},
             // B's left side overhangs A's right one by 0.05 and 0.15: the bevels lengthen A's side by 0.2.
             Case{0.1f, {1.1f, 1.05f}, 0.05f, {-1, 0}, {0.55f, 0.7f}, 0.1f},
             Case{0, {1.1f, 1.05f}, 0.15f, {}, {}, 0},
             // Corner to corner, A's right side and its top are equally far in: the right one comes first.
             Case{0, {0.9f, 0.9f}, 0, {-1, 0}, {0.4f, 0.5f}, -0.1f},
         }) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y << " bevel " << c.bevel);
        const ColliderRef box = Collider::Create(BoxGeometry{{1, 1}, {}, 0, c.bevel});
        const Manifold manifold = ManifoldQueries::ConvexConvex(*box, *box, {}, {c.at, 0}, c.reach);
        ASSERT_EQ(manifold.NumContacts, std::ssize(c.heights));
        if (c.heights.empty()) {
            continue;
        }
        EXPECT_THAT(manifold.Normal, IsAt(c.normal.x, c.normal.y));
        std::vector<float> heights;
        for (const ContactPoint& point : manifold.contacts()) {
            heights.push_back(point.Position.y);
            EXPECT_NEAR(point.Distance, c.distance, 1e-5f);
        }
        EXPECT_THAT(heights, UnorderedElementsAre(testing::FloatNear(c.heights[0], 1e-5f),
                                                  testing::FloatNear(c.heights[1], 1e-5f)));
    }
}

TEST(Manifolds, ACapsuleLyingFlatAtTheEdgeOfTheReachTouchesAlongItsLength)
{
    // The axis lies 0.25 over the box's top, which is its radius and the reach together.
    const ColliderRef box = Collider::Create(BoxGeometry{{1, 1}});
    const ColliderRef capsule = Collider::Create(CapsuleGeometry{{-0.25f, 0}, {0.25f, 0}, 0.125f});
    const Manifold manifold = ManifoldQueries::ConvexConvex(*box, *capsule, {}, {{0, 0.75f}, 0}, 0.125f);
    ASSERT_EQ(manifold.NumContacts, 2);
    for (const ContactPoint& point : manifold.contacts()) {
        EXPECT_FLOAT_EQ(point.Distance, 0.125f);
    }
}

TEST(Manifolds, ACapsulePointingAwayFromACornerTouchesItOnlyWithinTheReach)
{
    // The axis starts 1.25 from the box's corner, (0.75, 1) beyond it, and points straight away: its radius of 0.25
    // and a reach of 1 make exactly that gap, which is not within the reach; a reach a little longer is.
    const ColliderRef box = Collider::Create(BoxGeometry{{1, 1}});
    const ColliderRef capsule = Collider::Create(CapsuleGeometry{{}, {1, 0}, 0.25f});
    const PhysicsTransform placed{{1.25f, 1.5f}, std::atan2(1.0f, 0.75f)};
    EXPECT_EQ(ManifoldQueries::ConvexConvex(*box, *capsule, {}, placed, 1).NumContacts, 0);
    const Manifold manifold = ManifoldQueries::ConvexConvex(*box, *capsule, {}, placed, 1.01f);
    ASSERT_EQ(manifold.NumContacts, 1);
    EXPECT_THAT(manifold.Normal, IsAt(-0.6f, -0.8f));
    EXPECT_NEAR(manifold.Points[0].Distance, 1, 1e-5f);
}

TEST(Manifolds, ACapsuleEndOnAtACornerAlongAFaceIsPushedOutThroughThatFace)
{
    struct Case {
        bool capsuleFirst;
        Vector2 start;
        Vector2 along;
        Vector2 normal;
    };
    // The axis lies on the line of one face of a unit box, a little farther out than it starts past the corner, and
    // so over no face at all: it still touches the box at the corner, by its radius, through the face whose line it is
    // on. The normal points from the capsule into the box, and the other way round with the capsule first. Tilted away
    // from the box, the axis is as deep through that face, though its own side now lies far across the box.
    const ColliderRef box = Collider::Create(BoxGeometry{{1, 1}});
    const ColliderRef capsule = Collider::Create(CapsuleGeometry{{}, {1, 0}, 0.25f});
    for (const Case& k :
         {Case{false, {0.5001f, 0.5002f}, {1, 0}, {0, -1}}, Case{false, {0.5002f, 0.5001f}, {0, 1}, {-1, 0}},
          Case{true, {0.5001f, 0.5002f}, {1, 0}, {0, 1}}, Case{false, {0.5001f, 0.5002f}, {1, 0.1f}, {0, -1}},
          Case{false, {0.5002f, 0.5001f}, {0.1f, 1}, {-1, 0}}}) {
        SCOPED_TRACE(testing::Message() << k.start.x << ", " << k.start.y << (k.capsuleFirst ? ", capsule first" : ""));
        const PhysicsTransform placed{k.start, std::atan2(k.along.y, k.along.x)};
        const Manifold manifold = k.capsuleFirst ? ManifoldQueries::ConvexConvex(*capsule, *box, placed, {}, 0.1f)
                                                 : ManifoldQueries::ConvexConvex(*box, *capsule, {}, placed, 0.1f);
        ASSERT_EQ(manifold.NumContacts, 1);
        EXPECT_THAT(manifold.Normal, IsAt(k.normal.x, k.normal.y));
        EXPECT_NEAR(manifold.Points[0].Distance, 0.0002f - 0.25f, 1e-5f);
    }
}

TEST(Manifolds, AFaceOfBIsTakenOverOneOfAOnlyWhenItIsClearlyBetter)
{
    struct Case {
        bool capsule;
        float angle;
        Vector2 normal;
    };
    // A is a unit box turned by the angle; B stands square to the world, a box on A's right or a capsule whose axis
    // lies across A's top, 0.05 inside it. B's face is farther out than A's by (1 - cos angle) times 1 and 0.95: by
    // 0.0002 and 0.00019 at 0.02, by 0.0008 and 0.00076 at 0.04, on either side of the 0.0005 that A is preferred by.
    const float c = std::cos(0.02f);
    const float s = std::sin(0.02f);
    for (const Case& k : {Case{false, 0.02f, {-c, -s}}, Case{false, 0.04f, {-1, 0}}, Case{true, 0.02f, {s, -c}},
                          Case{true, 0.04f, {0, -1}}}) {
        SCOPED_TRACE(testing::Message() << (k.capsule ? "capsule " : "box ") << k.angle);
        const ColliderRef box = Collider::Create(BoxGeometry{{1, 1}});
        const ColliderRef capsule = Collider::Create(CapsuleGeometry{{-0.5f, 0}, {0.5f, 0}, 0.25f});
        const Manifold manifold = k.capsule
                                      ? ManifoldQueries::ConvexConvex(*box, *capsule, {{}, k.angle}, {{0, 0.45f}, 0}, 0)
                                      : ManifoldQueries::ConvexConvex(*box, *box, {{}, k.angle}, {{1, 0}, 0}, 0);
        ASSERT_GT(manifold.NumContacts, 0);
        EXPECT_THAT(manifold.Normal, IsAt(k.normal.x, k.normal.y));
    }
}

TEST(Manifolds, TwoCirclesAreAsFarApartAsTheSquareOverTheRootOfTheirGap)
{
    // 18 / sqrt(18) is 4.24264097, a bit more than sqrt(18) itself.
    const ColliderRef circle = Collider::Create(CircleGeometry{{}, 1});
    const Manifold manifold = ManifoldQueries::SphereSphere(*circle, *circle, {{3, 3}, 0}, {}, 5);
    ASSERT_EQ(manifold.NumContacts, 1);
    EXPECT_EQ(manifold.Points[0].Distance, 2.24264097f);
    EXPECT_EQ(ManifoldQueries::ConvexConvex(*circle, *circle, {{3, 3}, 0}, {}, 5).Points[0].Distance, 2.24264097f);
    EXPECT_THAT(manifold.Normal, IsAt(0.70710678f, 0.70710678f));

    const Manifold coincident = ManifoldQueries::SphereSphere(*circle, *circle, {}, {}, 0);
    EXPECT_EQ(coincident.Normal, Vector2(0, 1));
    EXPECT_EQ(coincident.Points[0].Distance, -2);
}

TEST(Manifolds, ABevelledBoxMeetsACircleAtItsRoundedOutline)
{
    // A box of 2 by 2 with its corners rounded by 0.2, so that its core's corner is at (0.8, 0.8), and a circle of 0.5.
    const ColliderRef box = Collider::Create(BoxGeometry{{2, 2}, {}, 0, 0.2f});
    const ColliderRef circle = Collider::Create(CircleGeometry{{}, 0.5f});
    struct Case {
        Vector2 at;
        float gap;
    };
    for (const Case& c : {Case{{2, 0}, 0.5f}, Case{{0, -1.25f}, -0.25f}, Case{{2, 2}, 1.2f * std::sqrt(2.0f) - 0.7f}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        const Manifold manifold = ManifoldQueries::ConvexConvex(*box, *circle, {}, {c.at, 0}, 3);
        ASSERT_EQ(manifold.NumContacts, 1);
        EXPECT_NEAR(manifold.contacts()[0].Distance, c.gap, 1e-4);
    }
}

TEST(Manifolds, RoundShapesGiveTheTrueGapOutsideAndAWayOutInside)
{
    constexpr float kReach = 0.3f;
    for (uint32_t seed = 0; seed < 8 * kScenes; ++seed) {
        SCOPED_TRACE(seed);
        RandomScene scene(seed);
        const PhysicsBody a = scene.Body(0.6f);
        const PhysicsBody b = scene.Body(0.6f);
        if (!a.Collider->IsRound() && !b.Collider->IsRound()) {
            continue;
        }
        const float gap = Outline(a).DistanceTo(Outline(b));
        const Manifold manifold =
            ManifoldQueries::ConvexConvex(*a.Collider, *b.Collider, a.WorldTransform, b.WorldTransform, kReach);
        ASSERT_EQ(manifold.NumContacts > 0, gap < kReach);
        if (manifold.NumContacts == 0) {
            continue;
        }
        const ContactPoint deepest = std::ranges::min(manifold.contacts(), {}, &ContactPoint::Distance);
        ASSERT_NEAR(Length(manifold.Normal), 1, 1e-4);
        if (gap > -0.09f) {
            EXPECT_NEAR(deepest.Distance, gap, 2e-3);
            EXPECT_NEAR(Outline(b).DistanceTo(deepest.Position), 0, 2e-3);
            EXPECT_NEAR(Outline(a, manifold.Normal * (0.05f - gap)).DistanceTo(Outline(b)), 0.05, 5e-3);
        } else {
            EXPECT_LT(deepest.Distance, -0.08f);
        }
    }
}

} // namespace
} // namespace Rook::Fix2D::Tests
