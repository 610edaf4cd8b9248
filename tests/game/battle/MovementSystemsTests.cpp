/*
 * Runs each movement system by itself in a small world and checks the facing, offset, speed or
 * velocity it writes. These components form a chain: chasing and attraction set the facing,
 * FixVelocitySystem builds up an offset beside it, and MoveSystem turns facing, speed and offset
 * into the body's velocity. Frames steps one system per frame, while the chase tests call Chase
 * directly with the player at the origin. Times and speeds are mostly simple binary fractions, so
 * many results are compared exactly.
 */
#include "game/battle/world/MovementSystems.h"

#include "engine/entities/EntityWorld.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/world/BattleComponents.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

namespace TansyGame::ECS {
namespace {

using Rook::Fix2D::PhysicsVelocity;
using Rook::Fix2D::Position2D;

/// Each system runs once a frame, and its time step is the frame's.
template <class System>
struct Frames {
    Frames() { world.simulation().Add<System>(); }
    void Run(float deltaTime = 0.25F) { world.Simulate(deltaTime); }

    Engine::EntityWorld world;
};

TEST(MoveSystem, VelocityIsFacingTimesSpeedPlusTheOffsetUnlessStopped)
{
    Frames<MoveSystem> frames;
    Engine::EntityWorld& world = frames.world;
    const FaceDirComponent face{.value = {1, 0}, .offset = {0, 2}};
    const Entity walking = world.Create(StopMoveComponent(), SpeedComponent{3}, face, PhysicsVelocity{{}, 1});
    const Entity stopped =
        world.Create(StopMoveComponent{.value = true}, SpeedComponent{3}, face, PhysicsVelocity{{9, 9}, 1});
    // For the walking one, (1, 0) x 3 + (0, 2) = (3, 2). A stop drops the offset along with the
    // speed, and the old (9, 9) has to be overwritten, or the body would drift on.
    frames.Run();
    EXPECT_EQ(world.Get<PhysicsVelocity>(walking).Linear, Vector2(3, 2));
    EXPECT_EQ(world.Get<PhysicsVelocity>(walking).Angular, 0);
    EXPECT_EQ(world.Get<PhysicsVelocity>(stopped).Linear, Vector2());
}

TEST(StopMoveComponentSystem, ATimedStopEndsOnTheStepAfterItsTimeIsReached)
{
    Frames<StopMoveComponentSystem> frames;
    Engine::EntityWorld& world = frames.world;
    const Entity timed = world.Create(StopMoveComponent{.value = true, .keepTime = 0.5F});
    const Entity untimed = world.Create(StopMoveComponent{.value = true, .keepTime = 0});
    // After two frames the tick equals the keepTime of 0.5 s and the stop still holds. The third
    // frame ends it and resets both timers, so that the next stop starts from zero.
    for (const float tick : {0.25F, 0.5F}) {
        frames.Run();
        EXPECT_EQ(world.Get<StopMoveComponent>(timed).tick, tick);
        EXPECT_TRUE(world.Get<StopMoveComponent>(timed).value);
    }
    frames.Run();
    const StopMoveComponent ended = world.Get<StopMoveComponent>(timed);
    EXPECT_FALSE(ended.value);
    EXPECT_EQ(ended.keepTime, 0);
    EXPECT_EQ(ended.tick, 0);
    EXPECT_TRUE(world.Get<StopMoveComponent>(untimed).value) << "until its owner ends it";
}

/// A band of speeds from 2 to 6 units.
struct MoveToPlayerTest : Testing::KitTest {
    MoveToPlayerTest()
    {
        // The value gives the far edge first, in hundredths: "600 200" is a band from 2 to 6. It
        // is loaded before the system is asked for, because the system takes its band from this
        // row.
        Testing::LoadTables({{"Global", "id,clint_value_1,clint_value_2,clint_value_3\nSpeedDroopRange,,600 200,\n"}});
        chase = &world.System<MoveToPlayerSystem>();
    }

    Entity Monster(Vector2 position, int32_t delay = 0, int32_t lock = 0)
    {
        // The starting speed of 3 differs from both limits, so a test can tell a speed that was
        // left alone from one that was set.
        return world.Create(MoveToPlayerComponent{delay}, FaceDirComponent{.faceTo = 1, .lockState = lock},
                            SpeedComponent{3}, SpeedLimitComponent{.speedMin = 1, .speedMax = 4, .enable = true},
                            Position2D(position));
    }

