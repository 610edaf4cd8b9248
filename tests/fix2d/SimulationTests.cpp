#include "Arena.h"
#include "engine/core/Arithmetic.h"
#include "engine/entities/EntityComponents.h"
#include "engine/entities/Jobs.h"
#include "fix2d/queries/ManifoldQueries.h"
#include "fix2d/simulation/DefaultSimulation.h"
#include "support/engine/EngineTest.h"

#include <bit>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace Rook::Fix2D::Tests {
namespace {

using enum PhysicsCallbacks::Phase;

class SimulationTest : public Testing::EngineTest, public Arena {};

TEST_F(SimulationTest, ABodyTurnedManyTimesOverComesOutOfAStepAtItsAngleWithinOneTurn)
{
    constexpr float kTurn = 6.2831853f;
    for (const float turns : {3.0f, -3.0f}) {
        SCOPED_TRACE(turns);
        const Entity box = AddMoving(Box({1, 1}), {10 * turns, 0});
        world.Set(box, Rotation2D{turns * kTurn + 0.5f});
        Step();
        EXPECT_NEAR(world.Get<Rotation2D>(box).Value, 0.5f, 1e-3f);
    }
}

TEST_F(SimulationTest, GravityAndDampingMoveAFreeBody)
{
    settings.Gravity = {0, -32};
    const Entity falling = AddMoving(Ball(), {}, {32, 0});
    const Entity kinematic = AddMoving(Ball(), {9, 0}, {}, 0);
    world.Add(falling, PhysicsDamping{16, -5});
    world.Set(falling, PhysicsVelocity{{32, 0}, 8});
    Step();
    EXPECT_THAT(PositionOf(falling), IsAt(1, -kStep));
    EXPECT_THAT(VelocityOf(falling), IsAt(16, -0.5f));
    EXPECT_EQ(world.Get<Rotation2D>(falling).Value, 0.25f);
    EXPECT_EQ(world.Get<PhysicsVelocity>(falling).Angular, 8);
    EXPECT_THAT(PositionOf(kinematic), IsAt(9, 0));
}

TEST_F(SimulationTest, EveryShapeComesToRestOnEveryFloorEvenFromInside)
{
    const std::pair<ColliderRef, float> shapesAndHeights[] = {
        {Ball(), 0.5f},
        {Box({1, 0.5f}), 0.25f},
        {Collider::Create(CapsuleGeometry{{-0.5f, 0}, {0.5f, 0}, 0.3f}), 0.3f},
        {Collider::Create(CapsuleGeometry{{}, {}, 0.4f}), 0.4f},
        {Collider::Create(PolygonGeometry{{{-1, -0.2f}, {1, -0.2f}, {0, 0.4f}}}), 0.2f},
    };
    const ColliderRef floors[] = {Box({8, 4}), Collider::Create(PolygonGeometry{{{-4, 2}, {4, 2}, {0, -9}}})};
    for (const auto& [shape, height] : shapesAndHeights) {
        for (const ColliderRef& floor : floors) {
            for (const float start : {2.0f, -0.05f}) {
                SCOPED_TRACE(fmt::format("height {}, floor {}, from {}", height, &floor - floors, start));
                Arena arena;
                arena.settings.Gravity = {0, -10};
                arena.settings.NumSolverIterations = 8;
                arena.AddStatic(floor, {0, -2});
                const Entity body = arena.AddMoving(shape, {0, start});
                arena.world.Add(body, PhysicsDamping{3, 3});
                arena.Step(200);
                EXPECT_NEAR(arena.PositionOf(body).y, height, 0.01);
                EXPECT_THAT(arena.VelocityOf(body), IsAt(0, 0, 0.02f));
            }
        }
    }
}

TEST_F(SimulationTest, CollisionKeepsMomentumAndBouncesByRestitution)
{
    // Head on, friction changes nothing; without it, a contact is made without its modifiers.
    for (const auto& [restitution, friction, light, heavy] : {std::tuple{0.0f, 0.4f, 1.0f, 1.0f},
                                                              {0.5f, 0.4f, -0.5f, 1.5f},
                                                              {1.0f, 0.4f, -2.0f, 2.0f},
                                                              {0.0f, 0.0f, 1.0f, 1.0f},
                                                              {0.5f, 0.0f, -0.5f, 1.5f}}) {
        SCOPED_TRACE(fmt::format("restitution {}, friction {}", restitution, friction));
        Arena arena;
        const Entity a = arena.AddMoving(Ball({.Friction = friction, .Restitution = restitution}), {-2, 0}, {4, 0}, 1);
        const Entity b = arena.AddMoving(Ball({.Friction = friction}), {}, {}, 3);
        arena.Step(20);
        EXPECT_THAT(arena.VelocityOf(a), IsAt(light, 0));
        EXPECT_THAT(arena.VelocityOf(b), IsAt(heavy, 0));
    }
}

TEST_F(SimulationTest, OnlyWhatComesFasterThanAStepOfGravityBounces)
{
    // Gravity adds 0.3125 a step. A falling ball bounces at what it had before that step, times the restitution.
    for (const auto& [restitution, falling, bounce] :
         {std::tuple{1.0f, 0.0f, 0.0f}, {0.5f, -4.0f, 2.0f}, {1.0f, -4.0f, 4.0f}, {0.0f, -4.0f, 0.0f}}) {
        SCOPED_TRACE(fmt::format("restitution {}, falling at {}", restitution, falling));
        Arena arena;
        arena.settings.Gravity = {0, -10};
        arena.AddStatic(Box({100, 2}), {0, -1});
        const Entity ball = arena.AddMoving(Ball({.Restitution = restitution}), {0, 0.5f}, {0, falling});
        arena.Step();
        EXPECT_THAT(arena.VelocityOf(ball), IsAt(0, bounce, 1e-5f));
    }
}

TEST_F(SimulationTest, FrictionSlowsABoxAndSetsABallRolling)
{
    settings.Gravity = {0, -10};
    settings.NumSolverIterations = 20;
    AddStatic(Box({100, 2}), {0, -1});
    const Entity box = AddMoving(Box({2, 0.5f}), {-20, 0.25f}, {6, 0});
    const Entity ball = AddMoving(Ball(), {0, 0.5f}, {6, 0});
    Step(32);
    EXPECT_NEAR(VelocityOf(box).x, 6 - 0.4 * 10, 0.15);
    // A disc that has stopped slipping keeps two thirds of its speed.
    EXPECT_NEAR(VelocityOf(ball).x, 4, 0.02);
    EXPECT_NEAR(world.Get<PhysicsVelocity>(ball).Angular, -8, 0.1);
}

TEST_F(SimulationTest, ABounceLosesWhatGravityWouldTakeOverTheGapItStartsFrom)
{
    // A ball falling at 4 from a gap d comes back at the root of 4 * 4 - 2 * 10 * d.
    for (const auto& [gap, bounce] : {std::pair{0.0f, 4.0f}, {0.05f, 3.8729833f}, {0.1f, 3.7416574f}}) {
        SCOPED_TRACE(gap);
        Arena arena;
        arena.settings.Gravity = {0, -10};
        arena.AddStatic(Box({100, 2}), {0, -1});
        const Entity ball = arena.AddMoving(Ball({.Restitution = 1}), {0, 0.5f + gap}, {0, -4});
        arena.Step();
        EXPECT_THAT(arena.VelocityOf(ball), IsAt(0, bounce, 1e-5f));
    }
}

/// Under gravity, a floor of far more friction than what lands on it can use.
void LayARoughFloor(Arena& arena, int32_t iterations)
{
    arena.settings.Gravity = {0, -10};
    arena.settings.NumSolverIterations = iterations;
    arena.AddStatic(Arena::Box({100, 2}, {.Friction = 100}), {0, -1});
}

TEST_F(SimulationTest, ABounceTakesAQuarterOfFrictionsGripAtEachIteration)
{
    // A box that cannot turn lands at (4, -4) on a rough floor: without a bounce, one iteration stops its slide; with
    // one, each iteration takes a quarter of what is left of it. Tilted, it lands on a corner, and one of the contact's
    // two points bouncing is enough.
    struct Case {
        int32_t iterations;
        float restitution, tilt, slide, rise;
    };
    for (const Case& c : {Case{1, 0, 0, 0, 0}, Case{4, 0, 0, 0, 0}, Case{1, 1, 0, 3, 4}, Case{2, 1, 0, 2.25f, 4},
                          Case{4, 1, 0, 1.265625f, 4}, Case{1, 1, 0.2f, 3, 4}, Case{1, 1, -0.2f, 3, 4}}) {
        SCOPED_TRACE(fmt::format("{} iterations, restitution {}, tilt {}", c.iterations, c.restitution, c.tilt));
        Arena arena;
        LayARoughFloor(arena, c.iterations);
        const float height = 0.5f * (std::cos(c.tilt) + std::sin(std::abs(c.tilt)));
        const Entity box =
            arena.AddMoving(Box({1, 1}, {.Friction = 100, .Restitution = c.restitution}), {0, height}, {4, -4});
        arena.world.Set(box, Rotation2D{c.tilt});
        arena.world.Set(box, PhysicsMass{.InverseMass = 1});
        arena.Step();
        EXPECT_THAT(arena.VelocityOf(box), IsAt(c.slide, c.rise, 1e-5f));
    }
}

TEST_F(SimulationTest, ABoxSlidingOnTwoPointsOfARoughFloorStopsSlidingWhereTheirMiddleLies)
{
    // Friction grips the middle of the two points: the box tips over it rather than stopping whole.
    for (const float height : {0.5f, 2.0f}) {
        SCOPED_TRACE(height);
        Arena arena;
        LayARoughFloor(arena, 1);
        const Entity box = arena.AddMoving(Box({1, height}, {.Friction = 100}), {0, height / 2}, {4, 0});
        arena.Step();
        const float turning = arena.world.Get<PhysicsVelocity>(box).Angular;
        EXPECT_GT(arena.VelocityOf(box).x, 1);
        EXPECT_NEAR(arena.VelocityOf(box).x + turning * height / 2, 0, 1e-5f);
    }
}

TEST_F(SimulationTest, FrictionSlowsASlidingBoxAsMuchWhetherItIsBouncyOrNotAndLeavesItFlat)
{
    for (const float restitution : {0.0f, 0.5f}) {
        SCOPED_TRACE(restitution);
        Arena arena;
        arena.settings.Gravity = {0, -10};
        arena.settings.NumSolverIterations = 20;
        arena.AddStatic(Box({100, 2}), {0, -1});
        const Entity box = arena.AddMoving(Box({2, 0.5f}, {.Restitution = restitution}), {-20, 0.25f}, {6, 0});
        arena.Step(32);
        // A second of friction at 0.4 of its weight.
        EXPECT_NEAR(arena.VelocityOf(box).x, 6 - 0.4 * 10, 0.15);
        EXPECT_NEAR(arena.world.Get<Rotation2D>(box).Value, 0, 1e-3);
        EXPECT_NEAR(arena.world.Get<PhysicsVelocity>(box).Angular, 0, 0.01);
    }
}

TEST_F(SimulationTest, ACollisionEventsImpulseIsThatOfEveryPointOfTheContact)
{
    // A box of mass 3 touches a wall and comes flat at 2 against it: two points, which together stop it.
    const Entity wall = AddStatic(Box({1, 9}, {.Flags = MaterialFlags::EnableCollisionEvents}), {1, 0});
    const Entity box = AddMoving(Box({1, 1}), {}, {2, 0}, 3);
    Step();
    ASSERT_EQ(simulation().CollisionEvents().size(), 1u);
    const CollisionEvent collision = simulation().CollisionEvents()[0];
    EXPECT_EQ(std::pair(collision.EntityA, collision.EntityB), std::pair(box, wall));
    EXPECT_EQ(collision.CalculateDetails(physics.PhysicsWorld).EstimatedContactPointPositions.size(), 2u);
    EXPECT_NEAR(collision.SolverImpulse, 3 * 2, 0.1) << "within what the solver leaves of a resting overlap";
}

TEST_F(SimulationTest, StabilizationStopsOnlyACreepingBody)
{
    // A body's contacts are counted once a step, however many iterations go over them.
    for (const int32_t iterations : {2, 4}) {
        SCOPED_TRACE(fmt::format("{} iterations", iterations));
        Arena arena;
        arena.settings.Gravity = {0, -32};
        arena.settings.NumSolverIterations = iterations;
        arena.AddStatic(Box({100, 2}, {.Friction = 0}), {0, -1});
        const Entity creeping = arena.AddMoving(Ball(), {0, 0.5f}, {0.09f, 0});
        const Entity sliding = arena.AddMoving(Ball(), {5, 0.5f}, {0.11f, 0});
        // A body in two contacts is let off more: below a quarter of a step's gravity.
        const Entity creepingPair[] = {arena.AddMoving(Ball(), {10, 0.5f}, {0.24f, 0}),
                                       arena.AddMoving(Ball(), {11, 0.5f}, {0.24f, 0})};
        const Entity slidingPair[] = {arena.AddMoving(Ball(), {20, 0.5f}, {0.26f, 0}),
                                      arena.AddMoving(Ball(), {21, 0.5f}, {0.26f, 0})};
        arena.Step();
        EXPECT_THAT(arena.VelocityOf(creeping), IsAt(0, 0));
        EXPECT_THAT(arena.VelocityOf(sliding), IsAt(0.11f, 0));
        for (int32_t i = 0; i < 2; ++i) {
            EXPECT_THAT(arena.VelocityOf(creepingPair[i]), IsAt(0, 0));
            EXPECT_THAT(arena.VelocityOf(slidingPair[i]), IsAt(0.26f, 0));
        }
    }
}

TEST_F(SimulationTest, StabilizationStopsTheSmallSpinOnlyOfABodyItHasStoppedAndThatHasSeveralContacts)
{
    // Boxes of one by one fall sideways at 10 in a row along gravity, 0.05 apart, so that each neighbour is a contact
    // that never pushes. One step of gravity is 1: the middle box, in two contacts, is stopped across gravity below
    // 0.25, and then its spin below sqrt(0.01 * 0.25^2 / 0.5), 0.0354, the corner's reach being sqrt(0.5). A box with
    // one neighbour is stopped below 0.1, not at it, and never stopped turning.
    struct Case {
        int32_t neighbours;
        float across, spin;
        float expectedAcross, expectedSpin;
    };
    for (const Case& c : {Case{2, 0.2f, 0.03f, 0, 0}, Case{2, 0.2f, 0.04f, 0, 0.04f}, Case{2, 0.3f, 0.03f, 0.3f, 0.03f},
                          Case{1, 0.05f, 0.01f, 0, 0.01f}, Case{1, 0.1f, 0.01f, 0.1f, 0.01f}}) {
        SCOPED_TRACE(fmt::format("{} neighbours, across {} spin {}", c.neighbours, c.across, c.spin));
        Arena arena;
        arena.settings.Gravity = {-32, 0};
        const Entity box = arena.AddMoving(Box({1, 1}), {});
        arena.world.Set(box, PhysicsVelocity{{-10, c.across}, c.spin});
        arena.AddMoving(Box({1, 1}), {1.05f, 0}, {-10, c.across});
        if (c.neighbours == 2) {
            arena.AddMoving(Box({1, 1}), {-1.05f, 0}, {-10, c.across});
        }
        arena.Step();
        EXPECT_NEAR(arena.VelocityOf(box).x, -11, 1e-5f);
        EXPECT_NEAR(arena.VelocityOf(box).y, c.expectedAcross, 1e-6f);
        EXPECT_NEAR(arena.world.Get<PhysicsVelocity>(box).Angular, c.expectedSpin, 1e-6f);
    }
}

TEST_F(SimulationTest, AKinematicBodyIsNeverStopped)
{
    // Kinematic boxes that fall like those above, whose contacts count because they may raise events.
    settings.Gravity = {-32, 0};
    const PhysicsMaterial material{.Flags = MaterialFlags::EnableCollisionEvents};
    Entity row[3];
    for (int32_t i = 0; i < 3; ++i) {
        row[i] = AddMoving(Box({1, 1}, material), {1.05f * static_cast<float>(i), 0}, {}, 0);
        world.Add(row[i], PhysicsGravity{1});
        world.Set(row[i], PhysicsVelocity{{-10, 0.05f}, 0.01f});
    }
    Step();
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_THAT(VelocityOf(row[i]), IsAt(-11, 0.05f));
        EXPECT_EQ(world.Get<PhysicsVelocity>(row[i]).Angular, 0.01f);
    }
}

