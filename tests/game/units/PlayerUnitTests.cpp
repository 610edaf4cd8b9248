#include "game/units/PlayerUnit.h"

#include "engine/platform/Files.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/combat/BuffUtility.h"
#include "game/battle/combat/EffectUtility.h"
#include "game/battle/session/BattleResource.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/battle/world/UnitPositionSystems.h"
#include "game/features/stages/BattleCache.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/Sig.h"
#include "game/units/JoystickUnitTarget.h"
#include "game/units/skills/SkillAdapter.h"
#include "kit/core/presentation/VFXBase.h"
#include "kit/core/presentation/VFXManager.h"
#include "support/game/AssetTest.h"
#include "support/game/BattleSceneAccess.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace TansyGame {
namespace {

using ECS::HealthComponent;
using Rook::Fix2D::PhysicsVelocity;
using Rook::Fix2D::Position2D;
using Index = UnitPropTypeIndex;

// Role 101: hit points 1000, attack 100, speed 300; property 999 names nothing and 103 0 is no pair to add.
// Skills 11 and 12 share the damage entry 5 (shown as 1 and 3); skill 13 counts in entry 6 and in the on-screen tally
// 40; skill 14 counts nowhere. Items: 1 experience 10, 2 gold 10, 3 the same with two values, 4 a box, 5 kind 8, 6 an
// income of item 201, 7 a box that stands in for item 8 when it exists, 9 a health bag (effect 71), 10 a bomb (skill
// 15) and 11 an income of one item 202. Levels 2 and 3 take 10 and 20. Buff 6, which stacks up to five on the hero,
// is the shield that a skill gained brings; item 2 is what a revival gives. Items 12 to 18 carry values that do not
// fit their kind: gold, a health bag, a bomb and a buff with two values, incomes of item 0, of a count of 0 and with
// one value. Item 19 is the fixed box without a stand-in, and 20 gives 10 gold with a stand-in that does not exist;
// 21 gives buff 6. Skill 16 counts in entry 5 shown as 2. Passive group 7 has two levels.
const Testing::InlineTables kTables{
    {"Role", "id,props\n101,102 1000; 999 7; 103 0; 103 100; 105 300\n102,105 0"},
    {"Skill", "id,group_id,lv,damage_per,damage_per_show,damage_hud\n"
              "11,1,1,5,1,40\n12,2,1,5,1,0\n13,3,1,6,3,40\n14,4,1,0,0,0\n15,5,1,5,3,0\n16,6,1,5,2,0"},
    {"BattlefieldItem", "id,add_type,add_para,vip_item\n"
                        "1,1,10,\n2,2,10,\n3,1,10 20,\n4,3,1 2 3,\n5,8,1,\n6,9,201 30,\n7,4,,8\n8,2,7,\n9,5,71,\n"
                        "10,6,15,\n11,9,202 1,\n12,2,10 20,\n13,5,71 72,\n14,6,15 16,\n15,7,6 6,\n16,9,0 5,\n"
                        "17,9,203 0,\n18,9,203,\n19,4,,\n20,2,10,99\n21,7,6,"},
    {"RoleComexp", "id,exp_need\n1,0\n2,10\n3,20"},
    {"SkillBuff", "id,refresh_type,refresh_num,life_time,target_type\n6,2,5,1000,1"},
    {"SkillPassive", "id,group_id,lv,next_id\n71,7,1,72\n72,7,2,0"},
    {"Global", "id,clint_value_1\nSkillProtect,6\nReviveSkill,2"},
};

struct PlayerUnitTest : Testing::KitTest, Engine::EventTarget {
    PlayerUnitTest()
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

    Shared<PlayerUnit> Make(int32_t roleId = 101)
    {
        const Ref<SceneObject> model = SceneObject::Create("hero");
        auto unit = MakeShared<PlayerUnit>();
        unit->Init(world.Create(Position2D(), PhysicsVelocity()), model->transform(), roleId);
        return unit;
    }
    Ref<JoystickUnitTarget> Stick() { return SceneObject::Create("stick")->AddComponent<JoystickUnitTarget>(); }

