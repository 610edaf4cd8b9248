/*
 * Casts monster skills in the shared game world and checks the missiles, areas and volleys they
 * leave there. The fixture loads small tables, registers one sprite and makes one monster. A test
 * then casts with UseSkill, attaches a skill with AddSkillToEntity or reaches one through an
 * effect, and reads the outcome with Missiles(). Fans and areas exist as soon as the call returns,
 * while a volley needs simulated time. The game and the resources are shared instances, so the
 * constructor and TearDown have to bracket every test.
 */
#include "game/battle/combat/MonsterSkill.h"

#include "engine/platform/Files.h"
#include "engine/render/materials/Shader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/combat/EffectUtility.h"
#include "game/battle/session/BattleResource.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/SkillMonster.h"
#include "game/units/PlayerUnit.h"
#include "kit/core/services/ShaderCollection.h"
#include "sprites/sheets/SpriteComponents.h"
#include "support/game/BattleSceneAccess.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"
#include "support/sprites/SpriteField.h"

#include <cmath>
#include <numbers>

namespace TansyGame {
namespace {

using namespace ECS;
using Rook::Fix2D::Position2D;

// Skill 1 is a volley of 3 shots 500 ms apart that live 5 s; 2 a fan of one missile over 60 degrees; 3 a fan of four
// over 90 that pierces; 4 an area of 2 s that follows its monster and hits every 250 ms; 5 a volley with a parameter
// short. Cast as their monster dies: 7 a volley of two shots 100 ms apart, 8 a fan of two and 9 an area, each of 10 s.
// Effect 1 makes a normal monster (1) cast skill 2, and effect 2 skill 99, which is none.
class MonsterSkillFiringTest : public Testing::KitTest {
protected:
    MonsterSkillFiringTest()
    {
        // Times are in milliseconds, speeds in hundredths and damage in ten-thousandths: in row 2
        // a speed of 400 becomes 4, a life of 1000 becomes 1 s and a damage of 5000 becomes a hurt
        // of 0.5.
        Testing::LoadTables({{"SkillMonster", "id,skill_type,skill_para,damage,skill_res,skill_scale,cool_down,cast\n"
                                              "1,1,3 500 400 5000 0,5000,arrow,100,2000,0\n"
                                              "2,2,1 60 400 1000 0,5000,arrow,100,0,0\n"
                                              "3,2,4 90 400 1000 1,5000,arrow,100,0,0\n"
                                              "4,3,2000 1 250,2500,arrow,100,0,0\n"
                                              "5,1,3 500 400 1000,5000,arrow,100,0,0\n"
                                              "7,1,2 100 400 10000 0,5000,arrow,100,0,2\n"
                                              "8,2,2 60 400 10000 0,5000,arrow,100,0,2\n"
                                              "9,3,10000 0 250,2500,arrow,100,0,2"},
                             {"SkillEffect", "id,target_type,type,value_1,value_2,value_3\n1,2,4,2,0,0\n2,2,4,99,0,0"},
                             {"Monster", "id,type\n1,0"}});
        for (const std::string name : {"SpriteSheet", "SpriteSheet_CPUBatching"}) {
            Shader::FromText(Files::ReadText(BRIGHTMOOR_SOURCE_DIR "/content/shaders/Instanced/" + name + ".shader"));
        }
        ShaderCollection::sharedInstance();
        game.Init();
        resources = BattleResource::sharedInstance();
        resources->Init();
        // Missiles are drawn at the monster's scale of 2.
        resources->TryCreateSpriteEntity("arrow", 2,
                                         Testing::SpriteField::Author("arrow", {Color::Red()})->sceneObject());
        monster = Monster();
    }
    void TearDown() override
    {
        // Undoes the set-up in reverse: the resources were initialised after the game, so they are
        // cleared before it, and the base class comes last.
        resources->ClearAll();
        game.UnInit();
        KitTest::TearDown();
    }

