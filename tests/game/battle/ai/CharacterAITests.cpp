#include "game/battle/ai/AINodes.h"
#include "kit/base/runtime/text/Format.h"

#include "engine/scene/SceneObject.h"
#include "fix2d/shapes/Collider.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "fix2d/world/Motion.h"
#include "game/battle/ai/CharacterAI.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/tools/RandomHelper.h"
#include "game/units/CharacterUnit.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <cmath>
#include <numbers>
#include <set>
#include <string_view>
#include <vector>

namespace TansyGame {
namespace {

using Engine::MakeShared;
using Engine::Shared;
using Engine::Vector2;
using Rook::Fix2D::PhysicsVelocity;
using Rook::Fix2D::Position2D;

class Walker final : public CharacterUnit {
public:
    float moveSpeed() const override { return 2; }
};

// Row 1 follows from 3 units until 0.2 (raised to 0.5); row 2 names a kind that is there already; row 3 wanders to
// where it stands and waits half a second between wanders, as rows 10 and 11 do at priorities 0 and 5; row 6 strolls
// about the master at a higher priority, row 12 on the master's own spot and resting a second; row 7 chases enemies
// within 5 of the master, keeping 1 from them; row 13 runs from enemies within 5; row 14 names no kind.
class CharacterAITest : public Testing::KitTest {
protected:
    CharacterAITest()
    {
        Testing::LoadTables({{"BattleAi", "id,type,priority,para_1,para_2,para_3,para_4\n"
                                          "1,1,1,300,20,0,0\n"
                                          "2,1,1,500,100,0,0\n"
                                          "3,3,1,0,0,500,500\n"
                                          "6,6,5,100,1000,1000,0\n"
                                          "7,2,1,100,500,0,0\n"
                                          "10,3,0,0,0,500,500\n"
                                          "11,3,5,0,0,500,500\n"
                                          "12,6,5,0,1000,1000,0\n"
                                          "13,7,1,500,0,0,0\n"
                                          "14,8,1,0,0,0,0\n"}});
        game.Init();
        master = Make({0, 0});
        follower = Make({10, 0});
        follower->SetRootUnit(master);
    }
    // Before the run ends, which takes the instance with it.
    void TearDown() override
    {
        game.UnInit();
        KitTest::TearDown();
    }

    Shared<Walker> Make(Vector2 at)
    {
        const auto model = Engine::SceneObject::Create("walker");
        auto unit = MakeShared<Walker>();
        unit->Init(world.Create(Position2D(at), PhysicsVelocity()), model->transform(), 1);
        return unit;
    }

    void MoveTo(const Unit& unit, Vector2 at) { world.Edit<Position2D>(unit.entity()) = Position2D(at); }

    /// An enemy that the battle's searches find where it stands, a body that moves or one that stands.
    Engine::Entity Enemy(Vector2 at, bool moving = false)
    {
        const Rook::Fix2D::ColliderRef collider = Rook::Fix2D::Collider::Create(
            Rook::Fix2D::CircleGeometry{{}, 0.25F}, Rook::Fix2D::CollisionFilter{1U << 2, ~0U, 0});
        const Engine::Entity enemy =
            world.Create(Position2D(at), Rook::Fix2D::PhysicsColliderBlob{collider}, ECS::Unit_CampType{2});
        if (moving) {
            world.Add(enemy, PhysicsVelocity());
            world.Add(enemy, Rook::Fix2D::Rotation2D());
        }
        world.Simulate(world.fixedTimeStep());
        return enemy;
    }

    /// The velocity that the AI's commands give the follower.
    Vector2 Velocity()
    {
        world.commands().Playback(world);
        return world.Get<PhysicsVelocity>(follower->entity()).Linear;
    }

    ECS::GameWorld& game = ECS::GameWorld::sharedInstance();
    Engine::EntityWorld& world = game.world();
    Shared<Walker> master;
    Shared<Walker> follower;
};

TEST_F(CharacterAITest, KeepsOneNodeAKindAndLogsTheRowsItCannotUse)
{
    const auto ai = CharacterAI::Create(follower, {1, 9, 2, 14});
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(CharacterAI::kNoRowLine, 9)), 1);
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(CharacterAI::kKindHeldLine, 2, 1)), 1);
    ASSERT_EQ(ai->nodes().list().Count(), 1);
    const auto& follow = static_cast<const FollowWithMasterNode&>(*ai->nodes().list()[0]);
    EXPECT_FLOAT_EQ(follow.backRadiusMax, 3);
    EXPECT_FLOAT_EQ(follow.backRadiusMin, 0.5F);
    EXPECT_FALSE(ai->nodes().ContainsKey(8)) << "a kind that no node is, passed over without a word";
}

