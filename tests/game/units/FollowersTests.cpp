#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/units/PlayerUnit.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

namespace TansyGame {
namespace {

using Rook::Fix2D::PhysicsColliderBlob;
using Rook::Fix2D::PhysicsVelocity;
using Rook::Fix2D::Position2D;

// Roles 301 and 302 walk in the chain, 303 roams by its AI. Chain members trail one unit behind.
const Testing::InlineTables kTables{
    {"Role", "id,follow_type\n301,0\n302,0\n303,1"},
    {"Global", "id,clint_value_1\nfollow_dis,100"},
};

/// A leader whose followers are made here, as the battle would make them.
class Leader final : public CharacterUnit {
protected:
    Shared<CharacterUnit> CreateFollower(int32_t followId) override
    {
        EntityWorld& world = ECS::GameWorld::sharedInstance().world();
        auto follower = MakeShared<PlayerUnit>();
        follower->Init(world.Create(Position2D(), PhysicsVelocity(), PhysicsColliderBlob()),
                       SceneObject::Create("follower")->transform(), followId);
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
    }
    // Before the run ends, which takes the instance with it.
    void TearDown() override
    {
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

} // namespace
} // namespace TansyGame