    ECS::GameWorld& game = ECS::GameWorld::sharedInstance();
    Engine::EntityWorld& world = game.world();
};

TEST_F(PlayerUnitTest, PropertiesComeFromTheRoleAndAreReplacedByTheTotals)
{
    const auto hero = Make();
    EXPECT_EQ(hero->GetProp(Index::MAX_HP), 1000);
    EXPECT_EQ(hero->GetProp(Index::ATK), 100);
    EXPECT_EQ(hero->GetProp(Index::SPEED), 300);
    EXPECT_EQ(hero->moveSpeed(), 3);
    EXPECT_EQ(world.Get<HealthComponent>(hero->entity()).hp, 1000);

    // Totals of the growth sources: 1000 + 1500 hit points, 100 + 20 attack, 50 % more experience; 777 is no property.
    DBConfig::PropertySums totals;
    totals.Add(102, 2500);
    totals.Add(777, 1);
    totals.Add(103, 120);
    totals.Add(301, 5000);
    hero->ReserAllProp(totals);
    EXPECT_EQ(hero->GetProp(Index::MAX_HP), 2500);
    EXPECT_EQ(hero->GetProp(Index::ATK), 120);
    EXPECT_EQ(hero->GetProp(Index::SPEED), 0) << "the role's speed is gone";
    EXPECT_EQ(hero->GetProp(Index::EXP_GOT), 5000);
    const HealthComponent health = world.Get<HealthComponent>(hero->entity());
    EXPECT_EQ(health.hpMax, 2500);
    EXPECT_EQ(health.hp, 2500) << "the rise of 1500 is healed";

    // With half more experience, 10 gives 15.
    hero->PickUpItem(hero->entity(), 1, false);
    EXPECT_EQ(hero->expValue(), 15 - 10) << "level 2 took 10";
    EXPECT_EQ(hero->level(), 2);
}

TEST_F(PlayerUnitTest, BindingTheStickMakesTheControlledHero)
{
    const auto hero = Make();
    EXPECT_FALSE(hero->showHp());
    EXPECT_FALSE(world.Get<HealthComponent>(hero->entity()).show);
    const auto stick = Stick();
    hero->BindJoystickTarget(stick);
    EXPECT_TRUE(hero->showHp());
    EXPECT_TRUE(world.Get<HealthComponent>(hero->entity()).show);
    EXPECT_FLOAT_EQ(stick->m_speed, 3);
    hero->ResetBaseProp(Index::SPEED, 450);
    EXPECT_FLOAT_EQ(stick->m_speed, 4.5F);
    hero->ResetBaseProp(Index::ATK, 900);
    EXPECT_FLOAT_EQ(stick->m_speed, 4.5F) << "another property leaves the stick alone";

    const auto slow = Make(102);
    const auto other = Stick();
    slow->BindJoystickTarget(other);
    EXPECT_EQ(log.Take(PlayerUnit::kNoSpeedLine), 1);
    EXPECT_FLOAT_EQ(other->m_speed, 0.04F);
}

TEST_F(PlayerUnitTest, EachSkillTheSteeredHeroGainsShieldsItAndAFollowersSkillsDoNot)
{
    const auto hero = Make();
    const auto follower = Make();
    for (const auto& unit : {hero, follower}) {
        world.Add(unit->entity(), ECS::PlayerAuth{});
    }
    hero->BindJoystickTarget(Stick());
    hero->AddActiveSkill(1, true, 1, false);
    EXPECT_EQ(BuffUtility::GetCountBuff(hero->entity(), 6), 1);
    hero->AddSkill(2, SkillUseType::Active, 1, false);
    EXPECT_EQ(BuffUtility::GetCountBuff(hero->entity(), 6), 2) << "one for each skill";
    hero->AddPassiveSkill(7, 1, true, false);
    hero->AddPassiveSkill(7, 1, true, false);
    EXPECT_EQ(hero->TryGetExistSkill(7)->level(), 2);
    EXPECT_EQ(BuffUtility::GetCountBuff(hero->entity(), 6), 4) << "and for each level of a passive";
    follower->AddActiveSkill(1, true, 1, false);
    EXPECT_EQ(BuffUtility::GetCountBuff(follower->entity(), 6), 0);
}

TEST_F(PlayerUnitTest, DamageIsSummedPerEntryOfTheHerosCamp)
{
    const auto hero = Make();
    hero->BindJoystickTarget(Stick());
    const Entity ally = world.Create(ECS::Unit_CampType{1});
    const Entity enemy = world.Create(ECS::Unit_CampType{2});
    const Entity neutral = world.Create();

    hero->OnSkillHurt(12, ally, {}, 100.7F);
    hero->OnSkillHurt(11, ally, {}, 50);
    hero->OnSkillHurt(13, neutral, {}, 30);
    hero->OnSkillHurt(11, enemy, {}, 1000);
    hero->OnSkillHurt(14, ally, {}, 1000);
    hero->OnSkillHurt(99, ally, {}, 1000);
    EXPECT_EQ(hero->skillTotalHurt(), 100 + 50 + 30);
    const SkillHurtData five = hero->skillHurtSummary()[5];
    EXPECT_EQ(five.showId, 11) << "of equal show types, the smaller skill id";
    EXPECT_NEAR(five.hurt, 150.7, 1e-4);
    hero->OnSkillHurt(15, ally, {}, 1);
    EXPECT_EQ(hero->skillHurtSummary()[5].showId, 15) << "a higher show type takes over";
    EXPECT_EQ(hero->skillHurtSummary()[5].showType, 3);
    hero->OnSkillHurt(16, ally, {}, 1);
    EXPECT_EQ(hero->skillHurtSummary()[5].showId, 15) << "a lower show type does not";
    EXPECT_EQ(hero->skillHurtSummary()[5].showType, 3);
    ASSERT_EQ(hero->skillHurtSummary1().Count(), 1);
    EXPECT_EQ(hero->skillHurtSummary1()[0].showId, 11);
    EXPECT_DOUBLE_EQ(hero->skillHurtSummary1()[0].hurt, 80);

    // What is dealt once the battle has ended counts nowhere.
    const Ref<BattleScene> scene = BattleScene::Create();
    BattleSceneTestAccess::SetStatus(*scene, BattleScene::Status::GameEnd);
    hero->OnSkillHurt(11, ally, {}, 1000);
    hero->OnSkillHurt(13, ally, {}, 1000);
    EXPECT_EQ(hero->skillTotalHurt(), 100 + 50 + 30 + 1 + 1);
    EXPECT_NEAR(hero->skillHurtSummary()[5].hurt, 152.7, 1e-4);
    EXPECT_DOUBLE_EQ(hero->skillHurtSummary1()[0].hurt, 80);
    BattleScene::Destroy();

    const auto follower = Make();
    follower->OnSkillHurt(11, ally, {}, 50);
    EXPECT_EQ(follower->skillTotalHurt(), 0) << "only the controlled hero keeps statistics";
}

TEST_F(PlayerUnitTest, ItemsGiveByTheirKind)
{
    const auto hero = Make();
    std::vector<int32_t> boxes;
    Sig().Battle.GetBattleBox.Add(this, [&](int32_t box) { boxes.push_back(box); });
    hero->ResetBaseProp(Index::GOLD_GOT, 2500);
    for (const int32_t item : {2, 3, 4, 5, 6, 7, 6}) {
        hero->PickUpItem({}, item, false);
    }
    // 10 gold at a quarter more gives 12; item 7 stands in for 8, 7 gold giving 8; and 30 twice of item 201.
    EXPECT_EQ(hero->goldCount(), 12 + 8 + 60);
    EXPECT_EQ(hero->itemIncome()[201], 60);
    EXPECT_EQ(hero->expValue(), 0) << "experience with two values is no item";
    EXPECT_EQ(boxes, std::vector<int32_t>{4});
    Sig().Battle.GetBattleBox.RemoveAll(this);
    hero->PickUpItem({}, 11, false);
    EXPECT_EQ(hero->itemIncome()[202], 1) << "an income of one item is brought home too";

    hero->DoDead();
    hero->PickUpItem({}, 2, false);
    EXPECT_EQ(hero->goldCount(), 80) << "a dead hero collects nothing";
    hero->Revive();
    EXPECT_EQ(hero->goldCount(), 80 + 12) << "brought back, the hero is given the revival's item";
}

TEST_F(PlayerUnitTest, AMarkedItemTakesItsArrowOffTheDisplayAsItIsPickedUp)
{
    // Item 22 is marked by an arrow while it lies, item 2 is not; a pick-up of no item on the ground has no arrow.
    Testing::InlineTables tables = kTables;
    tables["BattlefieldItem"] = "id,add_type,add_para,ui_mark\n2,2,10,0\n22,2,10,1";
    Testing::LoadTables(tables);
    struct Arrows : Engine::EventTarget {
        void On(Entity entity) { taken.push_back(entity); }
        std::vector<Entity> taken;
    } arrows;
    const Ref<BattleUIOpt> display = BattleUIOpt::sharedInstance();
    display->onArrowDelete.Add(&arrows, &Arrows::On);
    const auto hero = Make();
    const Entity marked = world.Create();
    hero->PickUpItem(marked, 22, false);
    hero->PickUpItem(world.Create(), 2, false);
    hero->PickUpItem({}, 22, false);
    EXPECT_EQ(arrows.taken, std::vector<Entity>{marked});
    display->onArrowDelete.Remove(&arrows, &Arrows::On);
    BattleUIOpt::Destroy();
}

TEST_F(PlayerUnitTest, AnItemWhoseValuesDoNotFitItsKindGivesNothing)
{
    const auto hero = Make();
    world.Add(hero->entity(), ECS::PlayerAuth{});
    std::vector<int32_t> boxes;
    Sig().Battle.GetBattleBox.Add(this, [&](int32_t box) { boxes.push_back(box); });
    struct Case {
        int32_t item;
        int32_t gold;
        int32_t healthBags;
        int32_t bombs;
        int32_t buffs;
        std::vector<int32_t> boxes;
    };
    int32_t gold = 0;
    for (const Case& c :
         {Case{12, 0, 0, 0, 0, {}}, Case{13, 0, 0, 0, 0, {}}, Case{14, 0, 0, 0, 0, {}}, Case{15, 0, 0, 0, 0, {}},
          Case{16, 0, 0, 0, 0, {}}, Case{17, 0, 0, 0, 0, {}}, Case{18, 0, 0, 0, 0, {}},
          Case{19, 0, 0, 0, 0, {PlayerUnit::kFixedBattleBox}}, Case{20, 10, 0, 0, 0, {}}, Case{21, 0, 0, 0, 1, {}},
          Case{9, 0, 1, 0, 0, {}}, Case{10, 0, 0, 1, 0, {}}}) {
        SCOPED_TRACE(c.item);
        boxes.clear();
        const int32_t healthBags = hero->useHealthbagCount();
        const int32_t bombs = hero->useBoomCount();
        const int32_t buffs = BuffUtility::GetCountBuff(hero->entity(), 6);
        hero->PickUpItem({}, c.item, true);
        gold += c.gold;
        EXPECT_EQ(hero->goldCount(), gold);
        EXPECT_EQ(hero->useHealthbagCount() - healthBags, c.healthBags);
        EXPECT_EQ(hero->useBoomCount() - bombs, c.bombs);
        EXPECT_EQ(BuffUtility::GetCountBuff(hero->entity(), 6) - buffs, c.buffs);
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(hero->itemIncome().Count(), 0);
        EXPECT_EQ(hero->expValue(), 0);
    }
    Sig().Battle.GetBattleBox.RemoveAll(this);
}

TEST_F(PlayerUnitTest, OnlyAHealthBagOrABombThatAnAdvertGaveCountsAsUsed)
{
    const auto hero = Make();
    struct Case {
        int32_t item;
        bool byAd;
        int32_t healthBags;
        int32_t bombs;
    };
    int32_t healthBags = 0;
    int32_t bombs = 0;
    for (const Case& c : {Case{9, false, 0, 0}, Case{9, true, 1, 0}, Case{10, false, 0, 0}, Case{10, true, 0, 1},
                          Case{6, true, 0, 0}}) {
        SCOPED_TRACE(c.item);
        SCOPED_TRACE(c.byAd);
        hero->PickUpItem({}, c.item, c.byAd);
        healthBags += c.healthBags;
        bombs += c.bombs;
        EXPECT_EQ(hero->useHealthbagCount(), healthBags);
        EXPECT_EQ(hero->useBoomCount(), bombs);
    }
}

TEST_F(PlayerUnitTest, EachCheckRisesOneLevel)
{
    const auto hero = Make();
    int32_t levelUps = 0;
    int32_t gains = 0;
    Sig().Battle.LevelUp.Add(this, [&] { ++levelUps; });
    Sig().Battle.AddExp.Add(this, [&] { ++gains; });
    hero->PlayerExpChanged(35);
    EXPECT_EQ(hero->level(), 2);
    EXPECT_EQ(hero->expValue(), 25);
    hero->CheckLevelUp();
    EXPECT_EQ(hero->level(), 3);
    EXPECT_EQ(hero->expValue(), 5);
    hero->CheckLevelUp();
    EXPECT_EQ(hero->level(), 3) << "no level 4";
    EXPECT_EQ(levelUps, 2);
    EXPECT_EQ(gains, 3);
    Sig().Battle.LevelUp.RemoveAll(this);
    Sig().Battle.AddExp.RemoveAll(this);
}

TEST_F(PlayerUnitTest, AResumedBattleGivesBackTheHerosProgress)
{
    const auto hero = Make();
    hero->BindJoystickTarget(Stick());
    hero->OnSkillHurt(11, {}, {}, 500);
    hero->PickUpItem({}, 6, false);
    BattleCache cache;
    cache.playerExp = 7;
    cache.playerLevel = 3;
    cache.goldValue = 40;
    cache.itemScore = 12;
    cache.useBoomCount = 2;
    cache.itemList = {{.Id = 201, .num = 5}, {.Id = 9, .num = 1}};
    cache.hurtCache = {{.key = 5, .showId = 12, .showType = 1, .hurt = 80}, {.key = 5, .showId = 11, .hurt = 1}};
    hero->ResetWithBattleCache(cache);
    EXPECT_EQ(hero->level(), 3);
    EXPECT_EQ(hero->expValue(), 7);
    EXPECT_EQ(hero->goldCount(), 40);
    EXPECT_EQ(hero->itemScore(), 12);
    EXPECT_EQ(hero->useBoomCount(), 2);
    EXPECT_EQ(hero->itemIncome()[201], 30 + 5) << "added to what was collected";
    EXPECT_EQ(hero->itemIncome()[9], 1);
    EXPECT_EQ(hero->skillTotalHurt(), 0);
    ASSERT_EQ(hero->skillHurtSummary().Count(), 1);
    EXPECT_EQ(hero->skillHurtSummary()[5].showId, 12) << "the first of equal keys";
    EXPECT_EQ(hero->skillHurtSummary1().Count(), 1) << "the on-screen tally is not restored";
}

TEST_F(PlayerUnitTest, TheStickStepBecomesTheVelocityExceptWhileTheHeroHasFallenOrDied)
{
    const auto hero = Make();
    const auto stick = Stick();
    hero->BindJoystickTarget(stick);
    RunFrames(1);
    stick->Write_JoystickCmd({0, 1}, {});
    stick->SetPosition({});
    world.commands().Playback(world);
    EXPECT_FLOAT_EQ(world.Get<PhysicsVelocity>(hero->positionEntity()).Linear.y, 3);

    world.Set(hero->positionEntity(), PhysicsVelocity{});
    BattleScene::Create()->Pause();
    stick->SetPosition({});
    world.commands().Playback(world);
    EXPECT_EQ(world.Get<PhysicsVelocity>(hero->positionEntity()).Linear, Vector2()) << "a paused battle raises nothing";
    BattleScene::Destroy();

    // Fallen with a revive to come, the battle marks it dead, as a character: the stick raises nothing, and brought
    // back, it is steered again.
    static_cast<CharacterUnit&>(*hero).MarkDead();
    stick->SetPosition({});
    world.commands().Playback(world);
    EXPECT_EQ(world.Get<PhysicsVelocity>(hero->positionEntity()).Linear, Vector2()) << "fallen";
    hero->Revive();
    stick->SetPosition({});
    world.commands().Playback(world);
    EXPECT_FLOAT_EQ(world.Get<PhysicsVelocity>(hero->positionEntity()).Linear.y, 3) << "revived";

    // The battle lost, its death lets go of the stick.
    world.Set(hero->positionEntity(), PhysicsVelocity{});
    hero->DoDead();
    stick->SetPosition({});
    world.commands().Playback(world);
    EXPECT_EQ(world.Get<PhysicsVelocity>(hero->positionEntity()).Linear, Vector2()) << "the battle lost";
}

TEST_F(PlayerUnitTest, ADespawnedStickNoLongerMovesItsHero)
{
    const auto hero = Make();
    const auto stick = Stick();
    hero->BindJoystickTarget(stick);
    RunFrames(1);
    stick->OnDespawned();
    world.commands().Playback(world);
    world.Set(hero->positionEntity(), PhysicsVelocity{});
    // Taken again, the stick is dragged: the hero it was bound to before hears nothing of it.
    stick->Write_JoystickCmd({0, 1}, {});
    stick->SetPosition({});
    world.commands().Playback(world);
    EXPECT_EQ(world.Get<PhysicsVelocity>(hero->positionEntity()).Linear, Vector2());
}

} // namespace
} // namespace TansyGame

