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
const Testing::InlineTables kTables{
    {"SkillPassive",
     "id,group_id,lv,next_id,times,cd,pro,trigger_cond,trigger_value,action_type,action_value,add_damage,add_passive\n"
     "4001,40,1,4002,-1,0,10000,0,,1,103 50 0,,\n4002,40,2,0,-1,0,10000,0,,1,103 80 0,,\n"
     "4101,41,1,0,-1,1000,10000,4,3,2,5,,\n4201,42,1,0,-1,0,10000,5,0 10 0,2,5,,\n"
     "4301,43,1,0,-1,0,10000,1,7 2 0,2,5,5000 1,\n4401,44,1,0,-1,0,10000,0,,3,7 100 0,,\n"
     "4501,45,1,0,0,0,10000,0,,1,103 50 0,,\n4601,46,1,0,-1,0,10000,5,0 99 0,1,203 10000 0,,\n"
     "4701,47,1,0,-1,0,10000,0,,1,301 100 0,,\n"
     "5001,50,1,0,-1,0,10000,0,,0,,,51\n5101,51,1,0,-1,0,10000,0,,0,,,50\n"
     "5201,52,1,0,-1,0,10000,0,,0,,,53 52 54\n5301,53,1,0,-1,0,10000,0,,0,,,\n5401,54,1,0,-1,0,10000,0,,0,,,"},
    {"Skill", "id,group_id,lv,next_id,cool_down,damage_fix\n701,7,1,0,1500,10000\n801,8,1,0,1500,10000"},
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
    skill->SetEnable(false);
    hurt(3);
    EXPECT_EQ(Buffs(), 2) << "disabled, it hears nothing";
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

} // namespace
} // namespace TansyGame