TEST_F(CharacterAITest, AFollowerSetsOffBeyondItsReachAndStopsWithinItsRange)
{
    const auto ai = CharacterAI::Create(follower, {1});
    MoveTo(*follower, {3, 0});
    ai->Tick(0.2F);
    EXPECT_FALSE(ai->curNode()) << "exactly at its reach it stays";

    MoveTo(*follower, {6, 0});
    ai->Tick(0.2F);
    ASSERT_TRUE(ai->curNode());
    ai->FixedUpdate();
    // Twice as fast when twice its reach away, toward a point beside the master within 0.5 of it.
    const Vector2 velocity = Velocity();
    EXPECT_NEAR(Engine::Length(velocity), 4, 1e-4);
    EXPECT_LT(velocity.x, 0);

    MoveTo(*follower, {0.5F, 0});
    ai->FixedUpdate();
    EXPECT_FALSE(ai->curNode()->active());
    EXPECT_EQ(Velocity(), Vector2());
}

TEST_F(CharacterAITest, AFollowerHeadsForAPointOnEitherSideOfItsMaster)
{
    // Straight out along x beyond its reach: each check picks its point above or below the line to the master.
    const auto ai = CharacterAI::Create(follower, {1});
    MoveTo(*follower, {6, 0});
    std::set<bool> above;
    for (int check = 0; check < 20; ++check) {
        ai->Tick(0.2F);
        ai->FixedUpdate();
        above.insert(Velocity().y > 0);
    }
    EXPECT_EQ(above.size(), 2U);
}

TEST_F(CharacterAITest, AWandererRestsForItsWaitBeforeItWandersAgain)
{
    const auto ai = CharacterAI::Create(follower, {3});
    ai->Tick(0.2F);
    ASSERT_TRUE(ai->curNode());
    EXPECT_TRUE(ai->curNode()->active());
    ai->FixedUpdate();
    EXPECT_FALSE(ai->curNode()->active()) << "there already";
    ai->Tick(0.2F);
    ai->Tick(0.2F);
    EXPECT_FALSE(ai->curNode()->active()) << "resting, 0.4 s into its 0.5";
    ai->Tick(0.2F);
    EXPECT_TRUE(ai->curNode()->active()) << "off again";
}

TEST_F(CharacterAITest, AWandererHasArrivedWithinHalfAUnitAndAPatrollerOnlyCloserThanThat)
{
    // The wanderer heads for where it stood at its check, the patroller for its master's spot; each is put off from
    // its point along x and either goes back to it at its speed (the patroller at half) or has arrived and stops.
    struct Case {
        int32_t row;
        Vector2 point;
        float off;
        float speed;
    };
    for (const Case& c : {Case{3, {10, 0}, 0.5F, 0}, Case{3, {10, 0}, 0.51F, 2}, Case{12, {0, 0}, 0.5F, 1},
                          Case{12, {0, 0}, 0.49F, 0}}) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << ", " << c.off << " off");
        MoveTo(*follower, {10, 0});
        const auto ai = CharacterAI::Create(follower, {c.row});
        ai->Tick(0.2F);
        ASSERT_TRUE(ai->curNode());
        MoveTo(*follower, c.point + Vector2(c.off, 0));
        ai->FixedUpdate();
        EXPECT_EQ(ai->curNode()->active(), c.speed > 0);
        EXPECT_EQ(Velocity(), Vector2(-c.speed, 0));
    }
}

TEST_F(CharacterAITest, AUnitWithoutAMasterNeitherFollowsNorStrollsAndChasesWhatItSeesItself)
{
    // An enemy 2 from the follower and 12 from its master, the tracker's centre: only a unit alone chases it.
    const Engine::Entity enemy = Enemy({12, 0});
    for (const bool alone : {false, true}) {
        SCOPED_TRACE(alone ? "alone" : "with its master");
        follower->SetRootUnit(alone ? nullptr : master);
        const auto walks = CharacterAI::Create(follower, {1, 12});
        walks->Tick(0.2F);
        EXPECT_EQ(walks->curNode() != nullptr, !alone);
        const auto chases = CharacterAI::Create(follower, {7});
        chases->Tick(0.2F);
        EXPECT_EQ(chases->curNode() != nullptr, alone);
        EXPECT_EQ(chases->CheckTargetUsed(enemy), alone);
    }
}

