/*
 * Checks the battle world's entity helpers, its frame and its searches, and two of its components.
 * The fixture wraps each test in Init and UnInit of the one shared GameWorld. Some helpers change
 * the entities at once, as linking does, while ending or removing an entity is written to a
 * command buffer and takes effect when that is played back. Tests that need the second kind call
 * PlayCommands themselves, or look before it to see that nothing has happened yet.
 */
#include "game/battle/world/GameWorld.h"

#include "fix2d/systems/PhysicsComponents.h"
#include "fix2d/systems/PhysicsSystems.h"
#include "fix2d/world/Motion.h"

#include <gtest/gtest.h>

namespace TansyGame::ECS {
namespace {

using Engine::EntityBuffer;
using Rook::Fix2D::Position2D;

struct GameWorldTest : testing::Test {
    GameWorldTest() { game.Init(); }
    ~GameWorldTest() override { game.UnInit(); }

    void PlayCommands() { game.commandBufferSystem().Playback(game.world()); }

    // Must stay declared above world, because members are initialized in order of declaration.
    GameWorld& game = GameWorld::sharedInstance();
    // Bound before the constructor body calls Init, so the tests rely on Init keeping the world
    // that world() gave here.
    Engine::EntityWorld& world = game.world();
};

TEST_F(GameWorldTest, ALinkKeepsItsFirstOffsetAndNeedsAParent)
{
    const Entity parent = world.Create(Position2D({1, 1}));
    const Entity child = world.Create(SkillTag());
    game.LinkToEntity(child, parent, {2, 0});
    // Linking the same pair again changes nothing: the group stays at one entry and the offset at
    // (2, 0). The child, created without a position, is given one by the first link.
    game.LinkToEntity(child, parent, {5, 5});
    EXPECT_EQ(world.Get<EntityBuffer<LinkedGroup>>(parent).size(), 1);
    EXPECT_EQ(world.Get<LinkedWith>(child).Value, parent);
    EXPECT_EQ(world.Get<LinkedWith>(child).offeset, Vector2(2, 0));
    EXPECT_TRUE(world.Has<Position2D>(child));

    const Entity orphan = world.Create(SkillTag());
    // The parent does not exist, so the child gets neither a link nor a position.
    game.LinkToEntity(orphan, Entity{999, 1}, {1, 1});
    EXPECT_FALSE(world.Has<Position2D>(orphan));
    EXPECT_FALSE(world.Has<LinkedWith>(orphan));
}

// Three children leave the group in different ways: the tagged one is delinked and ended, the
// destroyed one is dropped because it no longer exists, and the untagged one stays linked and
// alive.
TEST_F(GameWorldTest, DelinkingEndsTheTaggedChildrenAndForgetsTheVanished)
{
    const Entity parent = world.Create(Position2D());
    const Entity aim = world.Create(AimAtTag());
    const Entity vanished = world.Create(SkillTag());
    const Entity kept = world.Create(SkillTag());
    for (const Entity child : {aim, vanished, kept}) {
        game.LinkToEntity(child, parent, {});
    }
    world.Destroy(vanished);

    game.DelinkFromEntityWithTag<AimAtTag>(parent);
    const auto& group = world.Get<EntityBuffer<LinkedGroup>>(parent);
    ASSERT_EQ(group.size(), 1);
    EXPECT_EQ(group[0].Value, kept);
    // The delinked child has no LifeAuth until playback adds one that is already spent, with a
    // life time of 0 and the countdown on.
    EXPECT_FALSE(world.Has<LifeAuth>(aim)) << "ended through the commands";
    PlayCommands();
    const LifeAuth life = world.Get<LifeAuth>(aim);
    EXPECT_EQ(life.lifeTime, 0);
    EXPECT_TRUE(life.deadCountDown);
    EXPECT_FALSE(life.systemSkill);
    EXPECT_FALSE(world.Has<LifeAuth>(kept));
}

TEST_F(GameWorldTest, LayerTagsFallBackToDefault)
{
    const Entity air = world.Create(Position2D());
    game.AddLayerTagToEntity(air, PhysicsDef::Layer::Enemy_Air);
    game.AddLayerTagToEntity(air, PhysicsDef::Layer::Default);
    EXPECT_TRUE(world.Has<Layer_Tag_Default>(air));

    // Layer tags add up: the second call leaves the monster tag in place, and a layer with a tag
    // of its own does not bring the default one.
    const Entity monster = world.Create(Position2D());
    game.AddLayerTagToEntity(monster, PhysicsDef::Layer::Enemy);
    game.AddLayerTagToEntity(monster, PhysicsDef::Layer::Projectiles);
    EXPECT_TRUE(world.Has<Layer_Tag_Monster>(monster));
    EXPECT_TRUE(world.Has<Layer_Tag_Projectiles>(monster));
    EXPECT_FALSE(world.Has<Layer_Tag_Default>(monster));
}

TEST_F(GameWorldTest, ARemovedEntityLivesUntilTheCommandsPlay)
{
    const Entity entity = world.Create(HealthComponent(10, 4, true, false, false));
    game.RemoveEntity(entity);
    // Removing the null entity is accepted and leaves the queued removal as it was.
    game.RemoveEntity(Entity::Null);
    HealthComponent health;
    EXPECT_TRUE(game.TryGetComponentData(entity, health));
    EXPECT_EQ(health.hp, 4);
    PlayCommands();
    EXPECT_FALSE(world.Exists(entity));

    // Each field starts away from its default, so the checks below show that a failed read resets
    // the whole output instead of leaving it as it was.
    FaceDirComponent face{.value = {1, 1}, .offset = {1, 1}, .faceTo = 1, .lockState = FaceDirComponent::Lock};
    EXPECT_FALSE(game.TryGetComponentData(entity, face));
    EXPECT_EQ(face.value, Vector2());
    EXPECT_EQ(face.offset, Vector2());
    EXPECT_EQ(face.faceTo, 0);
    EXPECT_EQ(face.lockState, FaceDirComponent::None);
    // Setting a component on an entity that is gone is ignored; it neither throws nor creates one.
    game.SetOrAddComponentData(entity, SpeedComponent{3});
    EXPECT_FALSE(game.HasComponent<SpeedComponent>(entity));
}

TEST_F(GameWorldTest, EachBattleHasAFreshWorld)
{
    const Entity entity = world.Create(PlayerAuth());
    // Read again after UnInit, so the disposed world object must still be there until the next
    // Init.
    Engine::EntityWorld* first = &world;
    game.UnInit();
    EXPECT_TRUE(first->IsDisposed());
    game.Init();
    EXPECT_FALSE(game.world().IsDisposed());
    EXPECT_FALSE(game.HasComponent<PlayerAuth>(entity));
    EXPECT_EQ(game.world().entityCount(), 0);
}

TEST_F(GameWorldTest, AFrameRunsTheBattleSystems)
{
    const Entity parent = world.Create(Position2D({5, 5}), FaceDirComponent{.faceTo = -1});
    const Entity child = world.Create(Position2D(), Position2DBake(), Rook::Fix2D::Rotation2D());
    game.LinkToEntity(child, parent, {1, 0});
    world.Simulate(0.1F);
    // The parent faces left (-1), which mirrors the offset's x: 5 - 1 = 4. The baked position gets
    // the same value within the same frame.
    EXPECT_EQ(world.Get<Position2D>(child).Value, Vector2(4, 5));
    EXPECT_EQ(world.Get<Position2DBake>(child).Value, Vector2(4, 5));
}

TEST_F(GameWorldTest, ABodyCoversItsSpeedInASecondWhateverTheFramesAre)
{
    // The physics steps as often as the world's fixed step runs, by the same time.
    for (const float frame : {0.1F, 1.0F / 30}) {
        SCOPED_TRACE(frame);
        using namespace Rook::Fix2D;
        const ColliderRef ball = Collider::Create(CircleGeometry{{}, 0.5F}, CollisionFilter{1U << 2, ~0U, 0});
        const Entity body = world.Create(Position2D(), Rotation2D(), PhysicsColliderBlob{ball},
                                         PhysicsVelocity{.Linear = {1, 0}}, PhysicsMass{.InverseMass = 1});
        // Half a frame of slack keeps float rounding from adding a step: frames of 0.1 give ten
        // steps even if their sum lands just under 1.
        for (float passed = 0; passed < 1 - frame / 2; passed += frame) {
            world.Simulate(frame);
        }
        EXPECT_NEAR(world.Get<Position2D>(body).Value.x, 1, 0.05F);
        world.Destroy(body);
    }
}

TEST_F(GameWorldTest, SearchesReuseOneListThatTheNextSearchOverwrites)
{
    using namespace Rook::Fix2D;
    const ColliderRef ball = Collider::Create(CircleGeometry{{}, 0.5F}, CollisionFilter{1U << 2, ~0U, 0});
    const Entity near = world.Create(Position2D({1, 0}), PhysicsColliderBlob{ball});
    const Entity far = world.Create(Position2D({-4, 0}), PhysicsColliderBlob{ball});
    world.Simulate(0.1F);
    // The radius is 2, so the body 1 unit away is found and the one 4 units away is not.
    const std::vector<SearchData>& first = game.Search({}, {1, 0}, 2, 360, 0, 0);
    ASSERT_EQ(first.size(), 1U);
    EXPECT_EQ(first[0].entity, near);
    // Now both lie within 5 units, but the 90 degree sector looks left and leaves out the body on
    // the right.
    const std::vector<SearchData>& second = game.Search({}, {-1, 0}, 5, 90, 0, 0);
    // Both calls return the same vector, so a caller that needs a result past the next search has
    // to copy it. The old reference now shows the new hit.
    EXPECT_EQ(&first, &second);
    ASSERT_EQ(first.size(), 1U);
    EXPECT_EQ(first[0].entity, far);
}

TEST(BattleComponents, PropertiesOutsideTheBufferOrNeverWrittenAreZero)
{
    EntityBuffer<PropElementData> props;
    // Indices 0 to 2 exist. Index 3 lies outside, and index 1 was never marked valid; both read as
    // 0.
    props.Resize(3);
    props[2] = {.value = 7, .valid = true};
    EXPECT_EQ(PropElementData::GetPropValue(props, UnitPropTypeIndex{2}), 7);
    EXPECT_EQ(PropElementData::GetPropValue(props, UnitPropTypeIndex{1}), 0);
    EXPECT_EQ(PropElementData::GetPropValue(props, UnitPropTypeIndex{3}), 0);
}

TEST(BattleComponents, LockStatesAreBits)
{
    FaceDirComponent face;
    face.lockState = 5;
    EXPECT_TRUE(face.CheckLockState(FaceDirComponent::LockByIce));
    EXPECT_FALSE(face.CheckLockState(3));
    face.lockState = 7;
    // With 7 set, both bits of 3 are on, but the check takes a single flag and refuses a
    // combination.
    EXPECT_FALSE(face.CheckLockState(3)) << "not one flag";
    face.SetLockState(FaceDirComponent::LockByHitBack, false);
    // Clearing the hit-back bit takes 7 to 5, and the attract bit then adds 16 to make 21, so the
    // other bits are left alone each time.
    EXPECT_EQ(face.lockState, 5);
    face.SetLockState(FaceDirComponent::LockByAttract, true);
    EXPECT_EQ(face.lockState, 21);
    EXPECT_TRUE(face.IsLock());
    face.lockState = 0;
    EXPECT_FALSE(face.IsLock());
}

} // namespace
} // namespace TansyGame::ECS
