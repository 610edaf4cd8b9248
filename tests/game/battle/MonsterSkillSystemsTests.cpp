/*
 * Runs the skill systems alone in a bare world, without tables or sprites, and reads their timers
 * back from the components. One group covers a skill's cooling and firing, the other a volley's
 * countdown of shots. Frames last 0.25 s, which a float holds exactly, so the timers can be
 * compared for equality.
 */
#include "game/battle/world/MonsterSkillSystems.h"

#include "engine/entities/EntityWorld.h"
#include "game/battle/world/BattleComponents.h"

#include <gtest/gtest.h>

namespace TansyGame::ECS {
namespace {

struct MonsterSkillTest : testing::Test {
    MonsterSkillTest()
    {
        world.simulation().Add<MonsterSkillSystem, MonsterSkillRangeSystem, MonsterSkillDelayEmitSystem>();
    }

    MonsterSkillComponent Skill(Entity skill) const { return world.Get<MonsterSkillComponent>(skill); }

    Engine::EntityWorld world;
};

TEST_F(MonsterSkillTest, AReadySkillFiresAtOnceAndAgainWhenItsLongerTimeHasRun)
{
    // The monster needs a StopMoveComponent, since firing writes the stop and its 3 s into it.
    const Entity monster = world.Create(StopMoveComponent());
    const Entity skill = world.Create(
        MonsterSkill_Range_Tag(),
        MonsterSkillComponent{.host = monster, .coolDown = 2, .castTime = 3, .isCooling = false, .emitType = 1});
    world.Simulate(0.25F);
    EXPECT_TRUE(Skill(skill).isCooling) << "fired in the first frame";
    EXPECT_EQ(Skill(skill).tick_coolDown, 2);
    EXPECT_EQ(Skill(skill).tick_castTime, 3);
    const StopMoveComponent stop = world.Get<StopMoveComponent>(monster);
    EXPECT_TRUE(stop.value);
    EXPECT_EQ(stop.keepTime, 3) << "it stands while it casts";

    // Eleven frames bring the time since firing to 2.75 s: past the cool-down of 2 s but short of
    // the cast time of 3 s. The twelfth reaches 3 s, and the timer is back at its full value.
    for (int32_t frame = 1; frame < 12; ++frame) {
        world.Simulate(0.25F);
        EXPECT_TRUE(Skill(skill).isCooling) << frame;
    }
    world.Simulate(0.25F);
    EXPECT_EQ(Skill(skill).tick_castTime, 3) << "ready after 3 s, and fired again";
}

TEST_F(MonsterSkillTest, ASkillCastAtDeathNeverFiresHere)
{
    const Entity skill =
        world.Create(MonsterSkill_Range_Tag(), MonsterSkillComponent{.coolDown = 1, .isCooling = false, .emitType = 2});
    world.Simulate(0.25F);
    EXPECT_FALSE(Skill(skill).isCooling);
}

TEST_F(MonsterSkillTest, AVolleyShootsEveryDelayAndEndsAfterItsLastShot)
{
    // With a delay of 0.5 s a shot falls on every second frame: the count goes 2, 2, 1, 1, 0. The
    // volley gets its LifeAuth with the last shot, while one that starts at 0 gets it in the first
    // frame.
    const Entity volley = world.Create(DelayEmitComponent{.count = 3, .delay = 0.5F}, SkillPropComponent());
    const Entity empty = world.Create(DelayEmitComponent{.count = 0, .delay = 0.5F});
    world.Simulate(0.25F);
    EXPECT_EQ(world.Get<DelayEmitComponent>(volley).count, 2) << "its first shot at once";
    EXPECT_TRUE(world.Has<LifeAuth>(empty));
    world.Simulate(0.25F);
    EXPECT_EQ(world.Get<DelayEmitComponent>(volley).count, 2);
    world.Simulate(0.25F);
    EXPECT_EQ(world.Get<DelayEmitComponent>(volley).count, 1);
    EXPECT_FALSE(world.Has<LifeAuth>(volley));
    world.Simulate(0.25F);
    world.Simulate(0.25F);
    EXPECT_EQ(world.Get<DelayEmitComponent>(volley).count, 0);
    EXPECT_TRUE(world.Get<LifeAuth>(volley).deadCountDown);
}

} // namespace
} // namespace TansyGame::ECS
