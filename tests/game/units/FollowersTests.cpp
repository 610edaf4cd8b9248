#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/ai/CharacterAI.h"
#include "game/battle/world/GameWorld.h"
#include "game/units/EquipUnit.h"
#include "game/units/PlayerUnit.h"
#include "game/units/skills/SkillAdapter.h"
#include "support/game/CountingProducer.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace TansyGame {
namespace {

using Rook::Fix2D::PhysicsColliderBlob;
using Rook::Fix2D::PhysicsVelocity;
using Rook::Fix2D::Position2D;

// Roles 301, 302, 304 and 306 walk in the chain, 303 and 305 roam by their AI, 305 with the one behaviour of following
// between 1.5 and 4 units; 306 walks on a body of its own, as the hero does. Chain members trail one unit behind. Skill
// group 50 (two levels, a strike every second from the start) and passive group 70 belong to a follower of role 303, as
// the companion skills of the sample game belong to its fox. Group 52, of two levels, belongs to a roamer of role 1
// and shows a weapon of its own in that follower's hand; passive group 72 belongs to that roamer too. Groups 53 and 73
// belong to a role that does not exist, skill group 54 to chain role 301 and passive group 74 to chain role 302. Group
// 50 has a passive too, and equip 20050 is a weapon of group 50.
const Testing::InlineTables kTables{
    {"Role", "id,follow_type,follow_ai\n1,1,\n301,0,\n302,0,\n303,1,\n304,0,\n305,1,1\n306,0,"},
    {"Global", "id,clint_value_1\nfollow_dis,100"},
    {"BattleAi", "id,type,priority,para_1,para_2\n1,1,3,150,400"},
    {"Skill",
     "id,group_id,lv,next_id,skill_type,skill_para,cool_down,damage_fix,minor_role,replace_weapon,replace_slot\n"
     "5001,50,1,5002,1,250 90,1000,10000,303,,\n5002,50,2,0,1,250 90,1000,10000,303,,\n"
     "5201,52,1,5202,1,250 90,1000,10000,1,Prefab/weapon/staff,slot_hand\n"
     "5202,52,2,0,1,250 90,1000,10000,1,Prefab/weapon/staff,slot_hand\n"
     "5301,53,1,0,1,250 90,1000,10000,399,,\n5401,54,1,0,1,250 90,1000,10000,301,,"},
    {"Equip", "id,skill,skill_lv,equip_slot\n20050,50,1,slot_weapon"},
    {"SkillPassive",
     "id,group_id,lv,minor_role\n7001,70,1,303\n7201,72,1,1\n7301,73,1,399\n7401,74,1,302\n5091,50,1,303"},
};

using Testing::CountingProducer;

constexpr int32_t kOnABodyOfItsOwn = 306;

/// A leader whose followers are made here, as the battle would make them.
class Leader final : public CharacterUnit {
protected:
    Shared<CharacterUnit> CreateFollower(int32_t followId) override
    {
        EntityWorld& world = ECS::GameWorld::sharedInstance().world();
        auto follower = MakeShared<PlayerUnit>();
        follower->Init(world.Create(Position2D(), PhysicsVelocity(), PhysicsColliderBlob()),
                       SceneObject::Create("follower")->transform(), followId);
        if (followId == kOnABodyOfItsOwn) {
            follower->ResetPositionEntity(world.Create(Position2D(), PhysicsVelocity(), PhysicsColliderBlob()));
        }
        return follower;
    }
};

struct FollowersTest : Testing::KitTest {
    FollowersTest()
    {
        Testing::LoadTables(kTables);
        game.Init();
        leader = MakeShared<Leader>();
        leader->Init(world.Create(Position2D(), PhysicsVelocity()), SceneObject::Create("leader")->transform(), 1);
        leader->SetCamp(UnitCampType::player);
        CountingProducer::Install();
    }
    // Before the run ends, which takes the instance with it.
    void TearDown() override
    {
        CountingProducer::Uninstall();
        game.UnInit();
        KitTest::TearDown();
    }