TEST_F(SimulationTest, ABodyInManyContactsTurnsLessFromTheSecondIterationOn)
{
    // Balls of mass 1 slide at 10 on a floor of friction 0.5, side by side 0.05 apart, so that only the floor pushes.
    // The floor's push is 1, so each of n iterations gives a friction of 0.5 / n, which turns a ball by its inverse
    // inertia 8 times its radius 0.5 times that: 2 / n. From the second iteration on, a ball in k contacts turns by
    // 1 / ((k - 1) * 0.2 * factor + 1) of that.
    struct Case {
        int32_t iterations;
        float factor;
        float expectedSpin[3];
    };
    for (const Case& c : {Case{1, 1, {-2, -2, -2}}, Case{4, 0, {-2, -2, -2}},
                          Case{4, 1, {-0.5f * (1 + 3 / 1.2f), -0.5f * (1 + 3 / 1.4f), -0.5f * (1 + 3 / 1.2f)}},
                          Case{2, 5, {-1 - 1 / 2.0f, -1 - 1 / 3.0f, -1 - 1 / 2.0f}}}) {
        SCOPED_TRACE(fmt::format("{} iterations, factor {}", c.iterations, c.factor));
        Arena arena;
        arena.settings.Gravity = {0, -32};
        arena.settings.NumSolverIterations = c.iterations;
        arena.settings.SolverStabilizationHeuristicSettings.InertiaScalingFactor = c.factor;
        arena.AddStatic(Box({100, 2}, {.Friction = 0.5f}), {0, -1});
        const Entity alone = arena.AddMoving(Ball({.Friction = 0.5f}), {-20, 0.5f}, {10, 0});
        Entity row[3];
        for (int32_t i = 0; i < 3; ++i) {
            row[i] = arena.AddMoving(Ball({.Friction = 0.5f}), {1.05f * static_cast<float>(i), 0.5f}, {10, 0});
        }
        arena.Step();
        EXPECT_NEAR(arena.world.Get<PhysicsVelocity>(alone).Angular, -2, 1e-5f);
        for (int32_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(arena.VelocityOf(row[i]).x, 9.5f, 1e-5f);
            EXPECT_NEAR(arena.world.Get<PhysicsVelocity>(row[i]).Angular, c.expectedSpin[i], 1e-5f);
        }
    }
}

