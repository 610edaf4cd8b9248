#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/combat/BuffUtility.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/world/GameWorld.h"
#include "game/units/CharacterUnit.h"
#include "game/units/skills/PassiveSkill.h"
#include "kit/base/runtime/text/Format.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

namespace TansyGame {
namespace {

using namespace ECS;
using Engine::Entity;
using Rook::Fix2D::PhysicsVelocity;
using Rook::Fix2D::Position2D;
using Index = UnitPropTypeIndex;

class Fighter final : public CharacterUnit {};

// Every roll passes (pro 10000). Group 40 adds 50 attack at once, 80 at its second level. 41 adds buff 5 on every third
// hurt, then cools down for 1 s. 42 adds it after ten counts of kills by any skill, 43 on the second hit of group 7,
// raising that hit's damage by half and 1. 44 raises the damage of skill 7 by 100; 46, waiting for kills, speeds up
// cool-downs by 100 %; 47 adds 100 to the experience gained. 50 and 51 link each other; 52 links 53, itself, then 54.
// 45 never activates (times 0).
// Groups 60 to 75 add buff 5 as their trigger is met: 60 to 63 on a hit of a normal, an elite, a master and a player;
// 64 on the second hurt by group 7, whose sub-skill 702 counts as it (703 names itself as its main and 704 no main);
// 65 on a crit by group 8; 66 when the kills of elites have counted four; 67 on the second kill of a normal by group 7;
// 68 on the second kill by group 8 of any kind; 69 and 70 as the player starts and stops moving; 71 on an emission of
// group 7; 72 on any switch of weapon and 73 on a switch to group 7; 74 on a start, twice at most; 75 on a start, then
// not for 1 s. 76 and 77 have no effect of their own but a buff 5 of their row: 76 for its owner on a start, 77 for
// the player it hits. 78 activates on every hit by group 1, the first group of all; 79 on the second kill of a master
// by group 7; 80 on the second hit by group 1, whatever the other groups' hits. 81 raises a hit's damage by 3 alone and
// 82 by half alone. 83 to 85 lengthen by half the reach, the time and the flight of every skill, and 86 makes its
// cool-down a fifth shorter; group 9 fires missile 1, which flies 20 units for 0.5 s and bursts 3 units wide. On
// every hurt, 87 raises the damage of skill 7 by 100 and 88 adds 50 attack.
const Testing::InlineTables kTables{
    {"SkillPassive",
     "id,group_id,lv,next_id,times,cd,pro,trigger_cond,trigger_value,action_type,action_value,add_damage,add_passive,"
     "buff_timing,add_buff_and\n"
     "4001,40,1,4002,-1,0,10000,0,,1,103 50 0,,,,\n4002,40,2,0,-1,0,10000,0,,1,103 80 0,,,,\n"
     "4101,41,1,0,-1,1000,10000,4,3,2,5,,,,\n4201,42,1,0,-1,0,10000,5,0 10 0,2,5,,,,\n"
     "4301,43,1,0,-1,0,10000,1,7 2 0,2,5,5000 1,,,\n4401,44,1,0,-1,0,10000,0,,3,7 100 0,,,,\n"
     "4501,45,1,0,0,0,10000,0,,1,103 50 0,,,,\n4601,46,1,0,-1,0,10000,5,0 99 0,1,203 10000 0,,,,\n"
     "4701,47,1,0,-1,0,10000,0,,1,301 100 0,,,,\n"
     "5001,50,1,0,-1,0,10000,0,,0,,,51,,\n5101,51,1,0,-1,0,10000,0,,0,,,50,,\n"
     "5201,52,1,0,-1,0,10000,0,,0,,,53 52 54,,\n5301,53,1,0,-1,0,10000,0,,0,,,,,\n5401,54,1,0,-1,0,10000,0,,0,,,,,\n"
     "6001,60,1,0,-1,0,10000,1,0 1 1,2,5,,,,\n6101,61,1,0,-1,0,10000,1,0 1 2,2,5,,,,\n"
     "6201,62,1,0,-1,0,10000,1,0 1 3,2,5,,,,\n6301,63,1,0,-1,0,10000,1,0 1 4,2,5,,,,\n"
     "6401,64,1,0,-1,0,10000,2,7 2 0,2,5,,,,\n6501,65,1,0,-1,0,10000,3,8 1 0,2,5,,,,\n"
     "6601,66,1,0,-1,0,10000,5,2 4 0,2,5,,,,\n6701,67,1,0,-1,0,10000,5,1 2 7,2,5,,,,\n"
     "6801,68,1,0,-1,0,10000,5,0 2 8,2,5,,,,\n6901,69,1,0,-1,0,10000,12,,2,5,,,,\n7001,70,1,0,-1,0,10000,13,,2,5,,,,\n"
     "7101,71,1,0,-1,0,10000,15,7,2,5,,,,\n7201,72,1,0,-1,0,10000,16,0,2,5,,,,\n7301,73,1,0,-1,0,10000,16,7,2,5,,,,\n"
     "7401,74,1,0,2,0,10000,12,,2,5,,,,\n7501,75,1,0,-1,1000,10000,12,,2,5,,,,\n"
     "7601,76,1,0,-1,0,10000,12,,0,,,,1,5 0 10000\n7701,77,1,0,-1,0,10000,1,0 1 4,0,,,,2,5 1 10000\n"
     "7801,78,1,0,-1,0,10000,1,1 0 0,2,5,,,,\n7901,79,1,0,-1,0,10000,5,3 2 7,2,5,,,,\n"
     "8001,80,1,0,-1,0,10000,1,1 2 0,2,5,,,,\n8101,81,1,0,-1,0,10000,1,0 1 0,0,,0 3,,,\n"
     "8201,82,1,0,-1,0,10000,1,0 1 0,0,,5000 0,,,\n8301,83,1,0,-1,0,10000,0,,1,205 5000 0,,,,\n"
     "8401,84,1,0,-1,0,10000,0,,1,204 5000 0,,,,\n8501,85,1,0,-1,0,10000,0,,1,206 5000 0,,,,\n"
     "8601,86,1,0,-1,0,10000,0,,1,203 2500 0,,,,\n8701,87,1,0,-1,0,10000,4,1,3,7 100 0,,,,\n"
     "8801,88,1,0,-1,0,10000,4,1,1,103 50 0,,,,"},
    {"Skill", "id,group_id,lv,next_id,cool_down,damage_fix,skill_main,skill_type,skill_para\n"
              "701,7,1,0,1500,10000,0,0,\n801,8,1,0,1500,10000,0,0,\n702,0,1,0,0,10000,701,0,\n"
              "703,0,1,0,0,10000,703,0,\n704,0,1,0,0,10000,0,0,\n101,1,1,0,0,10000,0,0,\n2901,29,1,0,0,10000,0,0,\n"
              "901,9,1,0,1000 0 0,10000,0,2,1 1 0"},
    {"SkillMissile", "id,missile_speed,missile_long,missile_life,damage,missile_tick,explode_range\n"
                     "1,1000,2000,1,10000,500,300"},
    {"SkillBuff", "id,refresh_type,refresh_num,target_type,life_time\n5,2,99,1,0"},
};

class Passives : public Testing::KitTest {
protected:
    Passives()
    {
        Testing::LoadTables(kTables);
        game.Init();
        unit = MakeShared<Fighter>();
        unit->Init(world.Create(Position2D(), PhysicsVelocity(), PlayerAuth{}),
                   SceneObject::Create("unit")->transform(), 1);
    }
    void TearDown() override
    {
        unit->UnInit();
        unit = nullptr;
        game.UnInit();
        KitTest::TearDown();
    }

