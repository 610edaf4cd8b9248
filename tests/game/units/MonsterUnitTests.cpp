/*
 * Takes monster units through birth, removal, walking and damage on two small tables. Spawn puts a
 * unit on a fresh entity and hands it its spawn data; health counts at once, while attack and
 * skills wait for the Tick that follows the born time. Removal has two stages: UnInit marks the
 * unit dead straight away, and its model goes only after a delay, which the tests pass with
 * RunSeconds.
 */
#include "game/units/MonsterUnit.h"

#include "engine/animation/Animator.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/world/GameWorld.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace TansyGame {
namespace {

using ECS::HealthComponent;
using Rook::Fix2D::PhysicsVelocity;
using Rook::Fix2D::Position2D;
using Index = UnitPropTypeIndex;

// Monster 1 is born in 250 ms, monster 2 at once. Skill group 7 has one row, whose first cast waits 0.5 s.
const Testing::InlineTables kTables{
    {"Monster", "id,borntime\n1,250\n2,0"},
    {"Skill", "id,group_id,lv,first_cool_down\n701,7,1,500"},
};

// Being an EventTarget lets a test register itself as the owner of an event handler and remove it
// by the same pointer.
struct MonsterUnitTest : Testing::KitTest, Engine::EventTarget {
    MonsterUnitTest()
    {
        Testing::LoadTables(kTables);
        game.Init();
    }
    // Before the run ends, which takes the instance with it.
    void TearDown() override
    {
        game.UnInit();
        KitTest::TearDown();
    }

    template <class T = MonsterUnit>
    Shared<T> Spawn(int32_t id, int32_t type = 0)
    {
        auto unit = MakeShared<T>();
        unit->Init(game.world().Create(Position2D(), PhysicsVelocity()), SceneObject::Create("boss")->transform(), id);
        MonsterEntityInfo info;
        info.id = id;
        info.hp = 800;
        info.atk = 35;
        // Only the 7 names a skill group; 0 and -7 are there to be skipped.
        info.skills = {0, -7, 7};
        info.monsterType = type;
        unit->OnSpawn(info);
        return unit;
    }
    /// The tick, counted from 1, on which the skills were set up.
    static int32_t TicksToSkills(MonsterUnit& unit)
    {
        // Stops after ten ticks, one second, so a unit that never sets up its skills gives 0
        // instead of hanging the test.
        for (int32_t tick = 1; tick <= 10; ++tick) {
            unit.Tick(0.1F);
            if (unit.skillInit()) {
                return tick;
            }
        }
        return 0;
    }