TEST_F(CharacterAITest, ATrackerLetsGoOfATargetThatLeavesTheMastersViewOrTheWorld)
{
    MoveTo(*follower, {0, 0});
    const auto ai = CharacterAI::Create(follower, {7});
    ai->Tick(0.2F);
    EXPECT_FALSE(ai->curNode()) << "no enemy in view";

    const Engine::Entity enemy = Enemy({3, 0});
    ai->Tick(0.2F);
    ASSERT_TRUE(ai->curNode());
    // Exactly at the edge of the master's view it goes on; past it, or gone from the world, it lets go.
    struct Case {
        std::string_view name;
        Vector2 at;
        bool chases;
    };
    for (const Case& c : {Case{"at the edge", {5, 0}, true}, Case{"past it", {5.01F, 0}, false},
                          Case{"without a place", {3, 0}, false}}) {
        SCOPED_TRACE(c.name);
        world.Edit<Position2D>(enemy) = Position2D(c.at);
        if (!c.chases && c.at == Vector2(3, 0)) {
            world.Remove<Position2D>(enemy);
        }
        ai->Tick(0.2F);
        ASSERT_TRUE(ai->curNode()->active());
        ai->FixedUpdate();
        EXPECT_EQ(ai->curNode()->active(), c.chases);
        EXPECT_EQ(ai->CheckTargetUsed(enemy), c.chases);
        EXPECT_EQ(Velocity().x > 0, c.chases);
        world.Add(enemy, Position2D({3, 0}));
        world.Edit<Position2D>(enemy) = Position2D({3, 0});
        ai->Tick(0.2F);
    }
}

TEST_F(CharacterAITest, ATrackerTakesTheNearestOfTenEnemiesInView)
{
    // Ten enemies within 5 of the master, the nearest made first or last, or made first as the only one that moves:
    // the search meets the standing bodies before the moving ones, so that one is the tenth it finds.
    struct Case {
        std::string_view name;
        size_t nearest;
        bool moving;
    };
    MoveTo(*follower, {0, 0});
    for (const Case& c : {Case{"nearest first", 0, false}, Case{"nearest last", 9, false},
                          Case{"nearest moving, found last", 0, true}}) {
        SCOPED_TRACE(c.name);
        std::vector<Engine::Entity> enemies;
        for (size_t i = 0; i < 10; ++i) {
            const bool nearest = i == c.nearest;
            enemies.push_back(nearest ? Enemy(Vector2(0, 1.5F), c.moving)
                                      : Enemy(Vector2(4.9F - 0.1F * static_cast<float>(i), 0.5F)));
        }
        const auto ai = CharacterAI::Create(follower, {7});
        ai->Tick(0.2F);
        ASSERT_TRUE(ai->curNode());
        for (size_t i = 0; i < enemies.size(); ++i) {
            EXPECT_EQ(ai->CheckTargetUsed(enemies[i]), i == c.nearest) << i;
        }
        for (const Engine::Entity enemy : enemies) {
            world.Destroy(enemy);
        }
        world.Simulate(world.fixedTimeStep());
    }
}

TEST_F(CharacterAITest, AnEscaperRunsFromTheNearestEnemyInViewAtOneAndAHalfTimesItsSpeedUntilItDies)
{
    MoveTo(*follower, {0, 0});
    {
        const auto ai = CharacterAI::Create(follower, {13});
        ai->Tick(0.2F);
        EXPECT_FALSE(ai->curNode()) << "nothing in view";
    }
    Enemy({-5.5F, 0});
    const Engine::Entity near = Enemy({3, 0});
    // Away from the enemy on the right, turned up to 80 degrees either way, at 3.
    std::set<bool> above;
    RandomHelper::random() = XorShiftRandom(12345);
    for (int32_t run = 0; run < 12; ++run) {
        SCOPED_TRACE(run);
        const auto ai = CharacterAI::Create(follower, {13});
        ai->Tick(0.2F);
        ASSERT_TRUE(ai->curNode());
        ai->FixedUpdate();
        const Vector2 velocity = Velocity();
        EXPECT_NEAR(Engine::Length(velocity), 3, 1e-4);
        EXPECT_LE(velocity.x, -3 * std::cos(80 * std::numbers::pi_v<float> / 180) + 1e-4F);
        above.insert(velocity.y > 0);
        // While it flees one enemy it looks for none; once that one dies it stops.
        ai->Tick(0.2F);
        EXPECT_TRUE(ai->curNode()->active());
        world.Add(near, ECS::DeadTag());
        ai->FixedUpdate();
        EXPECT_FALSE(ai->curNode()->active());
        EXPECT_EQ(Velocity(), Vector2());
        world.Remove<ECS::DeadTag>(near);
    }
    EXPECT_EQ(above.size(), 2U);
}

TEST_F(CharacterAITest, AUnitHeldStillGoesNowhereWhileItsNodeRuns)
{
    MoveTo(*follower, {6, 0});
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held" : "let go");
        world.Add(follower->entity(), ECS::StopMoveComponent{held});
        const auto ai = CharacterAI::Create(follower, {1});
        ai->Tick(0.2F);
        ai->FixedUpdate();
        EXPECT_TRUE(ai->curNode()->active());
        EXPECT_EQ(Engine::Length(Velocity()) > 0, !held);
        world.Remove<ECS::StopMoveComponent>(follower->entity());
    }
}

