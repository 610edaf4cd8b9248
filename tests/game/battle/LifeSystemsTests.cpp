/*
 * Checks the systems that count down and end things in a battle: lives, linked children, monsters'
 * life times, self-kills, buffs and protection. Most run inside Simulate, while
 * MonsterSelfKillSystem is called by hand with the player's position and a callback. Deaths are
 * told through BattleEvents; the notice before a monster's death is deferred, so tests of it need
 * KitTest and RunFrames, whereas deaths told by LifeSystem are there as soon as Simulate returns.
 */
#include "game/battle/world/LifeSystems.h"

#include "engine/entities/EntityWorld.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/BattleComponents.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace TansyGame::ECS {
namespace {

using Rook::Fix2D::Position2D;

TEST(LifeSystem, ASpentLifeEndsOnceAtTheEndOfTheFrameAndACountingOneWaits)
{
    Engine::EntityWorld world;
    world.simulation().Add<LifeSystem>();
    const Entity spent = world.Create(LifeAuth{.lifeTime = 0, .deadCountDown = true});
    const Entity timed = world.Create(LifeAuth{.lifeTime = 0.25F, .deadCountDown = true});
    // A life time of 0 ends nothing by itself: without deadCountDown the entity stays, however
    // many frames pass.
    const Entity kept = world.Create(LifeAuth{.lifeTime = 0, .deadCountDown = false});
    world.Simulate(0.1F);
    EXPECT_FALSE(world.Exists(spent));
    EXPECT_TRUE(world.Exists(timed));
    EXPECT_FLOAT_EQ(world.Get<LifeAuth>(timed).lifeTime, 0.15F);
    // The time goes 0.25, 0.15, 0.05, -0.05, so the third frame is the one that ends it.
    world.Simulate(0.1F);
    world.Simulate(0.1F);
    EXPECT_FALSE(world.Exists(timed)) << "float countdown: 0.25 takes three frames of 0.1";
    for (int32_t frame = 0; frame < 5; ++frame) {
        world.Simulate(0.1F);
    }
    EXPECT_TRUE(world.Exists(kept));
}

TEST(LifeSystem, AParentTakesItsLinkedChildrenWithItOnce)
{
    Engine::EntityWorld world;
    LifeSystem& life = world.System<LifeSystem>();
    world.simulation().Add(life);
    const Entity parent = world.Create(LifeAuth{.lifeTime = 0, .deadCountDown = true});
    Engine::EntityBuffer<LinkedGroup> children;
    std::vector<Entity> linked;
    for (int32_t index = 0; index < 3; ++index) {
        // The children are spent too, so each could die twice in this frame: once by its own life
        // and once through its parent.
        linked.push_back(world.Create(LifeAuth{.lifeTime = 0, .deadCountDown = true}, MonsterComponent{}));
        children.Add({linked.back()});
    }
    // The last child links back to its parent.
    Engine::EntityBuffer<LinkedGroup> back;
    back.Add({parent});
    // Parent and child now form a circle, which the walk over the links has to leave without
    // repeating a death or running on forever.
    world.Add(linked.back(), back);
    world.Add(parent, children);
    const Engine::EventTarget listener;
    std::vector<Entity> told;
    BattleEvents::onMonsterDead.Add(&listener, [&told](Entity monster, int32_t, bool) { told.push_back(monster); });

    world.Simulate(0.1F);
    EXPECT_FALSE(world.Exists(parent));
    for (const Entity child : linked) {
        EXPECT_FALSE(world.Exists(child));
    }
    // Equality with linked also fixes the order: deaths are told in the order in which the
    // children were linked.
    EXPECT_EQ(told, linked) << "each child's death told once, though its own life was spent too";
}

TEST(LifeSystem, ASpentBossTellsItsDeathUnlessItsUnitTellsIt)
{
    Engine::EntityWorld world;
    world.simulation().Add<LifeSystem>();
    const Entity sprite = world.Create(LifeAuth{.lifeTime = 0, .deadCountDown = true}, BossComponent{7});
    // This boss carries UnitSrcTag, so its unit is left to tell the death and the system stays
    // silent about it.
    world.Create(LifeAuth{.lifeTime = 0, .deadCountDown = true}, BossComponent{8}, UnitSrcTag{});
    const Engine::EventTarget listener;
    std::vector<Entity> told;
    BattleEvents::onEntityBossDead.Add(&listener, [&told](Entity boss) { told.push_back(boss); });
    world.Simulate(0.1F);
    EXPECT_EQ(told, std::vector<Entity>{sprite});
}

/// The notice of a death comes in the frame's late update.
class MonsterLifeSystemTest : public Testing::KitTest {};

TEST_F(MonsterLifeSystemTest, AMonsterDiesOnceItsLifeTimeReachesZero)
{
    Engine::EntityWorld world;
    world.simulation().Add<MonsterLifeSystem>();
    const Entity monster = world.Create(MonsterLifeTimeCompoent{0.5F});
    const Engine::EventTarget listener;
    std::vector<Entity> told;
    BattleEvents::onBeforeMonsterDead.Add(&listener, [&told](Entity dying) { told.push_back(dying); });
    // 0.5 - 0.25 leaves 0.25, so no notice may come yet. Frames are run here as well, otherwise an
    // early notice would still be waiting in the queue and the check would pass for the wrong
    // reason.
    world.Simulate(0.25F);
    RunFrames();
    EXPECT_TRUE(told.empty());
    world.Simulate(0.25F);
    RunFrames();
    EXPECT_EQ(told, std::vector<Entity>{monster}) << "at 0, not only below it";
}

TEST(MonsterSelfKillSystem, AMonsterKillsItselfAsThePlayerComesWithinItsRangeAndNotBefore)
{
    Engine::EntityWorld world;
    MonsterSelfKillSystem& selfKill = world.System<MonsterSelfKillSystem>();
    // At a distance of exactly 2 with a range of 2, the edge counts as within; the other monster
    // is half a unit too far.
    const Entity within = world.Create(Position2D({0, 2}), KillSelfCompnent{2});
    world.Create(Position2D({0, 2.5F}), KillSelfCompnent{2});
    std::vector<Entity> told;
    selfKill.Check({}, [&](Entity entity) { told.push_back(entity); });
    EXPECT_EQ(told, std::vector<Entity>{within});
}

TEST(BuffSystem, ABuffActivatesAfterItsDelayThenEveryCoolDownOrOnce)
{
    Engine::EntityWorld world;
    world.simulation().Add<BuffSystem>();
    const auto buff = [&](float born, float coolDown) {
        return world.Create(BuffBornTimeComponent{born}, BuffCoolingComponent{0}, BuffCoolDownComponent{coolDown},
                            BuffIdComponent{1}, BuffHostComponent());
    };
    // The delay goes 0.5, 0.25, 0, and at 0 the buff activates and its cooling is set to 1. Four
    // more frames of 0.25 bring that to 0, which activates it again and sets it back to 1.
    const Entity repeating = buff(0.5F, 1);
    // With no cool-down the buff activates once. Its cooling then stays at exactly 9999 through
    // all six frames, so this value is held and not counted down.
    const Entity once = buff(0, 0);
    world.Simulate(0.25F);
    EXPECT_EQ(world.Get<BuffCoolingComponent>(once).value, 9999);
    EXPECT_EQ(world.Get<BuffCoolingComponent>(repeating).value, 0);
    EXPECT_FLOAT_EQ(world.Get<BuffBornTimeComponent>(repeating).value, 0.25F);
    world.Simulate(0.25F);
    EXPECT_EQ(world.Get<BuffCoolingComponent>(repeating).value, 1) << "activated, and cooling for a second";
    for (int32_t frame = 0; frame < 4; ++frame) {
        world.Simulate(0.25F);
    }
    EXPECT_EQ(world.Get<BuffCoolingComponent>(repeating).value, 1) << "again after four frames";
    EXPECT_EQ(world.Get<BuffCoolingComponent>(once).value, 9999);
}

TEST(MonsterSelfKillSystem, AtMostAHundredAFrameAndTheRestNext)
{
    Engine::EntityWorld world;
    MonsterSelfKillSystem& selfKill = world.System<MonsterSelfKillSystem>();
    std::vector<Entity> monsters;
    for (int32_t index = 0; index < 150; ++index) {
        monsters.push_back(world.Create(Position2D({1, 0}), KillSelfCompnent{2}));
    }
    world.Create(Position2D({3, 0}), KillSelfCompnent{2});
    // This one stands on the player's very spot, but a range of 0 means that it never kills
    // itself, so it must not be told although its distance is not above its range.
    world.Create(Position2D(), KillSelfCompnent{0});
    std::vector<Entity> told;
    const auto tell = [&](Entity entity) { told.push_back(entity); };
    selfKill.Check({}, tell);
    EXPECT_EQ(told.size(), 100U);
    EXPECT_EQ(told.front(), monsters.front());
    // All 150 are destroyed between the calls, so the 50 told next cannot come from a new search.
    // The system has kept them from the first call, in order, and tells them even though they no
    // longer exist.
    for (const Entity monster : monsters) {
        world.Destroy(monster);
    }
    told.clear();
    selfKill.Check({}, tell);
    EXPECT_EQ(told, std::vector<Entity>(monsters.begin() + 100, monsters.end()));
}

class Countdowns : public Testing::KitTest {};

TEST_F(Countdowns, SpawnPhaseHitDelayAndProtectionStopAtZero)
{
    Engine::EntityWorld world;
    world.simulation().Add<MonsterBornTimeSystem, SkillSystem, ProtectedHurtSystem, MonsterLifeSystem>();
    const Entity entity = world.Create(MonsterBornTimeComponent{0.1F}, SkillComponent{.bornTime = 0.3F},
                                       ProtectedComponent{0.05F}, MonsterLifeTimeCompoent{0.1F});
    world.Simulate(0.1F);
    world.Simulate(0.1F);
    // The spawn phase reaches 0 in the first frame and the second leaves it there. Protection goes
    // from 0.05 to -0.05 in one step and then stops, so it can rest below 0.
    EXPECT_EQ(world.Get<MonsterBornTimeComponent>(entity).value, 0.1F - 0.1F);
    EXPECT_FLOAT_EQ(world.Get<SkillComponent>(entity).bornTime, 0.1F);
    EXPECT_FLOAT_EQ(world.Get<ProtectedComponent>(entity).time, -0.05F);
    EXPECT_FLOAT_EQ(world.Get<MonsterLifeTimeCompoent>(entity).value, -0.1F) << "a life time goes on below 0";

    // While the battle is paused only the skill's count goes on.
    const Engine::Ref<BattleScene> scene = BattleScene::Create();
    scene->Pause();
    // Set above 0 again, because a count that had already stopped could not show whether the pause
    // holds it.
    world.Set(entity, MonsterBornTimeComponent{0.2F});
    world.Simulate(0.1F);
    EXPECT_EQ(world.Get<MonsterBornTimeComponent>(entity).value, 0.2F);
    EXPECT_NEAR(world.Get<SkillComponent>(entity).bornTime, 0, 1e-6F);
    EXPECT_FLOAT_EQ(world.Get<ProtectedComponent>(entity).time, -0.05F);
    EXPECT_FLOAT_EQ(world.Get<MonsterLifeTimeCompoent>(entity).value, -0.1F);
    scene->Resume();
    // The scene is shared by the process, so it must be gone before other tests run their systems.
    BattleScene::Destroy();
}

} // namespace
} // namespace TansyGame::ECS
