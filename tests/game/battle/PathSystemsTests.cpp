/*
 * Runs the movement systems one step at a time on small entity worlds and checks headings,
 * positions and timers against values worked out by hand. MoveToTargetSystem and
 * ItemMoveToTargetSystem are added to a world's simulation through Steps, so Run drives them. The
 * parabola and pickup systems are fetched from the world and driven by direct calls to Fly and
 * Attract, after a Simulate that fixes the length of the step. Changes queued as commands show
 * only once they are played back.
 */
#include "game/battle/world/PathSystems.h"

#include "engine/entities/EntityWorld.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/world/BattleComponents.h"

#include <gtest/gtest.h>

#include <cmath>

namespace TansyGame::ECS {
namespace {

using Rook::Fix2D::Position2D;

// A world of its own with one system in its simulation, so that what changes in a Run comes from
// that system. The default step of 0.1 is the one the expected numbers are worked out for.
template <class System>
struct Steps {
    Steps() { world.simulation().Add<System>(); }
    void Run(float deltaTime = 0.1F) { world.Simulate(deltaTime); }

    Engine::EntityWorld world;
};

TEST(MoveToTargetSystem, TurnsAtMostItsAngleInsideItsWindow)
{
    Steps<MoveToTargetSystem> steps;
    Engine::EntityWorld& world = steps.world;
    const Entity above = world.Create(Position2D({0, 5}));
    const Entity diagonal = world.Create(Position2D({3, 3}));
    const auto missile = [&](Entity target, float angle, float start = 0) {
        return world.Create(
            FaceDirComponent{.value = {1, 0}}, Position2D(),
            MoveToTargetComponent{
                .entity = target, .startTime = start, .endTime = 1, .offesetAngle = angle, .interval = 0.3F});
    };
    // The target is 90 degrees from the heading (1, 0), so the limit of 30 cuts the turn short:
    // (cos 30, sin 30) = (0.866, 0.5).
    const Entity limited = missile(above, 30);
    // The target is only 45 degrees away, within the limit of 90, so the missile ends up facing it
    // exactly.
    const Entity free = missile(diagonal, 90);
    const Entity late = missile(above, 30, 0.1F);
    // Standing on its target leaves a direction of zero length, which gives no heading to turn to;
    // the old one has to stay.
    const Entity onTop = world.Create(FaceDirComponent{.value = {1, 0}}, Position2D({3, 3}),
                                      MoveToTargetComponent{.entity = diagonal, .endTime = 1, .offesetAngle = 90});
    const Entity mourning = missile(world.Create(Position2D({0, 5}), DeadTag{}), 90);
    steps.Run();
    const Vector2 turned = world.Get<FaceDirComponent>(limited).value;
    EXPECT_NEAR(turned.x, std::cos(0.5235988F), 1e-6);
    EXPECT_NEAR(turned.y, 0.5F, 1e-6);
    EXPECT_NEAR(world.Get<FaceDirComponent>(free).value.x, std::sqrt(0.5F), 1e-6);
    EXPECT_NEAR(world.Get<FaceDirComponent>(free).value.y, std::sqrt(0.5F), 1e-6);
    EXPECT_EQ(world.Get<FaceDirComponent>(late).value, Vector2(1, 0)) << "time equal to the start is outside";
    EXPECT_EQ(world.Get<FaceDirComponent>(onTop).value, Vector2(1, 0));
    EXPECT_EQ(world.Get<FaceDirComponent>(mourning).value, Vector2(1, 0)) << "a dead target draws nothing";
    // The turn sets the wait to the interval and the same step already counts against it: 0.3 -
    // 0.1 = 0.2.
    EXPECT_FLOAT_EQ(world.Get<MoveToTargetComponent>(limited).tick, 0.2F);

    // This step leaves 0.1 of the wait, so the first missile holds its heading. For the late one
    // the time is now 0.2, past its start of 0.1, and it turns for the first time.
    steps.Run();
    EXPECT_EQ(world.Get<FaceDirComponent>(limited).value, turned) << "waits for its interval";
    EXPECT_NE(world.Get<FaceDirComponent>(late).value, Vector2(1, 0));
}

TEST(MoveWithParabolaSystem, SpeedIsUpdatedBeforeThePosition)
{
    Engine::EntityWorld world;
    MoveWithParabolaSystem& parabola = world.System<MoveWithParabolaSystem>();
    const Entity lobbed =
        world.Create(Position2D({1, 1}), ParabolaComponent{.time = 1, .accZ = -10, .velocity = {3, -2, 5}, .pos = {}});
    world.Simulate(0.1F);
    // Simulate and Fly together advance the arc by a single step: its time goes from 1 to 0.9, not
    // 0.8.
    parabola.Fly(Engine::Matrix4x4::Identity(), Engine::Matrix4x4::Identity());
    const ParabolaComponent arc = world.Get<ParabolaComponent>(lobbed);
    // The fall is taken off the speed first: 5 - 10 x 0.1 = 4, and the height is then 4 x 0.1 =
    // 0.4. In the other order the height would be 0.5.
    EXPECT_FLOAT_EQ(arc.velocity.z, 4);
    EXPECT_FLOAT_EQ(arc.pos.x, 0.3F);
    EXPECT_FLOAT_EQ(arc.pos.y, -0.2F);
    EXPECT_FLOAT_EQ(arc.pos.z, 0.4F);
    EXPECT_FLOAT_EQ(arc.time, 0.9F);
    const Position2D position = world.Get<Position2D>(lobbed);
    // The place before the step is kept as the last value, which interpolation needs as its
    // starting point.
    EXPECT_EQ(position.LastValue, Vector2(1, 1));
    EXPECT_EQ(position.InterpolateType, Position2D::kInterpolated);
    EXPECT_NE(position.Value, Vector2(1, 1)) << "its height shows through the tilt";
}

TEST(ExpMoveSystem, APickupRecoilsTwelveStepsThenFliesInAndIsTaken)
{
    Engine::EntityWorld world;
    ExpMoveSystem& pickups = world.System<ExpMoveSystem>();
    // Steps short enough that the capped speed cannot jump past the half unit.
    world.Simulate(0.02F);
    const Entity exp = world.Create(Position2D({3, 0}), ItemAuth());
    const Entity resting = world.Create(Position2D({10, 0}), ItemAuth());
    const Entity limited = world.Create(Position2D({0, 3}), ItemAuth{.collectLimit = true});
    const Entity touch = world.Create(Position2D({-1, 0}), ItemAuth{.immediately = true});
    // The player stands at the origin and draws pickups from within 4 units: the one at 3 is in
    // reach, the one at 10 is not.
    const auto step = [&] { pickups.Attract({}, 4); };

    // Each step takes 1.6 off a speed of 20 before moving, so the twelfth still recoils at 0.8 and
    // the thirteenth turns to -0.8. By then the pickup is near 5.3, outside the reach of 4, yet it
    // goes on because it is already moving.
    float x = 3;
    for (int32_t n = 1; n <= 12; ++n) {
        step();
        const float speed = 20 - 1.6F * static_cast<float>(n);
        EXPECT_NEAR(world.Get<ItemAuth>(exp).moveSpeed, speed, 1e-4) << n;
        x += speed * 0.02F;
        EXPECT_NEAR(world.Get<Position2D>(exp).Value.x, x, 1e-4) << n;
    }
    EXPECT_TRUE(world.Get<ItemAuth>(exp).move);
    step();
    EXPECT_NEAR(world.Get<ItemAuth>(exp).moveSpeed, -0.8F, 1e-4);
    EXPECT_FALSE(world.Get<ItemAuth>(exp).reverse);
    EXPECT_LT(world.Get<Position2D>(exp).Value.x, x) << "already toward the player";
    step();
    EXPECT_TRUE(world.Get<ItemAuth>(exp).reverse);
    EXPECT_NEAR(world.Get<ItemAuth>(exp).moveSpeed, 0, 1e-4);

    int32_t steps = 0;
    // The taken pickup gets its LifeAuth through the command buffer, so each round plays it back
    // before the next check. The bound of 200 steps ends the loop if the pickup is not taken.
    while (!world.Has<LifeAuth>(exp) && steps++ < 200) {
        step();
        world.commands().Playback(world);
    }
    EXPECT_LT(world.Get<Position2D>(exp).Value.x, 0.5F);
    EXPECT_TRUE(world.Get<LifeAuth>(exp).deadCountDown);
    EXPECT_FALSE(world.Get<ItemAuth>(resting).move);
    EXPECT_FALSE(world.Get<ItemAuth>(limited).move) << "only within 1";
    EXPECT_EQ(world.Get<Position2D>(touch).Value, Vector2(-1, 0));
    EXPECT_TRUE(world.Has<LifeAuth>(touch)) << "taken at 1 exactly";
}

TEST(ItemMoveToTargetSystem, AnItemEndsWithinHalfAUnitOfItsPoint)
{
    Steps<ItemMoveToTargetSystem> steps;
    Engine::EntityWorld& world = steps.world;
    const Entity flying =
        world.Create(MoveToTarget{.target = {3, 0}, .speed = 10}, LifeAuth{.lifeTime = 9}, Position2D());
    const Entity there =
        world.Create(MoveToTarget{.target = {0.5F, 0}, .speed = 10}, LifeAuth{.lifeTime = 9}, Position2D());
    steps.Run();
    // One step covers 10 x 0.1 = 1 unit, which leaves the item 2 short of its point with its life
    // untouched.
    EXPECT_FLOAT_EQ(world.Get<Position2D>(flying).Value.x, 1);
    EXPECT_EQ(world.Get<LifeAuth>(flying).lifeTime, 9);
    // At exactly 0.5 from its point the item counts as arrived: its life is cut to 0 and it does
    // not move in that step.
    EXPECT_EQ(world.Get<LifeAuth>(there).lifeTime, 0);
    EXPECT_TRUE(world.Get<LifeAuth>(there).systemSkill);
    EXPECT_EQ(world.Get<Position2D>(there).Value, Vector2());
}

} // namespace
} // namespace TansyGame::ECS
