/*
 * Checks the systems that push a monster back, end a charge and mirror sprites to their facing.
 * They pass state to each other through FaceDirComponent: a push writes an offset and a lock bit
 * there, movement turns the offset into velocity, and mirroring leaves a locked sprite alone. Each
 * test adds just the systems it needs and steps the world by fixed amounts, so the countdowns can
 * be followed by hand.
 */
#include "game/battle/world/KnockBackSystems.h"

#include "engine/entities/EntityWorld.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/MovementSystems.h"
#include "sprites/sheets/SpriteComponents.h"

#include <gtest/gtest.h>

namespace TansyGame::ECS {
namespace {

using Rook::Fix2D::PhysicsVelocity;

// The push time goes 0.25, 0.15, 0.05, -0.05. A frame pushes if time is left as it begins, so the
// first three push and the fourth lets go.
TEST(HitBackSystem, PushesBackForItsTimeThenLetsGoTheFrameAfter)
{
    Engine::EntityWorld world;
    // The first frame's velocity already holds the offset, so the hit-back has to be worked out
    // before the movement.
    world.simulation().Add<HitBackSystem, HitBackCoolDownSystem, MoveSystem>();
    const Entity monster =
        world.Create(FaceDirComponent{.value = {1, 0}}, HitBackComponent{0.25F, 6}, SpeedComponent{2},
                     StopMoveComponent(), PhysicsVelocity(), HitBackCoolDownComponent{0.15F, 1});
    for (int32_t frame = 0; frame < 3; ++frame) {
        world.Simulate(0.1F);
        EXPECT_EQ(world.Get<FaceDirComponent>(monster).offset, Vector2(-6, 0)) << frame;
        EXPECT_TRUE(world.Get<FaceDirComponent>(monster).CheckLockState(FaceDirComponent::LockByHitBack));
        // Facing (1, 0) at speed 2 gives 2, and the push of 6 against it gives -6, which makes -4.
        // Once released the monster is back at 2.
        EXPECT_EQ(world.Get<PhysicsVelocity>(monster).Linear, Vector2(-4, 0));
    }
    EXPECT_LT(world.Get<HitBackComponent>(monster).time, 0);
    EXPECT_LT(world.Get<HitBackCoolDownComponent>(monster).time, 0) << "two frames took it below 0";
    world.Simulate(0.1F);
    EXPECT_EQ(world.Get<FaceDirComponent>(monster).offset, Vector2());
    EXPECT_EQ(world.Get<FaceDirComponent>(monster).lockState, FaceDirComponent::None);
    EXPECT_EQ(world.Get<PhysicsVelocity>(monster).Linear, Vector2(2, 0));
}

TEST(HitBackSystem, APushThatEndsWithAFrameLetsGoInTheNext)
{
    Engine::EntityWorld world;
    world.simulation().Add<HitBackSystem>();
    const Entity monster = world.Create(FaceDirComponent{.value = {1, 0}}, HitBackComponent{0.25F, 6});
    // Two frames of 0.125 s take exactly its 0.25 s.
    for (const Vector2 offset : {Vector2(-6, 0), Vector2(-6, 0), Vector2()}) {
        world.Simulate(0.125F);
        EXPECT_EQ(world.Get<FaceDirComponent>(monster).offset, offset);
    }
}

TEST(ChargeCoolDownSystem, AChargeEndsOnceAndPutsBackWhatItChanged)
{
    Engine::EntityWorld world;
    world.simulation().Add<ChargeCoolDownSystem>();
    const Entity charger = world.Create(
        BeforeChargeComponent{.preSpeed = 2, .preDir = {0, 1}, .preAtk = 10, .time = 0.5F}, SpeedComponent{9},
        FaceDirComponent{.value = {1, 0}, .lockState = FaceDirComponent::LockBySystem | FaceDirComponent::LockByIce},
        SkillPropComponent{.atk = 30});
    world.Simulate(0.25F);
    EXPECT_EQ(world.Get<SpeedComponent>(charger).value, 9);
    world.Simulate(0.25F);
    EXPECT_EQ(world.Get<BeforeChargeComponent>(charger).time, 0);
    EXPECT_EQ(world.Get<SpeedComponent>(charger).value, 2);
    EXPECT_EQ(world.Get<FaceDirComponent>(charger).value, Vector2(0, 1));
    // The end of the charge clears its own system lock but must keep the ice lock, which something
    // else has set.
    EXPECT_EQ(world.Get<FaceDirComponent>(charger).lockState, FaceDirComponent::LockByIce);
    EXPECT_EQ(world.Get<SkillPropComponent>(charger).atk, 10);

    // The spent component is still on the entity with a time of 0. A new speed that survives the
    // next frame shows that the saved values are put back once and not on each frame after the
    // end.
    world.Set(charger, SpeedComponent{7});
    world.Simulate(0.25F);
    EXPECT_EQ(world.Get<SpeedComponent>(charger).value, 7) << "ended once";
}

TEST(ChargeCoolDownSystem, AChargeLastsUntilItsTimeIsGoneHoweverLittleIsLeft)
{
    Engine::EntityWorld world;
    world.simulation().Add<ChargeCoolDownSystem>();
    const Entity charger = world.Create(BeforeChargeComponent{.preSpeed = 2, .time = 0.25F}, SpeedComponent{9},
                                        FaceDirComponent{}, SkillPropComponent{});
    // 0.25 - 0.2 leaves 0.05 s, less than the coming frame. The charge must not end early on that
    // account; it ends in the frame that takes the time below 0.
    world.Simulate(0.2F);
    EXPECT_EQ(world.Get<SpeedComponent>(charger).value, 9) << "0.05 s left";
    world.Simulate(0.2F);
    EXPECT_EQ(world.Get<SpeedComponent>(charger).value, 2);
}

TEST(ReverseSpriteBodySystem, MirrorsTaggedSpritesWhoseFacingIsFree)
{
    Engine::EntityWorld world;
    world.simulation().Add<ReverseSpriteBodySystem>();
    const auto sprite = [&](int32_t faceTo, float scale, int32_t lock = 0) {
        return world.Create(SpriteSrcTag(), FaceDirComponent{.faceTo = faceTo, .lockState = lock},
                            SSR::SpriteSheetScale{{scale, 1, 1, 1}});
    };
    // The facing sets the sign of the x scale and the size stays: 2 facing left becomes -2, and -2
    // facing right becomes 2. The starting signs are all wrong for their facing, so an unchanged
    // value means that the sprite was passed over.
    const Entity left = sprite(-1, 2);
    const Entity right = sprite(1, -2);
    const Entity frozen = sprite(1, -2, FaceDirComponent::LockByIce);
    const Entity untagged = world.Create(FaceDirComponent{.faceTo = -1}, SSR::SpriteSheetScale{{2, 1, 1, 1}});
    world.Simulate(0.1F);
    EXPECT_EQ(world.Get<SSR::SpriteSheetScale>(left).value.x, -2);
    EXPECT_EQ(world.Get<SSR::SpriteSheetScale>(right).value.x, 2);
    EXPECT_EQ(world.Get<SSR::SpriteSheetScale>(frozen).value.x, -2);
    EXPECT_EQ(world.Get<SSR::SpriteSheetScale>(untagged).value.x, 2);
}

} // namespace
} // namespace TansyGame::ECS