TEST_F(SimulationTest, OverlapIsUndoneGentlyBetweenBodiesAndAtOnceByAWall)
{
    for (const float friction : {0.4f, 0.0f}) {
        SCOPED_TRACE(fmt::format("friction {}", friction));
        Arena arena;
        const Entity a = arena.AddMoving(Ball({.Friction = friction}), {});
        arena.AddMoving(Ball({.Friction = friction}), {0.25f, 0});
        const Entity inWall = arena.AddMoving(Ball({.Friction = friction}), {10, 0});
        arena.AddStatic(Box({1, 9}, {.Friction = friction}), {10.25f, 0});
        arena.Step();
        EXPECT_THAT(arena.VelocityOf(a), IsAt(-1.5f, 0));
        EXPECT_THAT(arena.PositionOf(inWall), IsAt(9.25f, 0));
    }
}

TEST_F(SimulationTest, EventsStayUntilTheNextStep)
{
    const Entity wall = AddStatic(Box({1, 9}, {.Flags = MaterialFlags::EnableCollisionEvents}), {1, 0});
    const Entity ball = AddMoving(Ball(), {}, {2, 0}, 3);
    const Entity zone =
        AddStatic(Ball({.Flags = MaterialFlags::IsTrigger | MaterialFlags::EnableCollisionEvents}), {20, 0});
    const Entity ghost = AddMoving(Ball(), {20, 1.05f}, {0, -2}, 0);
    AddMoving(Ball(), {20, -1.05f}, {0, -2});
    Step();
    world.Simulate(kStep / 4);

    ASSERT_EQ(simulation().CollisionEvents().size(), 1u);
    const CollisionEvent collision = simulation().CollisionEvents()[0];
    EXPECT_EQ(std::pair(collision.EntityA, collision.EntityB), std::pair(ball, wall));
    EXPECT_THAT(collision.Normal, IsAt(-1, 0));
    const CollisionEvent::Details details = collision.CalculateDetails(physics.PhysicsWorld);
    EXPECT_NEAR(details.EstimatedImpulse, 6, 1e-4);
    EXPECT_THAT(details.AverageContactPointPosition(), IsAt(0.5f, 0));
    {
        // Had the ball of mass 3 still been coming at 4 a second, stopping it would have taken 12 more.
        MotionVelocity& velocity = physics.PhysicsWorld.BodyMotionVelocity()[collision.BodyIndexA];
        const MotionVelocity kept = velocity;
        velocity.LinearVelocity = {4, 0};
        EXPECT_NEAR(collision.CalculateDetails(physics.PhysicsWorld).EstimatedImpulse, 18, 1e-3);
        velocity = kept;
    }

    ASSERT_EQ(simulation().TriggerEvents().size(), 1u) << "the ball that moves away raises none";
    EXPECT_EQ(std::pair(simulation().TriggerEvents()[0].EntityA, simulation().TriggerEvents()[0].EntityB),
              std::pair(ghost, zone));
    EXPECT_THAT(VelocityOf(ghost), IsAt(0, -2));

    world.Destroy(wall);
    Step();
    EXPECT_TRUE(simulation().CollisionEvents().empty());
}