TEST_F(CharacterAITest, APatrollerRestsForItsWaitAfterEachStroll)
{
    // Row 12 strolls to the master's spot and rests a second there.
    MoveTo(*follower, {0.25F, 0});
    const auto ai = CharacterAI::Create(follower, {12});
    ai->Tick(0.2F);
    ASSERT_TRUE(ai->curNode());
    ai->FixedUpdate();
    ASSERT_FALSE(ai->curNode()->active()) << "there already";
    MoveTo(*follower, {3, 0});
    for (int32_t check = 0; check < 4; ++check) {
        ai->Tick(0.2F);
    }
    EXPECT_FALSE(ai->curNode()->active()) << "resting, 0.8 s into its second";
    ai->Tick(0.2F);
    ai->Tick(0.2F);
    EXPECT_TRUE(ai->curNode()->active()) << "off again";
}

TEST_F(CharacterAITest, AHigherPriorityTakesOverAndKeepsControl)
{
    const auto ai = CharacterAI::Create(follower, {1, 6});
    ai->Tick(0.2F);
    const Shared<AINode> follow = ai->nodes().list()[0];
    EXPECT_EQ(ai->curNode(), follow);

    // Both pass: the earlier is current again, then the later one, of higher priority, stops it and takes over.
    ai->Tick(0.2F);
    const Shared<AINode> patrol = ai->nodes().list()[1];
    EXPECT_EQ(ai->curNode(), patrol);
    EXPECT_FALSE(follow->active());
    EXPECT_TRUE(patrol->active());

    ai->Tick(0.1F);
    ai->Tick(0.1F);
    EXPECT_EQ(ai->curNode(), patrol) << "an active node keeps control against a lower priority";
}

TEST_F(CharacterAITest, ALaterNodeTakesOverFromTheRunningOneUnlessItsPriorityIsLower)
{
    // The follower is beyond its reach, so following (priority 1) passes every check and runs first; a wanderer after
    // it passes too. At the next check it takes over unless its priority is lower.
    struct Case {
        int32_t wanderer;
        std::string_view priority;
        bool takesOver;
    };
    for (const Case& c : {Case{10, "lower", false}, Case{3, "the same", true}, Case{11, "higher", true}}) {
        SCOPED_TRACE(c.priority);
        MoveTo(*follower, {10, 0});
        const auto ai = CharacterAI::Create(follower, {1, c.wanderer});
        ai->Tick(0.2F);
        const Shared<AINode> follow = ai->nodes().list()[0];
        ASSERT_EQ(ai->curNode(), follow);
        ai->Tick(0.2F);
        const Shared<AINode> wander = ai->nodes().list()[1];
        EXPECT_EQ(ai->curNode(), c.takesOver ? wander : follow);
        EXPECT_EQ(follow->active(), !c.takesOver);
        EXPECT_EQ(wander->active(), c.takesOver);
    }
}

TEST_F(CharacterAITest, ATrackerLetsGoOfATargetThatDies)
{
    // Chases an enemy within 5 of its master, keeping 1 from it; the enemy's death ends the chase and frees it.
    const Rook::Fix2D::ColliderRef collider = Rook::Fix2D::Collider::Create(
        Rook::Fix2D::CircleGeometry{{}, 0.25F}, Rook::Fix2D::CollisionFilter{1U << 2, ~0U, 0});
    const Engine::Entity enemy =
        world.Create(Position2D({3, 0}), Rook::Fix2D::PhysicsColliderBlob{collider}, ECS::Unit_CampType{2});
    MoveTo(*follower, {0, 0});
    world.Simulate(world.fixedTimeStep());
    const auto ai = CharacterAI::Create(follower, {7});
    ai->Tick(0.2F);
    ASSERT_TRUE(ai->curNode());
    EXPECT_TRUE(ai->CheckTargetUsed(enemy));
    ai->FixedUpdate();
    EXPECT_GT(Velocity().x, 0);
    // It keeps 1 from the enemy, give or take 0.2: at 1.3 it closes in, at 1.2 it has arrived.
    for (const auto& [x, chases] : {std::pair{1.7F, true}, std::pair{1.8F, false}}) {
        SCOPED_TRACE(x);
        MoveTo(*follower, {x, 0});
        ai->FixedUpdate();
        EXPECT_EQ(ai->curNode()->active(), chases);
    }
    MoveTo(*follower, {0, 0});
    ai->Tick(0.2F);
    ai->FixedUpdate();
    ASSERT_TRUE(ai->curNode()->active()) << "after the same enemy again";

    world.Add(enemy, ECS::DeadTag());
    ai->FixedUpdate();
    EXPECT_FALSE(ai->curNode()->active());
    EXPECT_FALSE(ai->CheckTargetUsed(enemy));
}

} // namespace
} // namespace TansyGame
