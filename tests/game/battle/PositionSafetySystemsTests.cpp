/*
 * Checks three systems that correct where entities are: one takes away monsters that are too far
 * from the player or out of view, one repairs positions that are not a number, and one places
 * children beside their parent. The monster tests share a fixture that loads the limits, creates
 * monsters and calls the check directly, then plays back the world's commands before results are
 * read. The other tests add their system to a world's simulation and step it.
 */
#include "game/battle/world/PositionSafetySystems.h"

#include "engine/entities/EntityWorld.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/world/BattleComponents.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace TansyGame::ECS {
namespace {

using Engine::Matrix4x4;
using Rook::Fix2D::Position2D;
using Rook::Fix2D::Rotation2D;

/// A limit of 30 units and 2 s out of view.
struct FixMonsterPositionTest : Testing::KitTest {
    FixMonsterPositionTest()
    {
        // The tables must be in place before the system is first asked for, as it takes its limits
        // from them. They hold hundredths of a unit and thousandths of a second: 3000 reads back
        // as 30 and 2000 as 2.
        Testing::LoadTables({{"Global", "id,clint_value_1,clint_value_2,clint_value_3\n"
                                        "AbsoluteDeletionRange,3000,,\nDeleteMonsterTime,2000,,\n"}});
        system = &world.System<FixMonsterPositionSystem>();
    }

    // `seen` presets the flag that the check otherwise sets once a monster has been in view; type
    // 0 is a normal monster.
    Entity Monster(Vector2 position, int32_t type = 0, bool seen = false, int32_t lock = 0)
    {
        return world.Create(MonsterComponent{.canReposition = seen}, MonsterTypeComponent{type},
                            FaceDirComponent{.faceTo = 1, .lockState = lock}, Position2D(position, 1),
                            OutViewLifeTime());
    }

    /// A frame with the player at the origin, and a view of 20 by 36 units around it unless narrower.
    void Frame(float deltaTime = 0.5F, float halfWidth = 10)
    {
        system->CheckMonsters({}, Matrix4x4::Ortho(-halfWidth, halfWidth, -18, 18, -1, 1), deltaTime);
        world.commands().Playback(world);
    }

    // Removal shows as two added components while the entity still exists, which is why its
    // position can be read afterwards.
    bool Removed(Entity entity) const { return world.Has<DeadTag>(entity) && world.Has<LifeAuth>(entity); }
    Vector2 At(Entity entity) const { return world.Get<Position2D>(entity).Value; }