TEST_F(SimulationTest, AnOverlapIsMetWhereItStandsOnTheBodyThatComes)
{
    // The ball is 0.1 into the wall. Coming on, it met it at its own deepest point; going away, at the wall's face.
    for (const auto& [speed, met] : {std::pair{2.0f, 0.6f}, {-2.0f, 0.5f}}) {
        SCOPED_TRACE(speed);
        Arena arena;
        arena.AddStatic(Box({1, 9}, {.Flags = MaterialFlags::EnableCollisionEvents}), {1, 0});
        arena.AddMoving(Ball(), {0.1f, 0}, {speed, 0});
        arena.Step();
        ASSERT_EQ(arena.simulation().CollisionEvents().size(), 1u);
        const CollisionEvent::Details details =
            arena.simulation().CollisionEvents()[0].CalculateDetails(arena.physics.PhysicsWorld);
        EXPECT_THAT(details.EstimatedContactPointPositions, testing::ElementsAre(IsAt(met, 0, 1e-5f)));
    }
}

TEST_F(SimulationTest, PointsPastTheToleranceAreReportedOnlyWhenNoneIsNearAndThenOnlyTheClosest)
{
    // A ball's event against a wall, its contact then given two points at these distances and no approach, so that
    // each point stays where it stands: those within 0.1 are reported, or else the nearest alone. Coming on at 1 unit
    // a second, the points' distances shrink by less than a step's way, and the nearest, still too far, is reported
    // where the narrow phase put it, not where it would stand at the impact.
    AddStatic(Box({1, 9}, {.Flags = MaterialFlags::EnableCollisionEvents}), {1, 0});
    AddMoving(Ball(), {}, {2, 0});
    Step();
    ASSERT_EQ(simulation().CollisionEvents().size(), 1u);
    const Vector2 low{0.5f, -1};
    const Vector2 high{0.5f, 1};
    struct Case {
        float low, high;
        std::vector<Vector2> reported;
        float approach = 0;
    };
    const Case cases[] = {
        {0.3f, 0.2f, {high}},
        {0.2f, 0.3f, {low}},
        {0.05f, 0.2f, {low}},
        {0.2f, 0.1f, {high}},
        {0.1f, -0.05f, {low, high}},
        {0.3f, 0.2f, {high}, 1},
        // Coming on at 4, a step's way of 0.125 brings both within 0.1 by the impact, where each is reported.
        {0.2f, 0.15f, {{0.425f, -1}, {0.475f, 1}}, 4},
        // Of two as far, the first.
        {0.2f, 0.2f, {low}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} and {}, coming on at {}", c.low, c.high, c.approach));
        CollisionEvent event = simulation().CollisionEvents()[0];
        event.InputVelocityA = {-event.Normal * c.approach, 0};
        event.InputVelocityB = {};
        event.NarrowPhaseContacts = {2, event.Normal, {ContactPoint{low, c.low}, ContactPoint{high, c.high}}};
        std::vector<testing::Matcher<Vector2>> expected;
        for (const Vector2 point : c.reported) {
            expected.push_back(IsAt(point.x, point.y));
        }
        EXPECT_THAT(event.CalculateDetails(physics.PhysicsWorld).EstimatedContactPointPositions,
                    testing::ElementsAreArray(expected));
    }
}

TEST_F(SimulationTest, EventsComeInThePairsOrder)
{
    std::vector<Entity> touched;
    for (int32_t i = 0; i < 100; ++i) {
        touched.push_back(AddMoving(Ball(), {3.0f * static_cast<float>(i * 37 % 100), 0}));
    }
    AddStatic(Box({900, 1}, {.Flags = MaterialFlags::IsTrigger}), {});
    Step();
    EXPECT_TRUE(std::ranges::equal(simulation().TriggerEvents(), touched, {}, &TriggerEvent::EntityA));
}

TEST_F(SimulationTest, KinematicPairOnlyRaisesEventsAndADisabledMaterialNothing)
{
    AddMoving(Ball({.Flags = MaterialFlags::EnableCollisionEvents}), {}, {}, 0);
    const Entity kinematic = AddMoving(Ball(), {0.5f, 0}, {-1, 0}, 0);
    const Entity phantom = AddMoving(Ball({.Flags = MaterialFlags::DisableCollisions}), {0, 0.5f});
    Step();
    ASSERT_EQ(simulation().CollisionEvents().size(), 1u);
    EXPECT_EQ(simulation().CollisionEvents()[0].CalculateDetails(physics.PhysicsWorld).EstimatedImpulse, 0);
    EXPECT_THAT(VelocityOf(kinematic), IsAt(-1, 0));
    EXPECT_THAT(VelocityOf(phantom), IsAt(0, 0));
}

TEST_F(SimulationTest, ABodyThatCanOnlyTurnIsNotPushedHeadOn)
{
    AddStatic(Box({100, 2}), {0, -1});
    const Entity wheel = AddMoving(Ball(), {0, 0.45f}, {0, -1});
    world.Set(wheel, PhysicsMass{.InverseMass = 0, .InverseInertia = 1});
    Step();
    EXPECT_THAT(VelocityOf(wheel), IsAt(0, -1));
    EXPECT_EQ(world.Get<PhysicsVelocity>(wheel).Angular, 0);
}

TEST_F(SimulationTest, ACallbackBeforeTheJacobiansRunsInTheStepOnSeveralWorkersToo)
{
    // Enough moving bodies for two workers' slices, in touching pairs.
    Jobs::SetWorkerCount(2);
    for (int32_t i = 0; i < PhysicsWorld::kBodiesPerWorker; ++i) {
        const Vector2 at{static_cast<float>(i % 64) * 3, static_cast<float>(i / 64) * 3};
        AddMoving(Ball(), at);
        AddMoving(Ball(), at + Vector2{0.5f, 0});
    }
    for (const PhysicsCallbacks::Phase phase : {PostCreateOverlapBodies, PostCreateContacts}) {
        SCOPED_TRACE(static_cast<int32_t>(phase));
        int32_t calls = 0;
        physics.ScheduleCallback(phase, [&](PhysicsWorld&) { ++calls; });
        Step();
        ASSERT_GT(physics.PhysicsWorld.SliceCount(), 1);
        EXPECT_EQ(calls, 1);
    }
    Jobs::SetWorkerCount(0);
}