namespace TansyGame {
namespace {

/// The sample game's hero and fox bodies, under roles of their own. Beside the sample's effects, 9001 puts the hero in
/// the fox's body with the fox's own figures, and 9002 with the hero's figures and without its skills. The fox's row
/// also names a property that does not exist and one of no value; role 104 names a body that cannot be had.
class SampleHero : public Testing::AssetTest {
protected:
    SampleHero()
    {
        Testing::LoadSampleTables(
            {{"Role", "id,props,role_res,role_scale\n"
                      "101,102 1000; 103 100; 105 300,Prefab/role/player_1/player_1_1,100\n"
                      "102,103 50; 999 7; 105 0,Prefab/role/follower/fox,200\n"
                      "104,103 50,Prefab/role/none,100\n"
                      "201,,Prefab/role/follower/fox,100\n"
                      "202,,Prefab/role/follower/fox,100\n"
                      "203,,Prefab/role/follower/fox,100"},
             // The behaviours that the battle gives a follower of its own: it follows, chases,
             // wanders, patrols and flees.
             {"BattleAi", "id,type,priority,para_1,para_2,para_3,para_4\n201,1,3,150,400,,\n"
                          "202,2,2,120,300,,\n204,3,1,100,250,800,2000\n"
                          "205,6,1,200,800,2000,\n206,7,4,300,,,"},
             {"SkillEffect", Files::ReadText(BRIGHTMOOR_SOURCE_DIR "/content/tables/SkillEffect.csv") +
                                 "9001,1,114,102,1,0\n9002,1,114,102,0,1\n"}});
        game.Init();
        BattleResource::sharedInstance()->Init();
    }
    void TearDown() override
    {
        BattleResource::sharedInstance()->ClearAll();
        game.UnInit();
        AssetTest::TearDown();
    }