    Engine::EntityWorld world;
    FixMonsterPositionSystem* system = nullptr;
};

TEST_F(FixMonsterPositionTest, ReadsItsLimitsFromTheConstants)
{
    EXPECT_EQ(system->killLimitRadius(), 30);
    EXPECT_EQ(system->outVeiwMonsterLiftTime(), 2);
}

TEST_F(FixMonsterPositionTest, BeyondTheLimitAMonsterIsPushedAwayAndRemovedEvenFrozen)
{
    // At 31 units it is past the limit of 30. Being unseen and out of view for just 0.5 s, it
    // could not go for any other reason. The push adds 100 on both axes.
    const Entity frozen = Monster({31, 0}, 0, false, FaceDirComponent::LockByIce);
    const Entity elite = Monster({31, 0}, 1);
    Frame();
    ASSERT_TRUE(Removed(frozen));
    EXPECT_EQ(At(frozen), Vector2(131, 100));
    const Position2D position = world.Get<Position2D>(frozen);
    // All three values move together and interpolation is off, so the jump is not blended from the
    // old place.
    EXPECT_EQ(position.LastValue, position.Value);
    EXPECT_EQ(position.InterpolatedValue, position.Value);
    EXPECT_EQ(position.InterpolateType, Position2D::kNotInterpolated);
    const LifeAuth life = world.Get<LifeAuth>(frozen);
    EXPECT_EQ(life.lifeTime, 0.1F);
    EXPECT_TRUE(life.systemSkill);
    EXPECT_FALSE(Removed(elite)) << "only normal monsters";
}

TEST_F(FixMonsterPositionTest, TheWholeScreenIsInView)
{
    // Each lies in a different quarter of the screen, far enough on one axis to go if it were out of view.
    std::vector<Entity> visible;
    // The view reaches 10 across and 18 up, so these are inside it, though 16 is past the 15 that
    // counts as far vertically. Marked as seen, they would go in this very frame if taken for out
    // of view.
    for (const Vector2 position : {Vector2(9, 16), Vector2(-9, 16), Vector2(-9, -16), Vector2(9, -16)}) {
        visible.push_back(Monster(position, 0, true));
    }
    Frame();
    for (const Entity entity : visible) {
        EXPECT_FALSE(Removed(entity)) << At(entity).x << "," << At(entity).y;
        EXPECT_EQ(world.Get<OutViewLifeTime>(entity).value, 0);
    }
}

TEST_F(FixMonsterPositionTest, OutOfViewASeenMonsterGoesAtOnceAndAnUnseenOneWhenItsTimeIsUp)
{
    const Entity seen = Monster({12, 0}, 0, true);
    const Entity unseen = Monster({12, 0});
    const Entity near = Monster({7, 19}, 0, true);
    // At a height of 14 it is still inside the view, unlike the one at 19, so having been seen
    // does not matter.
    const Entity close = Monster({7, 14}, 0, true);
    Frame(1.5F);
    EXPECT_TRUE(Removed(seen));
    EXPECT_EQ(At(seen), Vector2(112, 100));
    EXPECT_FALSE(Removed(unseen));
    EXPECT_TRUE(Removed(near)) << "15 or more above";
    EXPECT_FALSE(Removed(close));
    // 1.5 and 0.5 add up to exactly 2, so reaching the time limit is enough; it need not be
    // exceeded.
    Frame(0.5F);
    EXPECT_TRUE(Removed(unseen));
    EXPECT_EQ(At(unseen), Vector2(12, 0)) << "removed where it is";
    EXPECT_FALSE(Removed(close));
}

TEST_F(FixMonsterPositionTest, AMonsterOnceSeenGoesAsItLeavesTheViewAndOneOutOfViewButNearStays)
{
    const Entity passing = Monster({0, 0});
    const Entity beside = Monster({6, 0}, 0, true);
    // This frame finds the monster at the origin in view and marks it as seen. Without it the next
    // frame would leave the monster alone, with 0.5 s out of view against a limit of 2.
    Frame(0.5F, 5);
    EXPECT_FALSE(Removed(passing));
    world.Edit<Position2D>(passing).Value = {12, 0};
    Frame(0.5F, 5);
    EXPECT_TRUE(Removed(passing)) << "seen in view, so taken at once when far";
    EXPECT_EQ(At(passing), Vector2(112, 100));
    // Out of a narrow view, but not far on either axis: neither its time nor its having been seen takes it.
    Frame(3, 5);
    EXPECT_FALSE(Removed(beside));
    EXPECT_EQ(At(beside), Vector2(6, 0));
}

TEST(CheckAndFixNaNPosition, RestoresTheLastNumberAndZeroesABrokenRotation)
{
    Engine::EntityWorld world;
    world.simulation().Add<CheckAndFixNaNPositionSystem>();
    const Entity entity = world.Create(Position2DBake{{1, 2}}, Position2D({3, 4}), Rotation2D{1});
    // The first step stores the good position (3, 4) over the initial (1, 2), which gives the next
    // step something to restore.
    world.Simulate(0.1F);
    EXPECT_EQ(world.Get<Position2DBake>(entity).Value, Vector2(3, 4));

    // One bad coordinate discards the whole position: the valid 5 is lost as well, and x returns
    // to 3. The rotation has no stored value to return to and becomes 0, not the earlier 1.
    world.Set(entity, Position2D({5, NAN}));
    world.Set(entity, Rotation2D{NAN});
    world.Simulate(0.1F);
    const Position2D position = world.Get<Position2D>(entity);
    EXPECT_EQ(position.Value, Vector2(3, 4));
    EXPECT_EQ(position.LastValue, Vector2(3, 4));
    EXPECT_EQ(position.InterpolatedValue, Vector2(3, 4));
    EXPECT_EQ(world.Get<Rotation2D>(entity).Value, 0);

    world.Set(entity, Position2D({INFINITY, 0}));
    world.Simulate(0.1F);
    EXPECT_TRUE(std::isinf(world.Get<Position2DBake>(entity).Value.x)) << "only not-a-number is broken";
}

TEST(LinkedGroup, ChildrenFollowTheirParentMirroredByItsFacing)
{
    Engine::EntityWorld world;
    world.simulation().Add<LinkedGroupSystem>();
    const Entity facingLeft = world.Create(Position2D({5, 5}), FaceDirComponent{.faceTo = -1});
    const Entity plain = world.Create(Position2D({5, 5}));
    const Entity left = world.Create(Position2D(), LinkedWith{facingLeft, {1, 0}});
    const Entity right = world.Create(Position2D(), LinkedWith{plain, {1, 0}});
    // No entity matches this parent, so the child keeps its own position instead of being moved by
    // the offset.
    const Entity orphan = world.Create(Position2D({2, 2}), LinkedWith{Entity{99, 1}, {1, 0}});
    world.Simulate(0.1F);
    // The offset's x is multiplied by the parent's facing: 5 + 1 * -1 = 4. A parent without a
    // facing component leaves the offset as it is, hence 6 for the other child.
    EXPECT_EQ(world.Get<Position2D>(left).Value, Vector2(4, 5));
    EXPECT_EQ(world.Get<Position2D>(right).Value, Vector2(6, 5));
    EXPECT_EQ(world.Get<Position2D>(orphan).Value, Vector2(2, 2));
}

} // namespace
} // namespace TansyGame::ECS