TEST_F(SimulationTest, CallbacksRunOnceInPhaseOrderAndMayChangeTheStep)
{
    const Entity doomed = AddMoving(Ball(), {9, 9});
    const Entity pusher = AddMoving(Ball({.Flags = MaterialFlags::EnableMassFactors}), {}, {2, 0});
    const Entity pushed = AddMoving(Ball(), {1, 0});
    std::string trace;
    for (int32_t phase = 7; phase >= 0; --phase) {
        physics.ScheduleCallback(static_cast<PhysicsCallbacks::Phase>(phase),
                                 [&, phase](PhysicsWorld&) { trace += std::to_string(phase); });
    }
    physics.ScheduleCallback(PostCreateConstraints, [&](PhysicsWorld&) {
        static_cast<DefaultSimulation&>(simulation()).WorkItems()[0].modifiers[0].MassFactors.InverseMassFactorA = 0;
        world.Destroy(doomed);
    });
    Step();
    // The pusher does not give way, and each of the two iterations halves the difference.
    EXPECT_THAT(VelocityOf(pusher), IsAt(2, 0));
    EXPECT_THAT(VelocityOf(pushed), IsAt(1.5f, 0));
    Step();
    EXPECT_EQ(trace, "01234567");

    // A callback may schedule others: one of a later phase runs in the same step, one of its own phase does not.
    trace.clear();
    physics.ScheduleCallback(PreStepSimulation, [&](PhysicsWorld&) {
        trace += "a";
        physics.ScheduleCallback(PreStepSimulation, [&](PhysicsWorld&) { trace += "b"; });
        physics.ScheduleCallback(PostExport, [&](PhysicsWorld&) { trace += "c"; });
    });
    Step();
    Step();
    EXPECT_EQ(trace, "ac");
}

TEST_F(SimulationTest, AContactsInertiaFactorsTurnEachBodyByItsOwn)
{
    // A box that strikes another below its middle turns both, unless a factor of 0 holds the struck one's turn.
    const Entity striker = AddMoving(Box({1, 1}, {.Flags = MaterialFlags::EnableMassFactors}), {}, {2, 0});
    const Entity struck = AddMoving(Box({1, 1}), {1, 0.6f});
    physics.ScheduleCallback(PostCreateConstraints, [&](PhysicsWorld&) {
        static_cast<DefaultSimulation&>(simulation()).WorkItems()[0].modifiers[0].MassFactors.InverseInertiaFactorB = 0;
    });
    Step();
    EXPECT_NE(world.Get<PhysicsVelocity>(striker).Angular, 0);
    EXPECT_EQ(world.Get<PhysicsVelocity>(struck).Angular, 0);
    EXPECT_GT(VelocityOf(struck).x, 0) << "pushed all the same";
}

TEST_F(SimulationTest, ASurfaceVelocityCarriesWhatLandsOnItItsOwnWay)
{
    // The moving body is A and the floor B: friction works the body's velocity against the floor towards it.
    AddStatic(Box({100, 2}, {.Flags = MaterialFlags::EnableSurfaceVelocity}), {0, -1});
    const Entity ball = AddMoving(Ball(), {0, 0.45f}, {0, -1});
    physics.ScheduleCallback(PostCreateConstraints, [&](PhysicsWorld&) {
        static_cast<DefaultSimulation&>(simulation()).WorkItems()[0].modifiers[0].SurfaceVelocity = {1, 0};
    });
    Step();
    EXPECT_GT(VelocityOf(ball).x, 0);
}

TEST_F(SimulationTest, AFloorPushingOutABallThatAWallStoppedRollsItForTheSpeedItCameWith)
{
    // Sunk into the floor, the ball is pushed out faster than it fell, so friction works on its velocity from before
    // the step's contacts, less what they turned about. The first iteration's floor stops its slip and the wall its
    // speed; a speed brought to nothing has turned about nothing, so the second iteration's floor reads the speed it
    // came with again and rolls it further.
    const auto spin = [](int32_t iterations) {
        Arena arena;
        arena.settings.Gravity = {0, -10};
        arena.settings.NumSolverIterations = iterations;
        arena.AddStatic(Box({100, 2}), {0, -1});
        arena.AddStatic(Box({2, 100}), {1.5f, 0});
        const Entity ball = arena.AddMoving(Ball(), {0, 0.3f}, {2, 0});
        arena.Step();
        EXPECT_EQ(arena.VelocityOf(ball).x, 0) << "stopped by the wall";
        return arena.world.Get<PhysicsVelocity>(ball).Angular;
    };
    EXPECT_LT(spin(2), spin(1));
}

TEST_F(SimulationTest, ABallThatABouncyWallTurnedBackIsRolledByTheFloorOnlyOnce)
{
    // As above, but the wall turns the ball back. A speed that has changed sign is no speed to the friction that reads
    // the velocity from before the step, along the floor (the ball's x) as along the wall (its y, which the floor's
    // push turned up): once the first iteration has bounced it, later ones find no slip to roll it by.
    for (const float restitution : {0.5f, 1.0f}) {
        SCOPED_TRACE(fmt::format("restitution {}", restitution));
        const auto spin = [restitution](int32_t iterations) {
            Arena arena;
            arena.settings.Gravity = {0, -10};
            arena.settings.NumSolverIterations = iterations;
            arena.AddStatic(Box({100, 2}), {0, -1});
            arena.AddStatic(Box({2, 100}, {.Restitution = restitution}), {1.5f, 0});
            const Entity ball = arena.AddMoving(Ball({.Restitution = restitution}), {0, 0.3f}, {2, 0});
            arena.Step();
            EXPECT_LT(arena.VelocityOf(ball).x, 0) << "turned back by the wall";
            return arena.world.Get<PhysicsVelocity>(ball).Angular;
        };
        const float once = spin(1);
        EXPECT_LT(once, 0) << "rolled forwards";
        EXPECT_EQ(spin(2), once);
        EXPECT_EQ(spin(3), once);
    }
}

/// A callback that ends one moving entity and makes another keeps their count, but not their order in the query.
TEST_F(SimulationTest, EachBodyGoesBackToItsEntityThoughACallbackReorderedThem)
{
    const Entity gone = AddMoving(Ball(), {0, 0}, {1, 0});
    const Entity up = AddMoving(Ball(), {5, 0}, {0, 1});
    const Entity down = AddMoving(Ball(), {10, 0}, {0, -1});
    Entity made;
    physics.ScheduleCallback(PostSolve, [&](PhysicsWorld&) {
        world.Destroy(gone);
        made = AddMoving(Ball(), {20, 0}, {3, 0});
    });
    Step();
    EXPECT_THAT(PositionOf(up), IsAt(5, kStep));
    EXPECT_THAT(PositionOf(down), IsAt(10, -kStep));
    EXPECT_THAT(PositionOf(made), IsAt(20, 0));
    EXPECT_THAT(VelocityOf(made), IsAt(3, 0));
}