    ECS::GameWorld& game = ECS::GameWorld::sharedInstance();
};

TEST_F(MonsterUnitTest, SkillsStartOnTheFirstTickAfterTheBornTime)
{
    const auto late = Spawn(1);
    EXPECT_EQ(game.world().Get<HealthComponent>(late->entity()).hp, 800);
    EXPECT_EQ(late->GetProp(Index::CUR_HP), 800) << "what a share of its present health counts from";
    EXPECT_EQ(late->GetProp(Index::ATK), 0);
    // The time left runs 0.15, 0.05, -0.05, and the skills come on the next tick, which finds it
    // already used up. With a born time of 0 that is the first tick.
    EXPECT_EQ(TicksToSkills(*late), 4) << "0.25 s reaches -0.05 on the third tick";
    EXPECT_EQ(late->GetProp(Index::ATK), 35);
    EXPECT_EQ(late->activeSkills().list().Count(), 1) << "groups of 0 and below are skipped";
    EXPECT_EQ(late->defaultSkill()->group(), 7);
    // Set up once: the ticks after run its skill's first cool-down on rather than from the start again.
    for (int32_t tick = 0; tick < 3; ++tick) {
        late->Tick(0.1F);
    }
    // The first cool-down of 500 ms is 0.5 s, less three ticks of 0.1; the tick that set the skill
    // up took nothing off. Setting up again on each tick would hold it at 0.5.
    EXPECT_NEAR(late->defaultSkill()->firstCoolTime(), 0.2F, 1e-6F);

    EXPECT_EQ(TicksToSkills(*Spawn(2)), 1);
}

TEST_F(MonsterUnitTest, ARemovedBossStaysInViewForItsDelayThenGoes)
{
    std::vector<int32_t> bossDeaths;
    // The handler keeps a reference to the local list, so it has to be removed before the test
    // returns.
    BattleEvents::onUnitBossDead.Add(this, [&](int32_t id) { bossDeaths.push_back(id); });
    Weak<MonsterUnit> watched;
    Ref<SceneObject> model;
    {
        // The block drops the test's own hold on the unit, so that afterwards only the pending
        // removal can keep it alive.
        const auto boss = Spawn(2, MonsterUnit::kUnitBossType);
        watched = boss;
        model = boss->go();
        boss->UnInit();
        EXPECT_TRUE(boss->isDead());
        EXPECT_EQ(boss->monsterId(), 0);
        // A second UnInit must change nothing: the list below holds one death, with the id the
        // boss had before it was cleared to 0.
        boss->UnInit();
    }
    EXPECT_EQ(bossDeaths, std::vector<int32_t>{2});
    EXPECT_TRUE(watched) << "the removal holds the unit";
    RunSeconds(0.55);
    EXPECT_TRUE(model);
    // The model is there at 0.55 s and gone by 0.85 s, so a boss's delay ends between the two.
    RunSeconds(0.3);
    EXPECT_FALSE(model);
    EXPECT_FALSE(watched);

    const auto minion = Spawn(2);
    const Ref<SceneObject> small = minion->go();
    minion->UnInit();
    // Shorter than the time a boss was still in view, so an ordinary monster must go sooner.
    RunSeconds(0.35);
    EXPECT_FALSE(small);
    EXPECT_EQ(bossDeaths.size(), 1U);
    BattleEvents::onUnitBossDead.RemoveAll(this);
}

TEST_F(MonsterUnitTest, AMonsterWalksWhileItMovesAtAnySpeedAndStandsOnlyWhenItStops)
{
    const Ref<SceneObject> model = SceneObject::Create("bat");
    // The unit plays its states on the animator of the child with this name, so the model is built
    // by hand here; Spawn gives a bare object.
    const Ref<Animator> animator = SceneObject::Create(Unit::ROOT, model->transform())->AddComponent<Animator>();
    animator->layers.push_back({.name = "body", .states = {{.name = "idle"}, {.name = "walk"}}});
    const auto unit = MakeShared<MonsterUnit>();
    const Entity entity = game.world().Create(Position2D(), PhysicsVelocity());
    unit->Init(entity, model->transform(), 2);
    struct Case {
        Vector2 velocity;
        std::string_view state;
    };
    // Standing comes between two walks, so both changes are seen, and -0.1 shows that neither a
    // low speed nor a negative direction counts as standing.
    for (const Case& c : {Case{{0.5F, 0}, "walk"}, Case{{}, "idle"}, Case{{0, -0.1F}, "walk"}, Case{{3, 4}, "walk"}}) {
        SCOPED_TRACE(testing::Message() << c.velocity.x << "," << c.velocity.y);
        // UpdatePosition gets the same arguments in every case, so the state can only follow from
        // this velocity.
        game.world().Edit<PhysicsVelocity>(entity).Linear = c.velocity;
        unit->UpdatePosition({}, {1, 0}, false);
        EXPECT_EQ(animator->CurrentState().name, c.state);
    }
}

TEST_F(MonsterUnitTest, EventAndTrapUnitsTakeNoDamage)
{
    EXPECT_FALSE(Spawn(2)->ignorHurt());
    EXPECT_TRUE(Spawn<EventUnit>(2)->ignorHurt());
    EXPECT_TRUE(Spawn<MapTrapUnit>(2)->ignorHurt());
    EXPECT_TRUE(Spawn(2, 2)->showHp());
    EXPECT_FALSE(Spawn(2, 1)->showHp());
}

} // namespace
} // namespace TansyGame