    Engine::EntityWorld world;
    MoveToPlayerSystem* chase = nullptr;
};

TEST_F(MoveToPlayerTest, SlowsInsideTheBandAndFacesThePlayer)
{
    EXPECT_EQ(chase->radiusMin(), 2);
    EXPECT_EQ(chase->radiusMax(), 6);
    // Halfway through the band the speed is 2, which fits speedMax times the share of the band: 4
    // x (4 - 2) / 4. At a distance of 2.5 the same sum gives 0.5, and speedMin raises it to 1.
    const Entity at4 = Monster({4, 0});
    const Entity at2 = Monster({-2.5F, 0});
    const Entity at7 = Monster({0, 7});
    const Entity close = Monster({0.3F, 0.3F});
    chase->Chase({});
    EXPECT_EQ(world.Get<SpeedComponent>(at4).value, 2);
    EXPECT_EQ(world.Get<FaceDirComponent>(at4).value, Vector2(-1, 0));
    EXPECT_EQ(world.Get<FaceDirComponent>(at4).faceTo, -1);
    EXPECT_EQ(world.Get<SpeedComponent>(at2).value, 1);
    EXPECT_EQ(world.Get<FaceDirComponent>(at2).faceTo, 1);
    // Beyond the band the speed stays as it was, but the monster still turns to the player.
    EXPECT_EQ(world.Get<SpeedComponent>(at7).value, 3);
    EXPECT_EQ(world.Get<FaceDirComponent>(at7).value, Vector2(0, -1));
    // About 0.42 from the player the heading is zero, so the monster stops pushing instead of
    // jittering around the target.
    EXPECT_EQ(world.Get<FaceDirComponent>(close).value, Vector2());
}

TEST_F(MoveToPlayerTest, AimsOnEverySixthUpdateAndNotWhileLocked)
{
    const Entity waiting = Monster({4, 0}, 3);
    const Entity locked = Monster({4, 0}, 0, FaceDirComponent::LockByHitBack);
    // A delay of 3 is counted down over three updates with no aiming. The fourth aims and sets the
    // delay to 5, which makes the period six updates: one that aims and five that wait.
    for (int32_t update = 0; update < 3; ++update) {
        chase->Chase({});
        EXPECT_EQ(world.Get<FaceDirComponent>(waiting).value, Vector2()) << update;
    }
    EXPECT_EQ(world.Get<MoveToPlayerComponent>(waiting).delayframeCount, 0);
    chase->Chase({});
    EXPECT_EQ(world.Get<FaceDirComponent>(waiting).value, Vector2(-1, 0));
    EXPECT_EQ(world.Get<MoveToPlayerComponent>(waiting).delayframeCount, 5);

    // The lock holds back both the heading and the slowing, although the monster stands inside the
    // band. Its delay runs on regardless.
    EXPECT_EQ(world.Get<FaceDirComponent>(locked).value, Vector2());
    EXPECT_EQ(world.Get<SpeedComponent>(locked).value, 3);
    EXPECT_EQ(world.Get<MoveToPlayerComponent>(locked).delayframeCount, 2)
        << "5 from the first update on, then counted down";
}

TEST(FixVelocitySystem, ASidewaysAccelerationCurvesThePathClockwise)
{
    Frames<FixVelocitySystem> frames;
    Engine::EntityWorld& world = frames.world;
    // The x of accVelocity acts along the path and its y across it, to the right of the heading.
    // In one frame of 0.25 s the 2 across gives 0.5, which for a heading of (1, 0) points down.
    const Entity missile = world.Create(VelocityFixComponent{.accVelocity = {0, 2}}, FaceDirComponent{.value = {1, 0}},
                                        PhysicsVelocity{{1, 0}, 0});
    // With a time limit and no time left, neither part of the acceleration is applied.
    const Entity spent = world.Create(VelocityFixComponent{.accVelocity = {3, 2}, .timeLimit = true, .lastsTime = 0},
                                      FaceDirComponent{.value = {1, 0}}, PhysicsVelocity());
    // The heading has a length of 2 and is normalised before use: two frames of 4 x 0.25 give an
    // offset of 2, not 4.
    const Entity ahead =
        world.Create(VelocityFixComponent{.accVelocity = {4, 0}}, FaceDirComponent{.value = {2, 0}}, PhysicsVelocity());
    // Without a heading there is no path to curve.
    const Entity headless =
        world.Create(VelocityFixComponent{.accVelocity = {4, 2}}, FaceDirComponent{}, PhysicsVelocity{{1, 0}, 0});
    frames.Run(0.25F);
    EXPECT_EQ(world.Get<FaceDirComponent>(missile).offset, Vector2(0, -0.5F));
    frames.Run(0.25F);
    // Across the path (1, -0.5), whose clockwise perpendicular is (-0.5, -1) / |(1, -0.5)|.
    const float length = std::sqrt(1.25F);
    // The second frame adds to the first one's offset, and it bends from the heading and offset
    // combined, not from the original facing.
    const Vector2 expected = Vector2(0, -0.5F) + Vector2(-0.5F / length, -1 / length) * 2 * 0.25F;
    EXPECT_FLOAT_EQ(world.Get<FaceDirComponent>(missile).offset.x, expected.x);
    EXPECT_FLOAT_EQ(world.Get<FaceDirComponent>(missile).offset.y, expected.y);
    EXPECT_EQ(world.Get<FaceDirComponent>(spent).offset, Vector2());
    EXPECT_EQ(world.Get<FaceDirComponent>(ahead).offset, Vector2(2, 0));
    EXPECT_EQ(world.Get<FaceDirComponent>(headless).offset, Vector2());
}

TEST(FixVelocitySystem, BudgetsOfDelayAndSpeedChange)
{
    Frames<FixVelocitySystem> frames;
    Engine::EntityWorld& world = frames.world;
    const Entity delayed = world.Create(VelocityFixComponent{.accVelocity = {4, 0}, .delay = 0.25F},
                                        FaceDirComponent{.value = {1, 0}}, PhysicsVelocity{{3, 0}, 0});
    frames.Run(0.25F);
    // The frame that uses up the delay does not accelerate yet, but it already records the body's
    // current speed of 3.
    EXPECT_EQ(world.Get<FaceDirComponent>(delayed).offset, Vector2());
    EXPECT_EQ(world.Get<VelocityFixComponent>(delayed).currentVelocity, 3);

    // The budget is charged with the change in speed since the last frame. From 1 to 3 is 2, so
    // 1.5 falls to -0.5. That frame still adds its 4 x 0.25 = 1, and the next one finds the budget
    // spent.
    const Entity limited = world.Create(
        VelocityFixComponent{.accVelocity = {4, 0}, .velocityLimit = true, .limitValue = 1.5F, .currentVelocity = 1},
        FaceDirComponent{.value = {1, 0}}, PhysicsVelocity{{3, 0}, 0});
    frames.Run(0.25F);
    EXPECT_EQ(world.Get<VelocityFixComponent>(limited).limitValue, -0.5F);
    EXPECT_EQ(world.Get<FaceDirComponent>(limited).offset, Vector2(1, 0));
    frames.Run(0.25F);
    EXPECT_EQ(world.Get<FaceDirComponent>(limited).offset, Vector2(1, 0)) << "the budget is spent";

    // Half a second of time is two frames of a quarter.
    const Entity timed = world.Create(VelocityFixComponent{.accVelocity = {4, 0}, .timeLimit = true, .lastsTime = 0.5F},
                                      FaceDirComponent{.value = {1, 0}}, PhysicsVelocity{{3, 0}, 0});
    // Each of the two frames within the limit adds 1, and the third adds nothing, so the offset
    // ends at 2.
    for (int32_t frame = 0; frame < 3; ++frame) {
        frames.Run(0.25F);
    }
    EXPECT_EQ(world.Get<FaceDirComponent>(timed).offset, Vector2(2, 0));
}

TEST(AttractedSystem, PullsTowardTheAttractorFacingAway)
{
    Frames<AttractedSystem> frames;
    Engine::EntityWorld& world = frames.world;
    const Entity attractor = world.Create(Position2D({3, 4}));
    // The direction to (3, 4) is (0.6, 0.8), and times the pull of 2 it is (1.2, 1.6). The sprite
    // faces left although it moves right, as it is dragged backwards.
    const Entity pulled = world.Create(AttractedComponent{attractor, 2}, Position2D(), FaceDirComponent{.faceTo = 1});
    const Entity released =
        world.Create(AttractedComponent{attractor, 2, true}, Position2D(), FaceDirComponent{.value = {1, 0}});
    // This attractor does not exist in the world. The facing is then left alone, as it is for the
    // released one, rather than aimed at a stale position.
    const Entity orphan =
        world.Create(AttractedComponent{Entity{99, 1}, 2}, Position2D(), FaceDirComponent{.value = {1, 0}});
    frames.Run();
    EXPECT_FLOAT_EQ(world.Get<FaceDirComponent>(pulled).value.x, 1.2F);
    EXPECT_FLOAT_EQ(world.Get<FaceDirComponent>(pulled).value.y, 1.6F);
    EXPECT_EQ(world.Get<FaceDirComponent>(pulled).faceTo, -1);
    EXPECT_EQ(world.Get<FaceDirComponent>(released).value, Vector2(1, 0));
    EXPECT_EQ(world.Get<FaceDirComponent>(orphan).value, Vector2(1, 0));
}

} // namespace
} // namespace TansyGame::ECS