TEST_F(SimulationTest, StaticTreeFollowsItsEntities)
{
    const auto bodiesAt = [&](Vector2 point) {
        Step(2);
        std::vector<int32_t> found;
        physics.PhysicsWorld.OverlapAabb({{point, point}}, found);
        return found;
    };
    const Entity wall = AddStatic(Ball(), {});
    EXPECT_EQ(bodiesAt({}), std::vector{0});

    world.Set(wall, Position2D({5, 0}));
    const Entity mover = AddMoving(Ball(), {-9, 0}, {64, 0});
    EXPECT_EQ(bodiesAt({5, 0}), std::vector{physics.GetPhysicsBodyIndex(wall)});

    world.Destroy(wall);
    AddStatic(Ball(), {7, 0});
    settings.SynchronizeCollisionWorld = true;
    EXPECT_EQ(bodiesAt({7, 0}), std::vector{1});
    EXPECT_EQ(physics.GetPhysicsBodyIndex(wall), -1);
    EXPECT_EQ(physics.GetPhysicsBody(mover).WorldTransform.Translation, PositionOf(mover));
}

TEST_F(SimulationTest, AStaticBodyUnderAParentStandsAtTheOriginWhateverItsPlace)
{
    const Entity parent = world.Create(Position2D({3, 0}));
    const Entity child = AddStatic(Ball(), {5, 0});
    world.Add(child, Engine::ParentLink{parent});
    Step();
    const auto bodiesAt = [&](Vector2 point) {
        std::vector<int32_t> found;
        physics.PhysicsWorld.OverlapAabb({{point, point}}, found);
        return found;
    };
    EXPECT_THAT(bodiesAt({5, 0}), ::testing::IsEmpty());
    EXPECT_EQ(bodiesAt({}), std::vector{physics.GetPhysicsBodyIndex(child)});
}

TEST_F(SimulationTest, InterpolatesBetweenStepsAndSnapsOnce)
{
    const Entity body = AddMoving(Ball(), {}, {32, 0});
    const auto shownAfter = [&](float steps) {
        world.Simulate(steps * kStep);
        return world.Get<Position2D>(body).InterpolatedValue.x;
    };
    EXPECT_EQ(shownAfter(1), 0);
    EXPECT_EQ(shownAfter(0.25f), 0.25f);
    world.Edit<Position2D>(body).InterpolateType = Position2D::kSnapOnce;
    EXPECT_EQ(shownAfter(0.25f), 1);
    EXPECT_EQ(shownAfter(0.25f), 0.75f);

    world.Create(PhysicsStepSettings{.SimulationType = SimulationType::None});
    EXPECT_EQ(shownAfter(1), 1);
}

TEST_F(SimulationTest, OwnedColliderGoesAtTheStepAfterItsEntity)
{
    const Entity wall = AddStatic(Ball(), {});
    world.Add(wall, PhysicsColliderBlobOwner{world.Get<PhysicsColliderBlob>(wall).Collider});
    const Weak<Collider> collider = world.Get<PhysicsColliderBlob>(wall).Collider;
    Step();
    world.Destroy(wall);
    EXPECT_TRUE(world.Exists(wall));
    Step();
    EXPECT_FALSE(world.Exists(wall));
    EXPECT_FALSE(collider);
}

/// A heap of every kind of body, run for a few steps. Returns the bits of all that came of it.
std::vector<uint32_t> RunHeap(int32_t count, int32_t workers, const std::function<void(Arena&)>& addMore = {})
{
    Jobs::SetWorkerCount(workers);
    RandomScene scene(4);
    Arena arena;
    arena.settings.Gravity = {0, -10};
    const float reach = std::sqrt(static_cast<float>(count)) / 3;
    std::vector<Entity> bodies;
    for (int32_t i = 0; i < count; ++i) {
        const ColliderRef shape =
            scene.Shape(CollisionFilter::Default(), {scene.Below(3), scene.Between(0, 1), scene.Between(-1, 1)});
        // One in ten starts in a knot, which overflows into the last phase.
        const Vector2 place = scene.Point(i % 10 == 1 ? reach / 6 : reach);
        if (i % 10 == 0) {
            arena.AddStatic(shape, place);
        } else {
            bodies.push_back(arena.AddMoving(shape, place, scene.Point(2), static_cast<float>(scene.Below(9))));
        }
    }
    if (addMore) {
        addMore(arena);
    }

    std::vector<uint32_t> bits;
    for (int32_t step = 0; step < 4; ++step) {
        arena.Step();
        for (const CollisionEvent& event : arena.simulation().CollisionEvents()) {
            bits.insert(bits.end(),
                        {static_cast<uint32_t>(event.EntityB.index), std::bit_cast<uint32_t>(event.SolverImpulse)});
        }
        for (const TriggerEvent& event : arena.simulation().TriggerEvents()) {
            bits.push_back(event.EntityA.index);
        }
    }
    for (const Entity body : bodies) {
        EXPECT_TRUE(PhysicsMath::IsFinite(arena.PositionOf(body)));
        bits.insert(bits.end(), {std::bit_cast<uint32_t>(arena.PositionOf(body).x),
                                 std::bit_cast<uint32_t>(arena.PositionOf(body).y)});
    }
    std::vector<int32_t> inTreeOrder;
    arena.physics.PhysicsWorld.OverlapAabb({{{-reach, -reach}, {reach, reach}}}, inTreeOrder);
    if (!addMore) {
        bits.insert(bits.end(), inTreeOrder.begin(), inTreeOrder.end());
    }
    Jobs::SetWorkerCount(0);
    return bits;
}

TEST_F(SimulationTest, GivesTheSameBitsForAnyNumberOfWorkers)
{
    const std::vector<uint32_t> alone = RunHeap(9500, 1);
    EXPECT_TRUE(RunHeap(9500, 3) == alone);
    EXPECT_TRUE(RunHeap(9500, 8) == alone);
}