    Shared<ISkill> Add(int32_t group, int32_t level = 1)
    {
        return unit->AddSkill(group, SkillUseType::Passive, level, false);
    }
    int32_t Buffs() const { return BuffUtility::GetCountBuff(unit->entity(), 5); }
    Entity Monster(int32_t type) { return world.Create(MonsterTypeComponent{type}); }

    GameWorld& game = GameWorld::sharedInstance();
    Engine::EntityWorld& world = game.world();
    Shared<Fighter> unit;
};

TEST_F(Passives, APropertyChangeActsOnceAndIsReplacedByTheNextLevel)
{
    const float base = unit->GetProp(Index::ATK);
    const Shared<ISkill> skill = Add(40);
    ASSERT_TRUE(skill);
    EXPECT_EQ(unit->GetProp(Index::ATK), base + 50);
    skill->LevelUp();
    EXPECT_EQ(skill->level(), 2);
    EXPECT_EQ(unit->GetProp(Index::ATK), base + 80) << "the first level's change is taken back";
    skill->SetLevel(9);
    EXPECT_EQ(skill->level(), 2);
    EXPECT_EQ(unit->GetProp(Index::ATK), base + 80) << "built again at the last row";
    unit->DelSkill(40, true);
    EXPECT_EQ(unit->GetProp(Index::ATK), base);
    // Given again at a level, as a resumed battle gives it, it takes that level's change alone.
    Add(40);
    EXPECT_EQ(Add(40, 2)->level(), 2);
    EXPECT_EQ(unit->GetProp(Index::ATK), base + 80);
    unit->DelSkill(40, true);

    Add(45);
    EXPECT_EQ(unit->GetProp(Index::ATK), base) << "no activations allowed";
}

TEST_F(Passives, EveryThirdHurtOutsideTheCoolDownActivates)
{
    const Shared<ISkill> skill = Add(41);
    const auto hurt = [this](int32_t times) {
        for (int32_t i = 0; i < times; ++i) {
            BattleEvents::onHurted.Raise(unit->entity());
        }
    };
    hurt(2);
    EXPECT_EQ(Buffs(), 0);
    hurt(1);
    EXPECT_EQ(Buffs(), 1);
    hurt(3);
    EXPECT_EQ(Buffs(), 1) << "hurts in the cool-down are not counted";
    for (int32_t tick = 0; tick < 10; ++tick) {
        skill->Tick(0.1f);
    }
    hurt(2);
    EXPECT_EQ(Buffs(), 1);
    hurt(1);
    EXPECT_EQ(Buffs(), 2);
    BattleEvents::onHurted.Raise(world.Create(PlayerAuth{}));
    for (int32_t tick = 0; tick < 10; ++tick) {
        skill->Tick(0.1f);
    }
    skill->SetEnable(false);
    hurt(3);
    EXPECT_EQ(Buffs(), 2) << "disabled, it hears nothing";
    skill->SetEnable(true);
    hurt(3);
    EXPECT_EQ(Buffs(), 3) << "enabled again, it hears";
}

TEST_F(Passives, KillsCountTwiceAndHitsCountByTheirGroup)
{
    Add(42);
    // A kill of a normal monster counts for its skill's group and for the group and kind: ten counts are five kills.
    for (int32_t kill = 1; kill <= 4; ++kill) {
        BattleEvents::onPlayerKilledEnemy.Raise(701, Monster(0));
    }
    EXPECT_EQ(Buffs(), 0);
    BattleEvents::onPlayerKilledEnemy.Raise(701, Monster(0));
    EXPECT_EQ(Buffs(), 1);

    Add(43);
    const Entity missile = world.Create(SkillComponent{.hurt = 2});
    BattleEvents::onSkillHitTarget.Raise(801, missile, unit->entity(), Monster(0));
    BattleEvents::onSkillHitTarget.Raise(701, missile, unit->entity(), Monster(0));
    EXPECT_EQ(Buffs(), 1) << "a hit of another group counts, but not for group 7";
    BattleEvents::onSkillHitTarget.Raise(701, missile, world.Create(LifeAuth{}), Monster(0));
    EXPECT_EQ(Buffs(), 1) << "another unit's hit";
    BattleEvents::onSkillHitTarget.Raise(701, missile, unit->entity(), Monster(0));
    EXPECT_EQ(Buffs(), 2);
    EXPECT_EQ(world.Get<SkillComponent>(missile).hurt, 2 * 1.5f + 1);
}

TEST_F(Passives, AHitsDamageChangeTakesEitherOfItsPartsAlone)
{
    struct Case {
        int32_t group;
        float hurt;
    };
    for (const Case c : {Case{81, 2 + 3}, Case{82, 2 * 1.5f}}) {
        SCOPED_TRACE(c.group);
        Add(c.group);
        const Entity missile = world.Create(SkillComponent{.hurt = 2});
        BattleEvents::onSkillHitTarget.Raise(701, missile, unit->entity(), Monster(0));
        EXPECT_EQ(world.Get<SkillComponent>(missile).hurt, c.hurt);
        unit->DelSkill(c.group, true);
    }
}

TEST_F(Passives, ChangesReachSkillsAddedLaterAndSpecialPropertiesKeepTheirFlatPart)
{
    Add(44);
    Add(46);
    const Shared<SkillAdapter> skill = unit->AddActiveSkill(7, true, 1, false);
    ASSERT_TRUE(skill);
    EXPECT_EQ(skill->damageFix(), 10100);
    EXPECT_EQ(skill->coolDown(), 0.75f) << "from a change that never activated";
    EXPECT_EQ(unit->AddActiveSkill(8, true, 1, false)->damageFix(), 10000) << "another group";

    const float base = unit->GetProp(Index::EXP_GOT);
    Add(47);
    EXPECT_EQ(unit->GetProp(Index::EXP_GOT), base + 100);
    unit->DelSkill(47, true);
    EXPECT_EQ(unit->GetProp(Index::EXP_GOT), base + 100) << "only the share of the base is taken back";
}

TEST_F(Passives, ASkillDamageChangeActsOnTheSkillHeldAndEndsWithThePassive)
{
    const Shared<SkillAdapter> held = unit->AddActiveSkill(7, true, 1, false);
    ASSERT_TRUE(held);
    Add(44);
    EXPECT_EQ(held->damageFix(), 10100);
    Add(44);
    EXPECT_EQ(held->damageFix(), 10100) << "raised once, whatever the passive's level";
    unit->DelSkill(44, true);
    EXPECT_EQ(held->damageFix(), 10000);
    unit->DelSkill(7, true);
    EXPECT_EQ(unit->AddActiveSkill(7, true, 1, false)->damageFix(), 10000) << "an ended change reaches no later skill";
}

TEST_F(Passives, AChangeThatComesOnAnEventActsOnceHoweverOftenItComesAndOnlyWhatCameIsTakenBack)
{
    const Shared<SkillAdapter> held = unit->AddActiveSkill(7, true, 1, false);
    ASSERT_TRUE(held);
    const float attack = unit->GetProp(Index::ATK);
    // Removed before any hurt: nothing came, and nothing is taken back.
    Add(87);
    Add(88);
    unit->DelSkill(87, true);
    unit->DelSkill(88, true);
    EXPECT_EQ(held->damageFix(), 10000);
    EXPECT_EQ(unit->GetProp(Index::ATK), attack);

    Add(87);
    Add(88);
    for (int32_t hurt = 0; hurt < 3; ++hurt) {
        BattleEvents::onHurted.Raise(unit->entity());
    }
    EXPECT_EQ(held->damageFix(), 10100);
    EXPECT_EQ(unit->GetProp(Index::ATK), attack + 50);
    unit->DelSkill(87, true);
    unit->DelSkill(88, true);
    EXPECT_EQ(held->damageFix(), 10000);
    EXPECT_EQ(unit->GetProp(Index::ATK), attack);
}

TEST_F(Passives, ASkillFigureChangeReachesEachSkillAddedWhileItLasts)
{
    struct Case {
        int32_t group;
        Index figure;
        float changed;
        float plain;
    };
    for (const Case& c : {Case{83, Index::SKILL_RANGE, 4.5f, 3}, Case{84, Index::SKILL_LASTS, 0.75f, 0.5f},
                          Case{85, Index::MISSILE_DIS, 30, 20}, Case{86, Index::SKILL_COOL, 0.8f, 1}}) {
        SCOPED_TRACE(c.group);
        Add(c.group);
        Shared<SkillAdapter> skill = unit->AddActiveSkill(9, true, 1, false);
        ASSERT_TRUE(skill);
        EXPECT_FLOAT_EQ(skill->GetProp(c.figure), c.changed);
        EXPECT_FLOAT_EQ(skill->GetProp(Index::MISSILE_SPEED), 10) << "no other figure";
        unit->DelSkill(9, true);
        unit->DelSkill(c.group, true);
        skill = unit->AddActiveSkill(9, true, 1, false);
        EXPECT_FLOAT_EQ(skill->GetProp(c.figure), c.plain) << "once the passive has gone";
        unit->DelSkill(9, true);
    }
}

TEST_F(Passives, LinksThatLeadBackEndWithAnError)
{
    ASSERT_TRUE(Add(50));
    EXPECT_TRUE(unit->passiveList().ContainsKey(51));
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(PassiveSkill::kCycleLine, 51)), 1);
    unit->DelSkill(50, true);
    EXPECT_FALSE(unit->passiveList().ContainsKey(50));
    EXPECT_FALSE(unit->passiveList().ContainsKey(51));
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(PassiveSkill::kCycleLine, 51)), 1);

    // A group that names itself stops there: the groups before it are linked, those after it are not.
    Add(52);
    EXPECT_TRUE(unit->passiveList().ContainsKey(53));
    EXPECT_FALSE(unit->passiveList().ContainsKey(54));
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(PassiveSkill::kCycleLine, 52)), 1);
    unit->DelSkill(52, true);
    EXPECT_FALSE(unit->passiveList().ContainsKey(53));
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(PassiveSkill::kCycleLine, 52)), 1);
}