    Entity Monster()
    {
        FaceDirComponent face;
        face.value = {1, 0};
        Engine::EntityBuffer<PropElementData> props;
        // The buffer is read by property index, so each slot up to ATK has to exist even though
        // only ATK is used. Its 40 is the attack that the tests later look for on the missiles.
        for (int32_t i = 0; i <= static_cast<int32_t>(UnitPropTypeIndex::ATK); ++i) {
            props.Add({i == static_cast<int32_t>(UnitPropTypeIndex::ATK) ? 40.0f : 0.0f, true});
        }
        return world.Create(Position2D({2, 3}), face, BodyScaleComponent{2}, props);
    }
    // Returns what the whole world holds, including missiles of earlier casts that are still
    // alive, so a test that casts twice has to count from the earlier size.
    std::vector<Entity> Missiles() { return world.Query<SkillComponent, Layer_Tag_Projectiles>().Entities(); }

    GameWorld& game = GameWorld::sharedInstance();
    // Bound through game, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    EntityWorld& world = game.world();
    Ref<BattleResource> resources;
    Entity monster;
};

TEST_F(MonsterSkillFiringTest, OnlyARowOfTheRightShapeIsASkill)
{
    const Entity volley = MonsterSkill::AddSkillToEntity(1, monster);
    ASSERT_TRUE(world.Exists(volley));
    EXPECT_EQ(world.Get<MonsterSkill_ShutLine>(volley).shutTotalCount, 3);
    EXPECT_FLOAT_EQ(world.Get<MonsterSkill_ShutLine>(volley).shutInterval, 0.5f);
    EXPECT_FLOAT_EQ(world.Get<MonsterSkillComponent>(volley).coolDown, 2);
    EXPECT_TRUE(world.Has<MonsterSkill_Range_Tag>(MonsterSkill::AddSkillToEntity(4, monster)));
    // Row 5 has four parameters where the volley of row 1 has five. The result is a null entity,
    // the same as for an id that is not in the table.
    EXPECT_TRUE(MonsterSkill::AddSkillToEntity(5, monster).IsNull());
    EXPECT_TRUE(MonsterSkill::AddSkillToEntity(99, monster).IsNull());
    // A volley in progress is an entity with a DelayEmitComponent, so an empty query shows that
    // the short row started none.
    MonsterSkill::UseSkill(monster, 5);
    EXPECT_TRUE(world.Query<DelayEmitComponent>().Entities().empty());
}

TEST_F(MonsterSkillFiringTest, AFanSpreadsFromTheMonstersFacing)
{
    MonsterSkill::UseSkill(monster, 2);
    std::vector<Entity> missiles = Missiles();
    ASSERT_EQ(missiles.size(), 1u);
    // One missile of a 60-degree fan flies at the fan's far edge: 30 degrees clockwise of facing right.
    const Entity missile = missiles[0];
    const Vector2 dir = world.Get<FaceDirComponent>(missile).value;
    EXPECT_NEAR(dir.x, std::sqrt(3.0f) / 2, 1e-5);
    EXPECT_NEAR(dir.y, -0.5f, 1e-5);
    // The sprite's angle grows clockwise while y points up, so a direction with y = -0.5 goes with
    // +30 and not -30.
    EXPECT_NEAR(world.Get<SSR::SpriteRotation2D>(missile).angle, 30, 1e-3);
    EXPECT_EQ(world.Get<Position2D>(missile).Value, Vector2(2, 3));
    EXPECT_FLOAT_EQ(world.Get<SpeedComponent>(missile).value, 4);
    EXPECT_FLOAT_EQ(world.Get<LifeAuth>(missile).lifeTime, 1);
    EXPECT_EQ(world.Get<Unit_CampType>(missile).type, 2);
    const SkillComponent skill = world.Get<SkillComponent>(missile);
    EXPECT_FLOAT_EQ(skill.hurt, 0.5f);
    // The last parameter of a fan decides this: 0 in row 2 gives 0 here, and 1 in row 3 gives the
    // -1 of a piercing missile.
    EXPECT_EQ(skill.distory, 0) << "ends at its first hit";
    EXPECT_FLOAT_EQ(world.Get<SkillPropComponent>(missile).atk, 40);
    EXPECT_TRUE(world.Has<DamageOnceComponent>(missile));

    // Four over 90 degrees: -22.5, 0, 22.5 and 45 from facing, and they pierce.
    MonsterSkill::UseSkill(monster, 3);
    // No time has passed, so the missile of skill 2 is still there: 1 + 4 = 5, and the new ones
    // start at index 1.
    missiles = Missiles();
    ASSERT_EQ(missiles.size(), 5u);
    // The step is the opening divided by the count, and the first missile lies one step in from
    // the near edge: 90 / 4 = 22.5 and -45 + 22.5 = -22.5. The same sum puts a single missile of
    // 60 degrees at -30 + 60 = 30.
    const float expected[] = {-22.5f, 0, 22.5f, 45};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(world.Get<SSR::SpriteRotation2D>(missiles[i + 1]).angle, expected[i], 1e-3);
        EXPECT_EQ(world.Get<SkillComponent>(missiles[i + 1]).distory, -1);
    }
}

TEST_F(MonsterSkillFiringTest, AnEffectMakesAMonsterCastTheSkillItNamesOnceAsItComes)
{
    // The fixture's monster has no MonsterComponent. The effect needs one here, as its id leads to
    // the row that holds the monster's type.
    world.Add(monster, MonsterComponent{.monsterId = 1});
    EffectUtility::DoEffect(monster, monster, 2, Entity{}, false, 1);
    EffectUtility::DoEffect(monster, monster, 1, Entity{}, true, 1);
    EXPECT_TRUE(Missiles().empty()) << "neither a skill that is none nor the end of one";
    EffectUtility::DoEffect(monster, monster, 1, Entity{}, false, 3);
    EXPECT_EQ(Missiles().size(), 1u) << "once, whatever its count";
}

TEST_F(MonsterSkillFiringTest, AnAreaFollowsItsMonsterAndAFrozenOrDeadMonsterFiresNothing)
{
    // From the parameters "2000 1 250", the 1 links the area to its monster and the 250 becomes a
    // hit interval of 0.25 s. Being carried by the link, it has no speed of its own.
    MonsterSkill::UseSkill(monster, 4);
    std::vector<Entity> missiles = Missiles();
    ASSERT_EQ(missiles.size(), 1u);
    EXPECT_FLOAT_EQ(world.Get<DamageCoolDownComponent>(missiles[0]).coolInterval, 0.25f);
    EXPECT_EQ(world.Get<LinkedWith>(missiles[0]).Value, monster);
    EXPECT_FALSE(world.Has<SpeedComponent>(missiles[0]));

    // The lock is lifted again before the DeadTag is added, so each of the two casts is stopped by
    // one cause alone. The count after both must still be the one area.
    world.Edit<FaceDirComponent>(monster).SetLockState(FaceDirComponent::LockByIce, true);
    MonsterSkill::UseSkill(monster, 2);
    world.Edit<FaceDirComponent>(monster).SetLockState(FaceDirComponent::LockByIce, false);
    world.Add(monster, DeadTag{});
    MonsterSkill::UseSkill(monster, 2);
    EXPECT_EQ(Missiles().size(), 1u);
    // At its death it still casts what it casts at death.
    MonsterSkill::EmitShutScatteringSkill(2, monster, true);
    EXPECT_EQ(Missiles().size(), 2u);
}

TEST_F(MonsterSkillFiringTest, ASkillCastAtDeathFiresAsItsMonsterDiesAndNotWhenTheBattleRemovesIt)
{
    // A monster keeps its skills linked to it. As it dies, the time-line lets them go, and each ends a moment later as
    // its own death; the battle's own removals (the stage's end, a wave cleared, one left far behind) take them with
    // their monster, and nothing is cast.
    struct Case {
        int32_t skill;
        bool byTheBattle;
        size_t missiles;
    };
    for (const Case& c : {Case{7, false, 2}, Case{8, false, 2}, Case{9, false, 1}, Case{7, true, 0}, Case{8, true, 0},
                          Case{9, true, 0}}) {
        SCOPED_TRACE(testing::Message() << "skill " << c.skill << (c.byTheBattle ? ", removed by the battle" : ""));
        // Each case needs a fresh host, because the one before it is dead or removed by then.
        const Entity host = Monster();
        const Entity skill = MonsterSkill::AddSkillToEntity(c.skill, host);
        ASSERT_TRUE(world.Exists(skill));
        game.LinkToEntity(skill, host, {0, 0});
        // Missiles of earlier cases are still flying: they live 10 s, and the six cases together
        // take only 6 x 4 x 0.1 = 2.4 s. Hence the difference rather than the total.
        const size_t before = Missiles().size();
        if (c.byTheBattle) {
            world.Add(host, kSystemKill);
        } else {
            world.Add(host, DeadTag{});
            // The host's own 1 s outlasts the 0.4 s simulated below, so the skill ends, and fires,
            // while its dying host still exists.
            world.Add(host, LifeAuth{.lifeTime = 1, .deadCountDown = true});
            game.DelinkFromEntityWithTag<MonsterSkillComponent>(host);
        }
        // Four frames of 0.1 s leave room for the released skill to end and for the second shot of
        // skill 7, which comes 0.1 s after the first.
        for (int32_t frame = 0; frame < 4; ++frame) {
            world.Simulate(0.1f);
        }
        EXPECT_FALSE(world.Exists(skill));
        EXPECT_EQ(Missiles().size() - before, c.missiles);
    }
}

TEST_F(MonsterSkillFiringTest, AVolleyFiresFromWhereTheMonsterStoodWhenItBegan)
{
    MonsterSkill::UseSkill(monster, 1);
    // Moved after the cast and before any simulated time. The shots fly along x, so y alone tells
    // where they started: 3 for the old place, 50 for the new one.
    world.Set(monster, Position2D({50, 50}));
    // The shots fall at about 0, 0.5 and 1 s, and each lives 5 s, so after 1.2 s the three are in
    // the world together.
    RunSeconds(1.2);
    const std::vector<Entity> missiles = Missiles();
    ASSERT_EQ(missiles.size(), 3u);
    for (const Entity missile : missiles) {
        EXPECT_FLOAT_EQ(world.Get<SkillPropComponent>(missile).atk, 40);
        EXPECT_LT(std::fabs(world.Get<Position2D>(missile).Value.y - 3), 1e-3);
    }
}

TEST_F(MonsterSkillFiringTest, AVolleyWaitsForTheBattleToHaveItsHero)
{
    const Ref<BattleScene> scene = BattleScene::Create();
    // Attached rather than cast by hand, so the skill systems decide when it fires. Its cool-down
    // of 2 s is longer than the 1.2 s run with the hero, which keeps a second volley out of the
    // count.
    MonsterSkill::AddSkillToEntity(1, monster);
    RunSeconds(1.2);
    EXPECT_TRUE(Missiles().empty());
    auto hero = MakeShared<PlayerUnit>();
    hero->Init(world.Create(Position2D({0, 0})), SceneObject::Create("hero")->transform(), 1);
    BattleSceneTestAccess::SetHero(*scene, hero);
    RunSeconds(1.2);
    EXPECT_EQ(Missiles().size(), 3u) << "its three shots, 0.5 s apart";
    BattleSceneTestAccess::SetHero(*scene, nullptr);
}

} // namespace
} // namespace TansyGame