TEST_F(SimulationTest, ALargeWorldNumbersItsBodiesByPlaceAndGivesEachEntityItsOwn)
{
    // Apart, so that each goes its own way, and made in an order that has nothing to do with their places.
    constexpr int32_t kSide = 48;
    constexpr float kSpacing = 1.25f;
    struct Made {
        Entity entity;
        Vector2 start;
        Vector2 velocity;
    };
    std::vector<Made> made;
    for (int32_t i = 0; i < kSide * kSide; ++i) {
        const int32_t cell = i * 1237 % (kSide * kSide);
        const Vector2 start(static_cast<float>(cell % kSide) * kSpacing, static_cast<float>(cell / kSide) * kSpacing);
        const Vector2 velocity(static_cast<float>(i % 5) * 0.125f, -static_cast<float>(i % 3) * 0.25f);
        made.push_back({AddMoving(Ball(), start, velocity), start, velocity});
    }
    ASSERT_GE(std::ssize(made), 2 * PhysicsWorld::kBodiesPerWorker);
    Step();

    // A square of 8 by 8 units aligned on 8 holds a run of numbers of its own.
    std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> numbersOfSquare;
    for (const Made& body : made) {
        EXPECT_THAT(PositionOf(body.entity),
                    IsAt(body.start.x + body.velocity.x * kStep, body.start.y + body.velocity.y * kStep));
        const int32_t number = physics.GetPhysicsBodyIndex(body.entity);
        ASSERT_GE(number, 0);
        EXPECT_EQ(physics.PhysicsWorld.AllBodies()[number].Entity, body.entity);
        numbersOfSquare[{Engine::FloorToInt(body.start.x / 8), Engine::FloorToInt(body.start.y / 8)}].push_back(number);
    }
    for (const auto& [square, numbers] : numbersOfSquare) {
        const auto [lowest, highest] = std::ranges::minmax(numbers);
        EXPECT_EQ(highest - lowest + 1, std::ssize(numbers)) << square.first << ", " << square.second;
    }
}

TEST_F(SimulationTest, AColliderGoesWithItsEntityWhenTheBodiesAreNumberedAnew)
{
    const ColliderRef shapes[] = {Ball(), Box({1, 1})};
    constexpr int32_t kCount = 2 * PhysicsWorld::kBodiesPerWorker + 100;
    std::vector<Entity> bodies;
    for (int32_t i = 0; i < kCount; ++i) {
        bodies.push_back(
            AddMoving(shapes[i % 2], {static_cast<float>(i % 48) * 1.25f, static_cast<float>(i / 48) * 1.25f}));
    }
    const Entity gone = AddMoving(Ball(), {-5, -5});
    const Weak<Collider> goneCollider = world.Get<PhysicsColliderBlob>(gone).Collider;
    Step();

    // Each takes the place of another, so that all are numbered otherwise; one gets a collider of its own.
    std::vector<Vector2> places;
    for (const Entity body : bodies) {
        places.push_back(PositionOf(body));
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
        world.Set(bodies[i], Position2D(places[(i + 7) % places.size()]));
    }
    world.Set(bodies[3], PhysicsColliderBlob{Box({2, 1})});
    world.Destroy(gone);
    EXPECT_TRUE(goneCollider) << "its body holds it until the next step";
    Step();

    EXPECT_FALSE(goneCollider);
    for (const Entity body : bodies) {
        ASSERT_EQ(physics.GetPhysicsBody(body).Collider.get(), world.Get<PhysicsColliderBlob>(body).Collider.get());
    }
}

TEST_F(SimulationTest, BodiesThatAreNotFiniteLeaveTheOthersAlone)
{
    const auto addBadBodies = [](Arena& arena) {
        for (const float bad : {NAN, INFINITY, -INFINITY}) {
            for (const ColliderRef& shape : {Ball(), Box({1, 1})}) {
                arena.AddMoving(shape, {bad, 0});
                arena.AddMoving(shape, {}, {0, bad});
                arena.AddStatic(shape, {0, bad});
                arena.world.Set(arena.AddMoving(shape, {}), Rotation2D{bad});
                arena.world.Set(arena.AddMoving(shape, {}), PhysicsVelocity{{}, bad});
            }
        }
    };
    EXPECT_TRUE(RunHeap(300, 1, addBadBodies) == RunHeap(300, 1, [](Arena&) {}));
}

/// The bits that a circles' contact is told by.
std::vector<uint32_t> BitsOf(const Manifold& manifold)
{
    const ContactPoint& point = manifold.Points[0];
    return {static_cast<uint32_t>(manifold.NumContacts), std::bit_cast<uint32_t>(manifold.Normal.x),
            std::bit_cast<uint32_t>(manifold.Normal.y),  std::bit_cast<uint32_t>(point.Position.x),
            std::bit_cast<uint32_t>(point.Position.y),   std::bit_cast<uint32_t>(point.Distance)};
}

TEST_F(SimulationTest, CirclesMadeFourAtATimeTouchWhereAndAsEachPairAlone)
{
    // Circles of several sizes off their bodies' origins, turned and turning, among boxes, a kinematic ball and a
    // static one; pairs of one collider in one place, whose centres meet.
    RandomScene scene(11);
    std::vector<ColliderRef> circles;
    for (int32_t i = 0; i < 5; ++i) {
        circles.push_back(
            Collider::Create(CircleGeometry{scene.Point(0.1f), scene.Between(0.1f, 0.5f)}, CollisionFilter::Default()));
    }
    for (int32_t i = 0; i < 400; ++i) {
        const bool isBox = i % 9 == 4;
        const ColliderRef& shape = isBox ? Box({0.4f, 0.3f}) : circles[scene.Below(5)];
        const Entity body = AddMoving(shape, scene.Point(6), scene.Point(2), i % 11 == 0 ? 0 : 1);
        world.Set(body, PhysicsVelocity{scene.Point(2), scene.Between(-9, 9)});
        if (i % 5 != 0) {
            world.Set(body, Rotation2D{scene.Between(-3, 3)});
        } else if (i % 10 == 0) {
            AddMoving(shape, PositionOf(body));
        }
    }
    AddStatic(circles[0], {});
    AddStatic(Box({1, 1}), {3, 3});

    size_t pairsOfCircles = 0;
    size_t centresMet = 0;
    // By work item and pair: the contacts made, and those that each pair makes alone.
    std::map<std::pair<size_t, size_t>, std::vector<uint32_t>> made;
    std::map<std::pair<size_t, size_t>, std::vector<uint32_t>> alone;
    physics.ScheduleCallback(PostCreateContacts, [&](PhysicsWorld& physicsWorld) {
        const auto circleOf = [&](int32_t body) {
            const Collider* collider = physicsWorld.AllBodies()[body].Collider.get();
            return collider && collider->ColliderType() == ColliderType::Circle ? collider : nullptr;
        };
        const std::span<WorkItem> items = static_cast<DefaultSimulation&>(simulation()).WorkItems();
        for (size_t index = 0; index < items.size(); ++index) {
            const WorkItem& item = items[index];
            for (const Contact& contact : item.contacts) {
                if (circleOf(contact.BodyPair.PhysicsBodyIndexA) && circleOf(contact.BodyPair.PhysicsBodyIndexB)) {
                    made[{index, contact.PairIndex}] = BitsOf(contact.Manifold);
                }
            }
            for (size_t i = 0; i < item.pairs.size(); ++i) {
                const auto [a, b] = item.pairs[i].BodyPair();
                if (!circleOf(a) || !circleOf(b)) {
                    continue;
                }
                // Two bodies that nothing can move make none.
                if (physicsWorld.VelocityOf(a).HasInfiniteInertiaAndMass() &&
                    physicsWorld.VelocityOf(b).HasInfiniteInertiaAndMass()) {
                    continue;
                }
                ++pairsOfCircles;
                const PhysicsBody& bodyA = physicsWorld.AllBodies()[a];
                const PhysicsBody& bodyB = physicsWorld.AllBodies()[b];
                centresMet += bodyA.WorldTransform == bodyB.WorldTransform && circleOf(a) == circleOf(b);
                const MotionExpansion byA = physicsWorld.VelocityOf(a).CalculateExpansion(Arena::kStep);
                const MotionExpansion byB = physicsWorld.VelocityOf(b).CalculateExpansion(Arena::kStep);
                const float reach = MotionExpansion{byA.Linear - byB.Linear,
                                                    byA.Uniform + byB.Uniform + CollisionWorld::kCollisionTolerance}
                                        .MaxDistance();
                const Manifold manifold = ManifoldQueries::SphereSphere(
                    *circleOf(a), *circleOf(b), bodyA.WorldTransform, bodyB.WorldTransform, reach);
                if (manifold.NumContacts > 0) {
                    alone[{index, i}] = BitsOf(manifold);
                }
            }
        }
    });
    Step();
    EXPECT_GT(pairsOfCircles, 300);
    EXPECT_GT(centresMet, 10);
    EXPECT_EQ(made, alone);
}