TEST_F(Passives, EachTriggerActivatesOnItsOwnEventAndFilterAlone)
{
    using E = BattleEvents;
    const Entity owner = unit->entity();
    const Entity stranger = world.Create(LifeAuth{});
    const Entity player = world.Create(PlayerAuth{});
    // A hit's target: a monster of a type, or this player.
    constexpr int32_t kPlayer = -1;
    const auto hit = [&](int32_t skillId, Entity host, int32_t type) {
        return
            [=, this] { E::onSkillHitTarget.Raise(skillId, Entity{}, host, type == kPlayer ? player : Monster(type)); };
    };
    const auto hurt = [&](int32_t skillId, Entity host) {
        return [=] { E::onSkillHurt.Raise(skillId, host, player, 1); };
    };
    const auto crit = [&](int32_t skillId) { return [=] { E::onSkillCritedHurt.Raise(skillId, owner, player); }; };
    const auto kill = [&](int32_t skillId, int32_t type) {
        return [=, this] { E::onPlayerKilledEnemy.Raise(skillId, Monster(type)); };
    };
    const auto start = [] { E::onPlayerStartMove.Raise(); };
    const auto stop = [] { E::onPlayerStopMove.Raise(); };
    const auto emit = [&](int32_t group, Entity host) { return [=] { E::onSkillEmit.Raise(group, host); }; };
    const auto toWeapon = [&](Entity entity, int32_t group) { return [=] { E::onSwitchWeapon.Raise(entity, group); }; };
    struct Step {
        const char* what;
        std::function<void()> raise;
        /// The activations so far: each adds one buff 5 to the owner.
        int32_t activations;
    };
    struct Case {
        int32_t group;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {60,
         {{"an elite", hit(701, owner, 1), 0},
          {"a player", hit(701, owner, kPlayer), 0},
          {"another's hit of a normal", hit(701, stranger, 0), 0},
          {"a normal", hit(701, owner, 0), 1}}},
        {61,
         {{"a normal", hit(701, owner, 0), 0},
          {"a master", hit(701, owner, 2), 0},
          {"an elite", hit(701, owner, 1), 1}}},
        {62,
         {{"an elite", hit(701, owner, 1), 0},
          {"a player", hit(701, owner, kPlayer), 0},
          {"a master of type 2", hit(701, owner, 2), 1},
          {"a master of type 3", hit(701, owner, 3), 2}}},
        {63, {{"a master", hit(701, owner, 2), 0}, {"a player", hit(701, owner, kPlayer), 1}}},
        {64,
         {{"by group 8", hurt(801, owner), 0},
          {"by a sub-skill of no main", hurt(704, owner), 0},
          {"by a sub-skill that is its own main", hurt(703, owner), 0},
          {"by another's group 7", hurt(701, stranger), 0},
          {"by group 7", hurt(701, owner), 0},
          {"by its sub-skill, the second", hurt(702, owner), 1},
          {"the count starts again", hurt(701, owner), 1},
          {"and comes to two again", hurt(701, owner), 2}}},
        {65,
         {{"a hurt", hurt(801, owner), 0}, {"a crit of group 7", crit(701), 0}, {"a crit of group 8", crit(801), 1}}},
        {66,
         {{"a normal", kill(701, 0), 0},
          {"another normal", kill(701, 0), 0},
          {"an elite: two counts", kill(801, 1), 0},
          {"a normal", kill(701, 0), 0},
          {"an elite: four", kill(801, 1), 1}}},
        {67,
         {{"a normal by group 8", kill(801, 0), 0},
          {"an elite by group 7", kill(701, 1), 0},
          {"a normal by group 7", kill(701, 0), 0},
          {"another", kill(701, 0), 1},
          {"the count starts again", kill(701, 0), 1},
          {"and comes to two again", kill(701, 0), 2}}},
        // Group 7's count of normals is kept under the key 7 × 4 + 1, which is group 29's own key too.
        {67, {{"a normal by group 29", kill(2901, 0), 0}, {"a normal by group 7", kill(701, 0), 1}}},
        {68,
         {{"by group 7", kill(701, 2), 0}, {"an object by group 8", kill(801, 5), 0}, {"a master", kill(801, 2), 1}}},
        {69, {{"a stop", stop, 0}, {"a start", start, 1}}},
        {70, {{"a start", start, 0}, {"a stop", stop, 1}}},
        {71,
         {{"group 8", emit(8, owner), 0}, {"another's group 7", emit(7, stranger), 0}, {"group 7", emit(7, owner), 1}}},
        {72,
         {{"another's", toWeapon(stranger, 8), 0},
          {"to group 8", toWeapon(owner, 8), 1},
          {"to 7", toWeapon(owner, 7), 2}}},
        {73, {{"to group 8", toWeapon(owner, 8), 0}, {"to group 7", toWeapon(owner, 7), 1}}},
        {74, {{"a start", start, 1}, {"a second", start, 2}, {"a third", start, 2}}},
        {78,
         {{"by group 7", hit(701, owner, 0), 0},
          {"by group 1", hit(101, owner, 0), 1},
          {"again", hit(101, owner, 0), 2}}},
        {80,
         {{"by group 7", hit(701, owner, 0), 0},
          {"by group 1", hit(101, owner, 0), 0},
          {"by group 1, the second", hit(101, owner, 0), 1}}},
        {79,
         {{"an elite", kill(701, 1), 0},
          {"a master of type 2", kill(701, 2), 0},
          {"a master of type 3", kill(701, 3), 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        const int32_t before = Buffs();
        ASSERT_TRUE(Add(c.group));
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.what);
            step.raise();
            EXPECT_EQ(Buffs() - before, step.activations);
        }
        unit->DelSkill(c.group, true);
    }
}

TEST_F(Passives, ACoolDownEndsOnTheTickThatSpendsIt)
{
    const Shared<ISkill> skill = Add(75);
    BattleEvents::onPlayerStartMove.Raise();
    EXPECT_EQ(Buffs(), 1);
    for (int32_t tick = 0; tick < 3; ++tick) {
        skill->Tick(0.25f);
        BattleEvents::onPlayerStartMove.Raise();
    }
    EXPECT_EQ(Buffs(), 1) << "0.25 s are left";
    skill->Tick(0.25f);
    BattleEvents::onPlayerStartMove.Raise();
    EXPECT_EQ(Buffs(), 2) << "at exactly 0 s";
    skill->SetEnable(false);
    skill->Tick(1);
    skill->SetEnable(true);
    BattleEvents::onPlayerStartMove.Raise();
    EXPECT_EQ(Buffs(), 2) << "a disabled skill's cool-down stands still";
}

TEST_F(Passives, ARowsOwnBuffsGoToTheOwnerOnActivationAndToTheTargetOnAHit)
{
    const Entity player = world.Create(PlayerAuth{});
    const auto on = [&](Entity entity) { return BuffUtility::GetCountBuff(entity, 5); };
    Add(76);
    EXPECT_EQ(on(unit->entity()), 0) << "it waits for its trigger";
    BattleEvents::onPlayerStartMove.Raise();
    EXPECT_EQ(on(unit->entity()), 1);
    unit->DelSkill(76, true);

    Add(77);
    BattleEvents::onSkillHitTarget.Raise(701, Entity{}, unit->entity(), player);
    EXPECT_EQ(on(player), 1);
    EXPECT_EQ(on(unit->entity()), 1) << "nothing more for the owner";
}

TEST_F(Passives, APassiveIsAtItsLastLevelOnItsLastRowAndAtOnceAsTheProductOfAMix)
{
    const Shared<ISkill> two = Add(40);
    ASSERT_TRUE(two);
    EXPECT_FALSE(two->IsMaxLevel());
    two->LevelUp();
    EXPECT_TRUE(two->IsMaxLevel());
    EXPECT_TRUE(Add(47)->IsMaxLevel()) << "a group of one level";
    unit->DelSkill(40, true);

    // Group 40 made by a mix: no level of it is offered again, not even its first.
    Testing::InlineTables tables = kTables;
    tables["SkillMix"] = "id,mix_skill_id\n1,40";
    Testing::LoadTables(tables);
    EXPECT_TRUE(Add(40)->IsMaxLevel());
}

TEST_F(Passives, ARowsOwnEffectsGoToTheOwnerOnActivationAndToTheTargetOnAHit)
{
    // 89 and 90 are 76 and 77 with effect 9, which gives buff 5, in the place of the buff; 91 is activated by the same
    // hits as 90, but its effect comes with its activation.
    Testing::InlineTables tables = kTables;
    tables["SkillPassive"] = "id,group_id,lv,next_id,times,cd,pro,trigger_cond,trigger_value,action_type,effect_timing,"
                             "add_effect_and\n"
                             "8901,89,1,0,-1,0,10000,12,,0,1,9 0 10000\n9001,90,1,0,-1,0,10000,1,0 1 4,0,2,9 1 10000\n"
                             "9101,91,1,0,-1,0,10000,1,0 1 4,0,1,9 1 10000";
    tables["SkillEffect"] = "id,target_type,type,value_1\n9,1,1,5";
    Testing::LoadTables(tables);
    const Entity player = world.Create(PlayerAuth{});
    const auto on = [&](Entity entity) { return BuffUtility::GetCountBuff(entity, 5); };
    Add(89);
    BattleEvents::onSkillHitTarget.Raise(701, Entity{}, unit->entity(), player);
    EXPECT_EQ(on(unit->entity()) + on(player), 0) << "it waits for its own trigger";
    BattleEvents::onPlayerStartMove.Raise();
    EXPECT_EQ(on(unit->entity()), 1);
    unit->DelSkill(89, true);

    Add(90);
    BattleEvents::onPlayerStartMove.Raise();
    EXPECT_EQ(on(unit->entity()), 1) << "a hit's effect is not the owner's as it starts";
    BattleEvents::onSkillHitTarget.Raise(701, Entity{}, unit->entity(), player);
    EXPECT_EQ(on(player), 1);
    EXPECT_EQ(on(unit->entity()), 1) << "nothing more for the owner";
    unit->DelSkill(90, true);

    Add(91);
    BattleEvents::onSkillHitTarget.Raise(701, Entity{}, unit->entity(), player);
    EXPECT_EQ(on(unit->entity()), 2) << "its activation's, for its owner";
    EXPECT_EQ(on(player), 1) << "nothing for the one it hits";
}

} // namespace
} // namespace TansyGame