    ECS::GameWorld& game = ECS::GameWorld::sharedInstance();
    Engine::EntityWorld& world = game.world();
    Shared<Leader> leader;
};

TEST_F(FollowersTest, AChainLinksEachMemberBehindTheOneAhead)
{
    const Shared<CharacterUnit> first = leader->AddFollowCharacter(301, false);
    const Shared<CharacterUnit> second = leader->AddFollowCharacter(302, false);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(leader->AddFollowCharacter(301, false), first) << "one follower of a role";
    EXPECT_EQ(leader->snakeCharacters().list().Count(), 2);
    EXPECT_EQ(first->parent(), leader);
    EXPECT_EQ(second->parent(), first);
    EXPECT_EQ(first->rootUnit(), leader);
    EXPECT_EQ(first->positon(), Vector2(-1, 0)) << "one unit behind, against the default direction";
    EXPECT_EQ(second->positon(), Vector2(-2, 0));
    EXPECT_EQ(first->campType(), UnitCampType::player);
    EXPECT_TRUE(first->ignorHurt());
    EXPECT_FALSE(world.Has<PhysicsColliderBlob>(first->entity())) << "it neither collides nor is hit";
    // From (-1, 0) to (0, 0): 16 points of 1/16 unit.
    EXPECT_EQ(leader->movePath().Count(), 16);
    EXPECT_FLOAT_EQ(leader->moveDistance(), 1);

    const Entity removed = first->entity();
    leader->RemoveFollowCharacter(first);
    EXPECT_EQ(second->parent(), leader);
    EXPECT_EQ(leader->child(), second);
    EXPECT_FALSE(world.Exists(removed));
    EXPECT_FALSE(leader->snakeCharacters().ContainsKey(301));
    // The leader's track starts again from (-2, 0): 33 points.
    EXPECT_EQ(leader->movePath().Count(), 33);
    EXPECT_FLOAT_EQ(leader->moveDistance(), 2);

    const Shared<CharacterUnit> roamer = leader->AddFollowCharacter(303, false);
    ASSERT_TRUE(roamer);
    EXPECT_TRUE(leader->aiCharacters().ContainsKey(303));
    EXPECT_FALSE(roamer->parent());
    const float distance = Length(roamer->positon());
    EXPECT_GE(distance, 2);
    EXPECT_LE(distance, 3);
    EXPECT_FALSE(leader->AddFollowCharacter(999, false)) << "no role";

    // Wherever it comes, each time: never nearer than two units, nor farther than three.
    float nearest = 3;
    float farthest = 2;
    for (int32_t i = 0; i < 20; ++i) {
        Shared<CharacterUnit> gone;
        ASSERT_TRUE(leader->aiCharacters().TryGet(303, gone));
        leader->RemoveFollowCharacter(gone);
        const Shared<CharacterUnit> again = leader->AddFollowCharacter(303, false);
        ASSERT_TRUE(again);
        nearest = std::min(nearest, Length(again->positon()));
        farthest = std::max(farthest, Length(again->positon()));
    }
    EXPECT_GE(nearest, 2);
    EXPECT_LE(farthest, 3);
}

TEST_F(FollowersTest, EachNewMemberOfAChainWalksBehindTheLastAndARoamerTakesItsRolesBehaviours)
{
    Shared<CharacterUnit> ahead = leader;
    for (const int32_t role : {301, 302, 304}) {
        SCOPED_TRACE(role);
        const Shared<CharacterUnit> member = leader->AddFollowCharacter(role, false);
        ASSERT_TRUE(member);
        EXPECT_EQ(member->parent(), ahead);
        EXPECT_EQ(ahead->child(), member);
        ahead = member;
    }
    EXPECT_EQ(ahead->positon(), Vector2(-3, 0));
    // A role of one behaviour roams by it; one of none has no mind of its own.
    const Shared<CharacterUnit> follower = leader->AddFollowCharacter(305, false);
    const Shared<CharacterUnit> idle = leader->AddFollowCharacter(303, false);
    ASSERT_TRUE(follower && idle);
    EXPECT_TRUE(follower->ai());
    EXPECT_FALSE(idle->ai());
}

TEST_F(FollowersTest, ARoamerBeyondItsReachIsSteeredBackAtEachFixedStepWhileItLives)
{
    const Shared<CharacterUnit> roamer = leader->AddFollowCharacter(305, false);
    ASSERT_TRUE(roamer && roamer->ai());
    roamer->UpdateProp(UnitPropTypeIndex::SPEED, 200, 0);
    const auto velocity = [&] {
        world.commands().Playback(world);
        return world.Get<PhysicsVelocity>(roamer->entity()).Linear;
    };
    world.Edit<Position2D>(roamer->entity()) = Position2D({8, 0});
    roamer->Tick(0.2F);
    world.Edit<PhysicsVelocity>(roamer->entity()).Linear = {};
    roamer->FixedUpdate();
    EXPECT_LT(velocity().x, 0) << "back toward its leader, 8 units away";

    world.Edit<PhysicsVelocity>(roamer->entity()).Linear = {};
    roamer->MarkDead();
    roamer->FixedUpdate();
    EXPECT_EQ(velocity(), Vector2()) << "a fallen roamer is not steered";
}

TEST_F(FollowersTest, AFollowerOnABodyOfItsOwnTakesItsBodyWithItWhenItGoes)
{
    const Shared<CharacterUnit> rider = leader->AddFollowCharacter(kOnABodyOfItsOwn, false);
    ASSERT_TRUE(rider);
    const Entity unit = rider->entity();
    const Entity body = rider->positionEntity();
    ASSERT_NE(body, unit);
    EXPECT_FALSE(world.Has<PhysicsColliderBlob>(unit));
    EXPECT_FALSE(world.Has<PhysicsColliderBlob>(body)) << "neither the unit nor its body collides";
    leader->RemoveFollowCharacter(rider);
    EXPECT_FALSE(world.Exists(unit));
    EXPECT_FALSE(world.Exists(body)) << "its body goes too";
}

TEST_F(FollowersTest, TheUnitBehindMovesOnceTheTrackIsLongerThanTheFollowDistance)
{
    leader->EnableRecordsMovePath(leader->positon());
    EXPECT_EQ(leader->movePath().Count(), 1);
    leader->RecordsMovePath({0, 0}, {0.2F, 0}, true);
    ASSERT_EQ(leader->movePath().Count(), 4) << "0.2 laid in steps of no more than 0.06";
    EXPECT_NEAR(leader->movePath()[1].x, 0.0667F, 1e-4F);
    EXPECT_NEAR(leader->movePath()[2].x, 0.1333F, 1e-4F);
    leader->RecordsMovePath({0.2F, 0}, {0.25F, 0}, true);
    leader->RecordsMovePath({0.25F, 0}, {1.05F, 0}, false);
    EXPECT_EQ(leader->movePath().Count(), 6) << "a short segment, and one without steps, lay their end alone";

    Vector2 to;
    EXPECT_FALSE(leader->CheckAndGetMovePos({-1, 0}, to)) << "1.05 of track is not more than 1.06";
    EXPECT_EQ(to, Vector2(-1, 0));
    leader->RecordsMovePath({1.05F, 0}, {1.1F, 0}, false);
    EXPECT_TRUE(leader->CheckAndGetMovePos({-1, 0}, to));
    EXPECT_EQ(to, Vector2(0, 0)) << "the oldest point";
    EXPECT_NEAR(leader->moveDistance(), 0.1F, 1e-5F) << "less the step from the follower to it";
}

TEST_F(FollowersTest, AChainMemberWalksTheTrackAheadAPointAStepAndStopsAtTheFollowDistance)
{
    // One unit behind its leader, on a track of 16 points of 1/16 unit; the leader walks 0.1 a step for three steps.
    const Shared<CharacterUnit> first = leader->AddFollowCharacter(301, false);
    ASSERT_TRUE(first);
    const auto at = [&] { return world.Get<Position2D>(first->positionEntity()); };
    struct Step {
        bool leaderWalks;
        float x;
    };
    // A track of 1 is not longer than the follow distance and its step; once it is, the member takes a point each
    // step, also after the leader stops, until what is left of the track is no longer than the follow distance.
    const Step steps[] = {{false, -1},
                          {true, -1 + 1 / 16.0F},
                          {true, -1 + 2 / 16.0F},
                          {true, -1 + 3 / 16.0F},
                          {false, -1 + 4 / 16.0F},
                          {false, -1 + 5 / 16.0F},
                          {false, -1 + 5 / 16.0F},
                          {false, -1 + 5 / 16.0F}};
    float x = 0;
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const float before = at().Value.x;
        if (steps[i].leaderWalks) {
            x += 0.1F;
            world.Edit<PhysicsVelocity>(leader->entity()).Linear = {1, 0};
            world.Edit<Position2D>(leader->entity()).Value = {x, 0};
        } else {
            world.Edit<PhysicsVelocity>(leader->entity()).Linear = {};
        }
        leader->UpdatePosition({x, 0, 0}, {}, false);
        leader->FixedUpdate();
        first->FixedUpdate();
        EXPECT_NEAR(at().Value.x, steps[i].x, 1e-5F);
        EXPECT_EQ(at().Value.y, 0);
        if (at().Value.x != before) {
            EXPECT_EQ(at().InterpolateType, Position2D::kInterpolated) << "it walks there, from where it was";
            EXPECT_NEAR(at().LastValue.x, before, 1e-5F);
        }
    }
    // Walking on by 0.2 a step, the leader lays a point a step, and its stand laid none: the member never stands still,
    // and replays the leader's steps one for one.
    for (int32_t step = 0; step < 25; ++step) {
        SCOPED_TRACE(step);
        const float before = at().Value.x;
        x += 0.2F;
        world.Edit<PhysicsVelocity>(leader->entity()).Linear = {1, 0};
        world.Edit<Position2D>(leader->entity()).Value = {x, 0};
        leader->UpdatePosition({x, 0, 0}, {}, false);
        leader->FixedUpdate();
        first->FixedUpdate();
        EXPECT_GT(at().Value.x, before);
    }
    EXPECT_NEAR(at().Value.x, 0.3F + 11 * 0.2F, 1e-4F)
        << "the rest of its first track, then eleven of the leader's steps";
}