    ECS::GameWorld& game = ECS::GameWorld::sharedInstance();
};

TEST_F(SampleHero, WearsAnotherBodyAndComesBackToItsOwn)
{
    const auto hero = MakeShared<PlayerUnit>();
    hero->Init(game.world().Create(Position2D(), PhysicsVelocity()), SceneObject::Create("hero")->transform(), 101);
    const Ref<Transform> own = hero->trans();
    hero->TransformBody(102, false, -1);
    EXPECT_EQ(hero->transformCfgId(), 0) << "only the controlled hero changes";

    hero->BindJoystickTarget(SceneObject::Create("stick")->AddComponent<JoystickUnitTarget>());
    hero->TransformBody(102, false, -1);
    EXPECT_EQ(hero->transformCfgId(), 102);
    ASSERT_NE(hero->trans(), own);
    EXPECT_EQ(hero->trans()->localScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(own->sceneObject()->activeSelf());
    EXPECT_EQ(hero->GetProp(Index::ATK), 150) << "the fox's 50 on top";
    EXPECT_EQ(hero->GetProp(Index::MAX_HP), 1000);
    EXPECT_EQ(hero->GetProp(Index::SPEED), 300);
    EXPECT_EQ(log.Take("unknown property id 999 for unit 102"), 1);
    const Ref<Transform> fox = hero->trans();
    // Into the body it wears, into a role that does not exist or whose body cannot be had: nothing changes.
    for (const int32_t role : {102, 105, 104}) {
        SCOPED_TRACE(role);
        hero->TransformBody(role, false, -1);
        EXPECT_EQ(hero->transformCfgId(), 102);
        EXPECT_EQ(hero->trans(), fox);
        EXPECT_EQ(hero->GetProp(Index::ATK), 150);
    }

    hero->ReverseBody(false, -1);
    EXPECT_EQ(hero->transformCfgId(), 0);
    EXPECT_EQ(hero->trans(), own);
    EXPECT_EQ(hero->GetProp(Index::ATK), 100) << "what the fox added is taken back";
    EXPECT_EQ(hero->GetProp(Index::MAX_HP), 1000);
    EXPECT_EQ(log.Take("unknown property id 999 for unit 102"), 1);
    hero->ReverseBody(false, -1);
    EXPECT_EQ(hero->GetProp(Index::ATK), 100) << "in its own body nothing changes";

    // The fox's body, loaded once, is worn again; a hero let go takes every body it loaded with it.
    hero->TransformBody(102, false, -1);
    EXPECT_EQ(hero->trans(), fox);
    EXPECT_EQ(log.Take("unknown property id 999 for unit 102"), 1);
    hero->UnInit();
    EXPECT_FALSE(fox);
    EXPECT_FALSE(own) << "its own body too, which it no longer wore";
}

TEST_F(SampleHero, AHeroLetGoInItsOwnBodyTakesTheBodiesItWoreWithIt)
{
    const auto hero = MakeShared<PlayerUnit>();
    hero->Init(game.world().Create(Position2D(), PhysicsVelocity()), SceneObject::Create("hero")->transform(), 101);
    hero->BindJoystickTarget(SceneObject::Create("stick")->AddComponent<JoystickUnitTarget>());
    const Ref<Transform> own = hero->trans();
    hero->TransformBody(102, false, -1);
    const Ref<Transform> fox = hero->trans();
    hero->ReverseBody(false, -1);
    log.Take("unknown property id 999 for unit 102");
    ASSERT_TRUE(fox && own);
    hero->UnInit();
    EXPECT_FALSE(fox);
    EXPECT_FALSE(own);
}

TEST_F(SampleHero, ABodyThatWasDestroyedIsLoadedAgainWhenItIsWornAgain)
{
    const auto hero = MakeShared<PlayerUnit>();
    hero->Init(game.world().Create(Position2D(), PhysicsVelocity()), SceneObject::Create("hero")->transform(), 101);
    hero->BindJoystickTarget(SceneObject::Create("stick")->AddComponent<JoystickUnitTarget>());
    hero->TransformBody(102, false, -1);
    const Ref<Transform> fox = hero->trans();
    hero->ReverseBody(false, -1);
    DestroyNow(fox->sceneObject());
    hero->TransformBody(102, false, -1);
    EXPECT_EQ(hero->transformCfgId(), 102);
    EXPECT_TRUE(hero->trans());
    EXPECT_NE(hero->trans(), fox);
    EXPECT_EQ(log.Take("unknown property id 999 for unit 102"), 3);
}

TEST_F(SampleHero, ABodyWornWithoutItsSkillsStopsTheWeaponAndEverySkillUntilTheHeroIsBackInItsOwn)
{
    const auto hero = MakeShared<PlayerUnit>();
    hero->Init(game.world().Create(Position2D(), PhysicsVelocity()), SceneObject::Create("hero")->transform(), 101);
    hero->BindJoystickTarget(SceneObject::Create("stick")->AddComponent<JoystickUnitTarget>());
    hero->EquipWeapon(0, 0);
    const Shared<SkillAdapter> weapon = hero->mainSkill();
    const Shared<SkillAdapter> bolt = hero->AddActiveSkill(1003, true, 1, false);
    ASSERT_TRUE(weapon && bolt);
    const int32_t active = static_cast<int32_t>(SkillUseType::Active);

    hero->TransformBody(102, false, active);
    const Shared<SkillAdapter> gained = hero->AddActiveSkill(1005, true, 1, false);
    ASSERT_TRUE(gained);
    for (const Shared<SkillAdapter>& skill : {weapon, bolt, gained}) {
        EXPECT_FALSE(skill->isEnable()) << skill->group();
    }
    hero->ReverseBody(false, active);
    for (const Shared<SkillAdapter>& skill : {weapon, bolt, gained}) {
        EXPECT_TRUE(skill->isEnable()) << skill->group();
    }
}

TEST_F(SampleHero, AnEffectPutsTheBattlesHeroInTheBodyItNamesWithTheFiguresAndSkillsItSaysUntilItEnds)
{
    const Ref<BattleScene> scene = BattleScene::Create();
    const auto hero = MakeShared<PlayerUnit>();
    hero->Init(game.world().Create(ECS::PlayerAuth{}, Position2D(), PhysicsVelocity()),
               SceneObject::Create("hero")->transform(), 101);
    hero->BindJoystickTarget(SceneObject::Create("stick")->AddComponent<JoystickUnitTarget>());
    BattleSceneTestAccess::SetHero(*scene, hero);
    const Shared<SkillAdapter> bolt = hero->AddActiveSkill(1003, true, 1, false);
    ASSERT_TRUE(bolt);
    struct Case {
        int32_t effect;
        float attack;
        bool skills;
    };
    // The fox's attack of 50 in place of the hero's own 100, or on top of it.
    for (const Case& c : {Case{9001, 50, true}, Case{9002, 150, false}}) {
        SCOPED_TRACE(c.effect);
        EffectUtility::DoEffect(hero->entity(), hero->entity(), c.effect, Entity{}, false, 1);
        EXPECT_EQ(hero->transformCfgId(), 102);
        EXPECT_EQ(hero->GetProp(Index::ATK), c.attack);
        EXPECT_EQ(hero->GetProp(Index::SPEED), 300) << "the fox names no speed of its own";
        EXPECT_EQ(bolt->isEnable(), c.skills);
        EffectUtility::DoEffect(hero->entity(), hero->entity(), c.effect, Entity{}, true, 1);
        EXPECT_EQ(hero->transformCfgId(), 0);
        EXPECT_EQ(hero->GetProp(Index::ATK), 100);
        EXPECT_TRUE(bolt->isEnable());
    }
    BattleSceneTestAccess::SetHero(*scene, nullptr);
}

TEST_F(SampleHero, TheBattleSpawnsAHeroAtItsRolesScaleInHundredthsWhereItIsToldUnprotected)
{
    const Ref<BattleScene> scene = BattleScene::Create();
    const Shared<CharacterUnit> hero = scene->SpawnRootPlayer(102, Vector2(1, 2), UnitCampType::player);
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->trans()->localScale(), Vector3(2, 2, 2)) << "a scale of 200";
    EXPECT_TRUE(hero->go()->activeSelf());
    EXPECT_EQ(game.world().Get<Position2D>(hero->entity()).Value, Vector2(1, 2));
    EXPECT_FLOAT_EQ(game.world().Get<ECS::ProtectedComponent>(hero->entity()).time, 0);
}

TEST_F(SampleHero, EachHeroTheBattleSpawnsWalksOnABodyOfItsOwnThatItsHitBodyRidesOn)
{
    // The hero's template has both bodies; each clone gets a live pair of its own.
    const Ref<BattleScene> scene = BattleScene::Create();
    const Shared<CharacterUnit> first = scene->SpawnRootPlayer(101, Vector2(), UnitCampType::player);
    const Shared<CharacterUnit> second = scene->SpawnRootPlayer(101, Vector2(), UnitCampType::player);
    ASSERT_TRUE(first && second);
    Engine::EntityWorld& world = game.world();
    for (const Shared<CharacterUnit>& hero : {first, second}) {
        ASSERT_NE(hero->positionEntity(), hero->entity());
        EXPECT_TRUE(world.IsEnabled(hero->entity()));
        EXPECT_TRUE(world.IsEnabled(hero->positionEntity()));
        ASSERT_TRUE(world.Has<ECS::LinkedWith>(hero->entity()));
        EXPECT_EQ(world.Get<ECS::LinkedWith>(hero->entity()).Value, hero->positionEntity());
    }
    EXPECT_NE(first->positionEntity(), second->positionEntity());
    EXPECT_NE(first->entity(), second->entity());
}

TEST_F(SampleHero, EachUnitTheBattleClonesFromARolesTemplateIsShownWhereItsBodyIs)
{
    // A duel's hero and a helper of the battle's own, each a clone of its role's template, a second of the same role
    // among them: the presentation moves each one's model to where its body is shown, and no other.
    const Ref<BattleScene> scene = BattleScene::Create();
    BattleSceneTestAccess::MakeUnits(*scene);
    const Shared<CharacterUnit> hero = scene->SpawnRootPlayer(101, Vector2(), UnitCampType::player);
    ASSERT_TRUE(hero);
    const Shared<CharacterUnit> second = scene->SpawnRootPlayer(101, Vector2(), UnitCampType::enemy);
    const Shared<CharacterUnit> helper = scene->AddSubPlayerToMaster(hero, 203, 0, true);
    ASSERT_TRUE(second && helper);
    Engine::EntityWorld& world = game.world();
    const std::vector<std::pair<Shared<CharacterUnit>, Vector2>> shown{
        {hero, {3, 4}}, {second, {-1, 2}}, {helper, {-2, -5}}};
    for (const auto& [unit, at] : shown) {
        Position2D position = world.Get<Position2D>(unit->positionEntity());
        position.InterpolatedValue = at;
        world.Set(unit->positionEntity(), position);
    }
    world.System<ECS::UpdateUnitPositionSystemForPresentation>().Update();
    for (const auto& [unit, at] : shown) {
        SCOPED_TRACE(testing::Message() << at.x << " " << at.y);
        EXPECT_EQ(unit->trans()->position(), Vector3(at.x, at.y, 0));
    }
}

TEST_F(SampleHero, EachDuelBringsItsOwnRivalAndLeavesNoneForTheNextBattle)
{
    // Two duels one after the other, as the arena fights them: each rival of role 102 at the hit points it is given,
    // and none left once its battle is over.
    const Ref<BattleScene> scene = BattleScene::Create();
    for (const int32_t maxHp : {700, 900}) {
        SCOPED_TRACE(maxHp);
        BattleSceneTestAccess::MakeUnits(*scene);
        const Shared<PlayerUnit> hero = scene->SpawnRootPlayer(101, Vector2(), UnitCampType::player).As<PlayerUnit>();
        ASSERT_TRUE(hero);
        BattleSceneTestAccess::SetHero(*scene, hero);
        scene->CreateMaster(102, 0, maxHp, false);
        PlayerUnit* rival = scene->playerEnemy();
        ASSERT_TRUE(rival);
        EXPECT_EQ(rival->cfgId(), 102);
        EXPECT_EQ(rival->campType(), UnitCampType::enemy);
        EXPECT_EQ(rival->GetProp(Index::MAX_HP), maxHp);
        EXPECT_GT(BattleResource::sharedInstance()->templateUnitCount(), 0);
        BattleSceneTestAccess::SetStatus(*scene, BattleScene::Status::GameEnd);
        scene->UnloadScene();
        // Nobody has logged in, so there is no resume record to forget.
        EXPECT_EQ(log.Take(BattleCache::kNoUserLine), 1);
        EXPECT_FALSE(scene->playerEnemy());
        EXPECT_FALSE(scene->player());
        EXPECT_EQ(BattleResource::sharedInstance()->templateUnitCount(), 0) << "the battle's templates end with it";
        // As the next battle's entry makes them again.
        game.Init();
        BattleResource::sharedInstance()->Init();
    }
}

TEST_F(SampleHero, TheAirStrikesPlaneCrossesTheHeroAndIsHiddenOnceItHasFlownOrHasNoHeroToCross)
{
    // It comes from 16 units off, straight over the hero, and flies 48 in four seconds.
    const Ref<BattleScene> scene = BattleScene::Create();
    BattleSceneTestAccess::MakeUnits(*scene);
    const Shared<PlayerUnit> hero = scene->SpawnRootPlayer(101, Vector2(1, 2), UnitCampType::player).As<PlayerUnit>();
    ASSERT_TRUE(hero);
    BattleSceneTestAccess::SetHero(*scene, hero);
    // Made ahead, as a battle with air strikes among its pick-ups makes it, it waits out of sight.
    scene->PrepareAirPlane();
    const Ref<Transform> plane = scene->transform()->Find("AirPlane");
    ASSERT_TRUE(plane);
    EXPECT_FALSE(plane->sceneObject()->activeSelf());
    scene->ShowAirPlane();
    EXPECT_TRUE(plane->sceneObject()->activeSelf());
    const auto fromHero = [&] {
        const Vector3 at = plane->position();
        return Engine::Distance(Vector2(at.x, at.y), Vector2(1, 2));
    };
    EXPECT_NEAR(fromHero(), 16, 1e-3);
    RunSeconds(4.1);
    EXPECT_FALSE(plane->sceneObject()->activeSelf());
    EXPECT_NEAR(fromHero(), 32, 1e-3) << "beyond the hero, on the other side";

    // Called again mid-flight once the hero has gone, it is taken away and does not come.
    scene->ShowAirPlane();
    RunSeconds(1);
    ASSERT_TRUE(plane->sceneObject()->activeSelf());
    BattleSceneTestAccess::SetHero(*scene, nullptr);
    scene->ShowAirPlane();
    EXPECT_FALSE(plane->sceneObject()->activeSelf());
}

TEST_F(SampleHero, BringsAFollowerThatNeitherCollidesNorIsHit)
{
    const auto hero = MakeShared<PlayerUnit>();
    hero->Init(game.world().Create(Position2D(), PhysicsVelocity()), SceneObject::Create("hero")->transform(), 101);
    const Shared<CharacterUnit> follower = hero->AddFollowCharacter(201, false);
    ASSERT_TRUE(follower);
    EXPECT_EQ(follower->cfgId(), 201);
    EXPECT_TRUE(follower->ignorHurt());
    EXPECT_TRUE(follower->go()->activeSelf());
    EXPECT_FALSE(game.world().Has<Rook::Fix2D::PhysicsColliderBlob>(follower->entity()));
    EXPECT_EQ(follower->rootUnit(), hero);
    EXPECT_EQ(hero->AddFollowCharacter(201, false), follower);
    EXPECT_FALSE(hero->AddFollowCharacter(104, false)) << "a role whose body cannot be had brings none";
    EXPECT_EQ(hero->snakeCharacters().list().Count(), 1);
    EXPECT_EQ(hero->child(), follower);
}

TEST_F(SampleHero, EachFollowerArrivesWithTheHerosEntranceEffectWhereItStandsAndOnceByRole)
{
    ASSERT_TRUE(BattleScene::Create());
    const auto hero = MakeShared<PlayerUnit>();
    hero->Init(game.world().Create(Position2D(), PhysicsVelocity()), SceneObject::Create("hero")->transform(), 101);
    hero->SetPosition(Vector2(4, -2));
    const auto entrances = [] {
        return OrvenKit::VFXManager::sharedInstance()->FindAll([](OrvenKit::VFXBase& effect) {
            return effect.sceneObject()->name().find(BattleScene::ENTER_STAGE_VFX_PATH) != std::string::npos;
        });
    };
    ASSERT_TRUE(entrances().empty());
    // A roamer and a chain member, each where it is put; a role that follows already brings no other.
    struct Step {
        int32_t role;
        bool ai;
        size_t shown;
    };
    for (const Step& step : {Step{201, true, 1}, Step{202, false, 2}, Step{202, false, 2}}) {
        SCOPED_TRACE(step.role);
        const Shared<CharacterUnit> follower = hero->AddFollowCharacter(step.role, step.ai);
        ASSERT_TRUE(follower);
        const auto shown = entrances();
        ASSERT_EQ(shown.size(), step.shown);
        const Vector3 at = shown.back()->transform()->position();
        EXPECT_EQ(Vector2(at.x, at.y), follower->positon());
    }
}

TEST_F(SampleHero, EveryFollowerTheBattleGivesAHeroHoldsItsSkillFromTheFirstLevel)
{
    // The companion skill, of five levels, on foxes of roles 201 to 203: one following by its mind with 500 hit
    // points, one walking in the chain, and one of the battle's own that stands beside the hero and can be hit.
    const Ref<BattleScene> scene = BattleScene::Create();
    const Shared<PlayerUnit> hero = scene->SpawnRootPlayer(101, Vector2(), UnitCampType::player).As<PlayerUnit>();
    ASSERT_TRUE(hero);
    BattleSceneTestAccess::SetHero(*scene, hero);
    const Shared<CharacterUnit> roamer = scene->AddSubPlayerToMaster(201, 1011, 500, UnitCampType::player);
    const Shared<CharacterUnit> walker = scene->AddFollowPlayerToMaster(202, 1011, UnitCampType::player);
    const Shared<CharacterUnit> helper = scene->AddSubPlayerToMaster(hero, 203, 1011, true);
    ASSERT_TRUE(roamer && walker && helper);
    for (const Shared<CharacterUnit>& follower : {roamer, walker, helper}) {
        SCOPED_TRACE(follower->cfgId());
        const Shared<ISkill> skill = follower->TryGetExistSkill(1011);
        ASSERT_TRUE(skill);
        EXPECT_EQ(skill->level(), 1);
        EXPECT_EQ(follower->rootUnit(), hero);
    }
    EXPECT_EQ(roamer->GetProp(Index::MAX_HP), 500);
    EXPECT_TRUE(roamer->ai());
    EXPECT_EQ(walker->parent(), hero);
    EXPECT_TRUE(game.world().Has<Rook::Fix2D::PhysicsColliderBlob>(helper->entity())) << "allowed to be hurt";
    EXPECT_GE(Length(helper->positon()), 2);
    EXPECT_LE(Length(helper->positon()), 3);
}

TEST_F(SampleHero, TheCompanionSkillAtAnyOfItsLevelsIsHeldAtThatLevelByTheFoxThatItBrings)
{
    // Given at a level, as a resumed battle or a war game's round gives it, not levelled up to it.
    for (int32_t level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        const auto hero = MakeShared<PlayerUnit>();
        hero->Init(game.world().Create(Position2D(), PhysicsVelocity()), SceneObject::Create("hero")->transform(), 101);
        const Shared<ISkill> skill = hero->AddSkill(1011, SkillUseType::Active, level, true);
        ASSERT_TRUE(skill);
        // The follower of that role, which asked again is the one there.
        const Shared<CharacterUnit> fox = hero->AddFollowCharacter(201, false);
        ASSERT_TRUE(fox);
        EXPECT_EQ(fox->TryGetExistSkill(1011), skill);
        EXPECT_EQ(skill->hostEntity(), fox->entity());
        EXPECT_EQ(skill->level(), level);
    }
}

} // namespace
} // namespace TansyGame