/// What a crowd's balls are: frictionless with a few columns of rough ones; or rough, most unable to turn as monsters
/// are, with a few columns that turn, where friction works on the velocities from before the solver or, without its
/// friction velocities, on the velocities as they stand.
enum class Balls { Smooth, Rough, RoughOnTheirVelocities };

/// A packed crowd of balls, with a few rows of boxes, of three masses, that push towards a post in the middle, as
/// monsters at a hero, on two workers; one ball in seven raises events. With `oneAtATime`, the solver is kept from
/// taking contacts side by side. Returns the bits of the events and of the bodies after some steps, and the share of
/// the contacts that could be taken four at a time.
std::pair<std::vector<uint32_t>, double> RunCrowd(bool oneAtATime, Balls balls)
{
    constexpr int32_t kSide = 46;
    Jobs::SetWorkerCount(2);
    Arena arena;
    arena.settings.NumSolverIterations = 4;
    arena.settings.SolverStabilizationHeuristicSettings.EnableFrictionVelocities =
        balls != Balls::RoughOnTheirVelocities;
    const ColliderRef plain = Collider::Create(CircleGeometry{{}, 0.3f}, CollisionFilter::Default(), {.Friction = 0});
    const ColliderRef telling = Collider::Create(CircleGeometry{{}, 0.3f}, CollisionFilter::Default(),
                                                 {.Flags = MaterialFlags::EnableCollisionEvents, .Friction = 0});
    // A row of boxes, which touch at two points, and a column of balls whose friction holds against any.
    const ColliderRef box = Arena::Box({0.5f, 0.5f}, {.Friction = 0});
    const ColliderRef rough = Collider::Create(CircleGeometry{{}, 0.3f}, CollisionFilter::Default(),
                                               {.Friction = 0.5f, .FrictionCombinePolicy = CombinePolicy::Maximum});
    const ColliderRef roughTelling =
        Collider::Create(CircleGeometry{{}, 0.3f}, CollisionFilter::Default(),
                         {.Flags = MaterialFlags::EnableCollisionEvents, .Friction = 0.5f});
    RandomScene scene(7);
    std::vector<Entity> bodies;
    for (int32_t i = 0; i < kSide * kSide; ++i) {
        const Vector2 cell = Vector2(Vector2Int(i % kSide, i / kSide)) * 0.55f - Vector2(kSide / 4.0f, kSide / 4.0f);
        const bool isColumn = i % kSide % 13 == 6;
        const auto mass = static_cast<float>(1 + i % 3);
        if (balls != Balls::Smooth && i / kSide % 9 != 4 && !isColumn) {
            const ColliderRef& shape = i % 7 == 0 ? roughTelling : rough;
            bodies.push_back(arena.world.Create(Position2D(cell + scene.Point(0.1f)), Rotation2D(), PhysicsVelocity(),
                                                PhysicsColliderBlob{shape},
                                                PhysicsMass::CreateDynamic(shape->MassProperties(), mass, true)));
            continue;
        }
        const ColliderRef& shape = i / kSide % 9 == 4 ? box : (isColumn ? rough : (i % 7 == 0 ? telling : plain));
        bodies.push_back(arena.AddMoving(shape, cell + scene.Point(0.1f), {}, mass));
    }
    arena.AddStatic(Arena::Ball(), {});
    size_t fourWide = 0;
    size_t contacts = 0;
    std::vector<uint32_t> bits;
    for (int32_t step = 0; step < 12; ++step) {
        for (const Entity body : bodies) {
            arena.world.Set(body, PhysicsVelocity{PhysicsMath::NormalizeOrZero(arena.PositionOf(body)) * -2});
        }
        arena.physics.ScheduleCallback(PostCreateConstraints, [&](PhysicsWorld&) {
            for (WorkItem& item : static_cast<DefaultSimulation&>(arena.simulation()).WorkItems()) {
                fourWide += 4 * static_cast<size_t>(std::popcount(item.fourWide));
                contacts += item.jacobians.size();
                item.fourWide = oneAtATime ? 0 : item.fourWide;
                // A callback may turn a contact off after its Jacobian is made.
                for (size_t i = 5; i < item.jacobians.size(); i += 16) {
                    item.jacobians[i].Flags |= JacobianFlags::Disabled;
                }
            }
        });
        arena.Step();
        for (const CollisionEvent& event : arena.simulation().CollisionEvents()) {
            bits.insert(bits.end(),
                        {static_cast<uint32_t>(event.EntityA.index), static_cast<uint32_t>(event.EntityB.index),
                         std::bit_cast<uint32_t>(event.SolverImpulse)});
        }
    }
    for (const Entity body : bodies) {
        const PhysicsVelocity& velocity = arena.world.Get<PhysicsVelocity>(body);
        for (const float value : {arena.PositionOf(body).x, arena.PositionOf(body).y, velocity.Linear.x,
                                  velocity.Linear.y, velocity.Angular}) {
            bits.push_back(std::bit_cast<uint32_t>(value));
        }
    }
    Jobs::SetWorkerCount(0);
    return {bits, static_cast<double>(fourWide) / static_cast<double>(contacts)};
}

TEST_F(SimulationTest, ContactsSolvedFourAtATimeGiveTheBitsOfOneAfterAnother)
{
    for (const Balls balls : {Balls::Smooth, Balls::Rough, Balls::RoughOnTheirVelocities}) {
        SCOPED_TRACE(static_cast<int>(balls));
        const auto [sideBySide, fourWide] = RunCrowd(false, balls);
        const auto [inTurn, unused] = RunCrowd(true, balls);
        EXPECT_GT(fourWide, 0.5);
        EXPECT_TRUE(sideBySide == inTurn);
    }
}

} // namespace
} // namespace Rook::Fix2D::Tests