TEST_F(FollowersTest, AFollowersSkillBringsItsFollowerWhoCastsItAloneWithTheLeadersStrengthAndGoesWithIt)
{
    const Shared<SkillAdapter> skill = leader->AddActiveSkill(50, true, 1, true);
    ASSERT_TRUE(skill);
    Shared<CharacterUnit> fox;
    ASSERT_TRUE(leader->aiCharacters().TryGet(303, fox));
    EXPECT_EQ(skill->hostEntity(), fox->entity());
    EXPECT_EQ(skill->propEntity(), leader->entity()) << "it strikes with its leader's properties";
    EXPECT_EQ(leader->TryGetExistSkill(50), skill) << "listed under the leader too";
    EXPECT_EQ(leader->AddActiveSkill(50, true, 1, true), skill);
    EXPECT_EQ(skill->level(), 2) << "the leader's next pick levels the follower's skill";
    const Shared<ISkill> passive = leader->AddPassiveSkill(70, 1, true, true);
    ASSERT_TRUE(passive);
    EXPECT_EQ(passive->hostEntity(), fox->entity());
    ASSERT_TRUE(leader->AddPassiveSkill(50, 1, true, true));
    EXPECT_EQ(leader->aiCharacters().list().Count(), 1) << "one follower of a role";

    // The battle ticks both every 0.1 s; the skill strikes at once and then every second, by the follower's tick
    // alone.
    for (int tick = 0; tick < 30; ++tick) {
        leader->Tick(0.1F);
        fox->Tick(0.1F);
    }
    EXPECT_EQ(CountingProducer::casts, std::vector<Entity>(3, fox->entity()));

    // Taken away without its follower, as a mix takes the skill's place; then with it.
    leader->DelSkill(50, false);
    EXPECT_FALSE(leader->TryGetExistSkill(50));
    EXPECT_FALSE(fox->TryGetExistSkill(50)) << "neither its active skill nor its passive";
    EXPECT_TRUE(leader->aiCharacters().ContainsKey(303));
    ASSERT_TRUE(leader->AddActiveSkill(50, true, 1, true));
    EXPECT_EQ(leader->TryGetExistSkill(50)->hostEntity(), fox->entity()) << "the same follower takes it again";
    const Entity gone = fox->entity();
    leader->DelSkill(50, true);
    EXPECT_FALSE(leader->aiCharacters().ContainsKey(303));
    EXPECT_FALSE(world.Exists(gone));

    // A unit that is not the hero holds such a skill itself.
    const auto monster = MakeShared<Leader>();
    monster->Init(world.Create(Position2D(), PhysicsVelocity()), SceneObject::Create("monster")->transform(), 2);
    const Shared<SkillAdapter> own = monster->AddActiveSkill(50, true, 1, false);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->hostEntity(), monster->entity());
    EXPECT_EQ(monster->aiCharacters().list().Count(), 0);
}

