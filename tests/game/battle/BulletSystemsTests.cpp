/*
 * Checks three bullet systems on small worlds: range, orbit and periodic ticks. Movement runs as
 * part of Simulate, while orbiting and ticking are called by hand with a callback, after a
 * Simulate has set the frame time that they use. The tests therefore simulate once and then call
 * Orbit or Tick as often as they need frames.
 */
#include "game/battle/world/BulletSystems.h"

#include "engine/entities/EntityWorld.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/world/BattleComponents.h"

#include <gtest/gtest.h>

#include <numbers>
#include <stdexcept>

namespace TansyGame::ECS {
namespace {

using Rook::Fix2D::Position2D;

// Speed 10 for 0.1 s drives 1 unit a step, so a range of 5 is used up on the fifth step and not
// before. The second bullet has no speed of its own, yet its offset of 10 moves it just as far, so
// a push counts towards the range too.
TEST(BulletMoveSystem, ABulletEndsWhenItHasBeenDrivenItsRange)
{
    Engine::EntityWorld world;
    world.simulation().Add<BulletMoveSystem>();
    const Entity bullet = world.Create(SpeedComponent{10}, Position2D(), FaceDirComponent{.value = {1, 0}},
                                       BulletComponent{.lifeDistance = 5}, LifeAuth{.lifeTime = 9});
    const Entity pushed = world.Create(SpeedComponent{0}, Position2D(), FaceDirComponent{.offset = {0, 10}},
                                       BulletComponent{.lifeDistance = 5}, LifeAuth{.lifeTime = 9});
    for (int32_t step = 1; step < 5; ++step) {
        world.Simulate(0.1F);
        EXPECT_EQ(world.Get<LifeAuth>(bullet).lifeTime, 9) << step;
    }
    world.Simulate(0.1F);
    EXPECT_FLOAT_EQ(world.Get<BulletComponent>(bullet).value, 5);
    for (const Entity entity : {bullet, pushed}) {
        // The end is marked by a life time of 0 with the countdown on; the entity itself still
        // exists here.
        const LifeAuth life = world.Get<LifeAuth>(entity);
        EXPECT_EQ(life.lifeTime, 0);
        EXPECT_TRUE(life.deadCountDown);
        EXPECT_FALSE(life.systemSkill);
    }
}

TEST(BulletSurroundSystem, OrbitsTheOwnersCenterAndStopsWithoutAnOwner)
{
    Engine::EntityWorld world;
    const Entity host{7, 1};
    const Entity orbiting = world.Create(
        BulletComponent(),
        BulletSurroundComponent{
            .redius = 2, .angleSpeed = std::numbers::pi_v<float>, .surroundType = -1, .rad = 0, .host = host},
        Position2D({9, 9}), FaceDirComponent());
    BulletSurroundSystem& surround = world.System<BulletSurroundSystem>();
    // One step of 0.5 s has to count in full, since the expected quarter turn depends on it.
    world.SetMaximumDeltaTime(1);
    world.Simulate(0.5F);
    // The angle goes from 0 by -1 * pi * 0.5 to -pi/2, and the point at radius 2 around (3, 4) is
    // then (3 + 0, 4 - 2) = (3, 2). The old place (9, 9) becomes LastValue.
    surround.Orbit([&](Entity owner) { return owner == host ? std::optional<Vector2>({3, 4}) : std::nullopt; });
    const Position2D position = world.Get<Position2D>(orbiting);
    EXPECT_NEAR(position.Value.x, 3, 1e-5);
    EXPECT_NEAR(position.Value.y, 2, 1e-5);
    EXPECT_EQ(position.LastValue, Vector2(9, 9));
    EXPECT_EQ(position.InterpolateType, Position2D::kInterpolated);
    EXPECT_TRUE(world.Get<FaceDirComponent>(orbiting).CheckLockState(FaceDirComponent::LockBySystem));

    // No new step has run, so a found owner would turn the bullet by the same quarter again, to
    // -pi. The unchanged angle shows that the turn is skipped as well as the move.
    surround.Orbit([](Entity) { return std::nullopt; });
    EXPECT_NEAR(world.Get<BulletSurroundComponent>(orbiting).rad, -std::numbers::pi_v<float> / 2, 1e-6)
        << "no owner, no turn";
}

TEST(BulletTickSystem, TicksWhenTheIntervalIsReachedAndStartsAgainFromZero)
{
    Engine::EntityWorld world;
    BulletTickSystem& ticks = world.System<BulletTickSystem>();
    const auto bullet = [&](float interval, int32_t missile) {
        return world.Create(BulletTickComponent{.tickInterval = interval}, MissileIdComponent{missile},
                            FaceDirComponent{.value = {0, 1}}, Position2D({1, 2}));
    };
    bullet(0.5F, 1);
    bullet(0, 2);
    std::vector<std::pair<int32_t, int32_t>> log;
    world.Simulate(0.25F);
    // The time is compared before it grows: the 0.5 s bullet stands at 0, 0.25 and 0.5 on frames 1
    // to 3, ticks on frame 3 and starts from 0, so it ticks next on frame 6. An interval of 0 is
    // reached on each frame.
    for (int32_t frame = 1; frame <= 6; ++frame) {
        ticks.Tick([&](int32_t missile, Entity, float x, float y, float dirX, float dirY) {
            EXPECT_EQ(Vector2(x, y), Vector2(1, 2));
            EXPECT_EQ(Vector2(dirX, dirY), Vector2(0, 1));
            log.emplace_back(frame, missile);
        });
    }
    EXPECT_EQ(log, (std::vector<std::pair<int32_t, int32_t>>{
                       {1, 2}, {2, 2}, {3, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 1}, {6, 2}}));
}

TEST(BulletTickSystem, ATickThatThrowsEndsTheFrameAndOneThatRemovesABulletIsSafe)
{
    Engine::EntityWorld world;
    BulletTickSystem& ticks = world.System<BulletTickSystem>();
    const auto bullet = [&](int32_t missile) {
        return world.Create(BulletTickComponent{.tickInterval = 0}, MissileIdComponent{missile}, FaceDirComponent(),
                            Position2D());
    };
    const Entity first = bullet(1);
    const Entity second = bullet(2);
    const Entity third = bullet(3);
    world.Simulate(0.25F);
    std::vector<int32_t> ticked;
    ticks.Tick([&](int32_t missile, Entity, float, float, float, float) {
        ticked.push_back(missile);
        // The first tick removes a bullet that is still to come, which must then be skipped. The
        // third bullet's tick asks for the same removal again.
        world.Destroy(second);
    });
    EXPECT_EQ(ticked, (std::vector<int32_t>{1, 3}));

    world.Set(third, BulletTickComponent{.time = 0.1F, .tickInterval = 0});
    EXPECT_THROW(ticks.Tick([](int32_t, Entity, float, float, float, float) { throw std::runtime_error("boom"); }),
                 std::runtime_error);
    // The first bullet's callback throws, so the loop never gets to the third. Had it ticked, its
    // time would have gone back to 0.
    EXPECT_EQ(world.Get<BulletTickComponent>(third).time, 0.1F) << "after the failure, untouched";
    EXPECT_TRUE(world.Exists(first));
}

} // namespace
} // namespace TansyGame::ECS