TEST_F(FollowersTest, AWeaponWhoseSkillBelongsToAFollowerBringsThatFollowerToCastIt)
{
    leader->EquipWeapon(20050, 0);
    const Shared<SkillAdapter> skill = leader->mainSkill();
    ASSERT_TRUE(skill);
    Shared<CharacterUnit> fox;
    ASSERT_TRUE(leader->aiCharacters().TryGet(303, fox));
    EXPECT_EQ(skill->hostEntity(), fox->entity());
}

TEST_F(FollowersTest, AFollowersSkillOfAChainRoleBringsItsFollowerIntoTheChain)
{
    ASSERT_TRUE(leader->AddActiveSkill(54, true, 1, true));
    ASSERT_TRUE(leader->AddPassiveSkill(74, 1, true, true));
    Shared<CharacterUnit> first;
    Shared<CharacterUnit> second;
    ASSERT_TRUE(leader->snakeCharacters().TryGet(301, first));
    ASSERT_TRUE(leader->snakeCharacters().TryGet(302, second));
    EXPECT_EQ(leader->aiCharacters().list().Count(), 0);
    EXPECT_EQ(first->parent(), leader);
    EXPECT_EQ(second->parent(), first);
}

TEST_F(FollowersTest, AFollowersSkillWhoseFollowerCannotComeIsNotGiven)
{
    EXPECT_FALSE(leader->AddActiveSkill(53, true, 1, true));
    EXPECT_FALSE(leader->AddPassiveSkill(73, 1, true, true));
    EXPECT_FALSE(leader->TryGetExistSkill(53));
    EXPECT_FALSE(leader->TryGetExistSkill(73));
    EXPECT_EQ(leader->aiCharacters().list().Count() + leader->snakeCharacters().list().Count(), 0);
    EXPECT_EQ(leader->CountMainSlotSkills(-1), 0) << "no slot taken";
}

TEST_F(FollowersTest, AFollowersSkillThatComesWhileTheLeadersSkillsAreOffComesOffAndGoesOnWithThem)
{
    leader->SetAllMainSlotSkillEnableState(SkillUseType::Active, false);
    const Shared<SkillAdapter> skill = leader->AddActiveSkill(50, true, 1, true);
    ASSERT_TRUE(skill);
    EXPECT_FALSE(skill->isEnable());
    leader->SetAllMainSlotSkillEnableState(SkillUseType::Active, true);
    EXPECT_TRUE(skill->isEnable());
    // A follower's passive takes a main slot of the leader's, and goes off and on with the leader's passives.
    const Shared<ISkill> passive = leader->AddPassiveSkill(70, 1, true, true);
    ASSERT_TRUE(passive);
    leader->SetAllMainSlotSkillEnableState(SkillUseType::Passive, false);
    EXPECT_FALSE(passive->isEnable());
    EXPECT_TRUE(skill->isEnable());
    leader->SetAllMainSlotSkillEnableState(SkillUseType::Passive, true);
    EXPECT_TRUE(passive->isEnable());
}

TEST_F(FollowersTest, AFollowersWeaponStaysInTheFollowersHandAsTheLeaderLevelsItsSkill)
{
    const Shared<SkillAdapter> skill = leader->AddActiveSkill(52, true, 1, true);
    ASSERT_TRUE(skill);
    Shared<CharacterUnit> follower;
    ASSERT_TRUE(leader->aiCharacters().TryGet(1, follower)) << "the first role is a follower's too";
    EXPECT_EQ(skill->hostEntity(), follower->entity());
    const Shared<EquipUnit>* staff = follower->equipDir().Find(52);
    ASSERT_TRUE(staff);
    const Shared<EquipUnit> weapon = *staff;
    EXPECT_EQ(weapon->skill(), skill);
    EXPECT_EQ(weapon->weaponSlotName(), "slot_hand");

    ASSERT_EQ(leader->AddActiveSkill(52, true, 1, true), skill);
    EXPECT_EQ(skill->level(), 2);
    EXPECT_EQ(*follower->equipDir().Find(52), weapon) << "the same weapon, with the skill's next level";
    EXPECT_EQ(weapon->skill(), skill);
    EXPECT_EQ(leader->equipDir().Count(), 0) << "nothing in the leader's hand";

    const Shared<ISkill> passive = leader->AddPassiveSkill(72, 1, true, true);
    ASSERT_TRUE(passive);
    EXPECT_EQ(passive->hostEntity(), follower->entity()) << "a passive of the first role goes to its follower too";
}

TEST_F(FollowersTest, AMixOfAFollowersSkillTakesItsFollowerAwayAndBringsTheNewSkillsOwn)
{
    ASSERT_TRUE(leader->AddActiveSkill(50, true, 1, true));
    ASSERT_TRUE(leader->aiCharacters().ContainsKey(303));
    leader->ReplaceSkill(50, 52, SkillUseType::Active, 1);
    EXPECT_FALSE(leader->TryGetExistSkill(50));
    EXPECT_FALSE(leader->aiCharacters().ContainsKey(303));
    Shared<CharacterUnit> follower;
    ASSERT_TRUE(leader->aiCharacters().TryGet(1, follower));
    EXPECT_EQ(leader->TryGetExistSkill(52)->hostEntity(), follower->entity());
}

} // namespace
} // namespace TansyGame
