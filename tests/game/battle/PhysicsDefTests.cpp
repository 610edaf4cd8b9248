/*
 * Checks the table of which physics layers touch, the collision filters built from it, and the
 * lookup of a layer by name. Ensure builds the table and installs the hook that collider
 * conversion asks for filters. It may be called repeatedly, and has to be called again after a run
 * restarts for the hook to be there.
 */
#include "game/battle/physics/PhysicsDef.h"

#include "fix2d/authoring/ConversionUtilities.h"
#include "support/engine/TestRun.h"

#include <gtest/gtest.h>

namespace TansyGame {
namespace {

using L = PhysicsDef::Layer;

// Bit n of a mask stands for layer n. Player is layer 1 and Projectiles layer 6, so bit 6 is set
// in the player's 0x4EC and bit 1 in the projectiles' 0x41E. A pair changed on one side only fails
// the symmetry check.
TEST(PhysicsDef, MasksAreTheSymmetricClosureOfTheTouchingPairs)
{
    PhysicsDef::Ensure();
    const std::pair<L, uint32_t> expected[] = {
        {L::Default, 0x000},        {L::Player, 0x4EC},          {L::Enemy, 0x14E},       {L::Barrier, 0x246},
        {L::CameraBounds, 0x040},   {L::Items, 0x002},           {L::Projectiles, 0x41E}, {L::HitArea_Enemy, 0x002},
        {L::HitArea_Player, 0x404}, {L::Player_Collider, 0x008}, {L::Enemy_Air, 0x542},
    };
    for (const auto& [layer, mask] : expected) {
        EXPECT_EQ(PhysicsDef::MaskOf(layer), mask) << static_cast<int>(layer);
        for (int32_t other = 0; other < PhysicsDef::kLayerCount; ++other) {
            EXPECT_EQ(PhysicsDef::Touches(layer, static_cast<L>(other)),
                      PhysicsDef::Touches(static_cast<L>(other), layer));
        }
    }
    EXPECT_FALSE(PhysicsDef::Touches(L::Projectiles, L::Projectiles));
    EXPECT_FALSE(PhysicsDef::Touches(L::Player, L::HitArea_Player));
    EXPECT_FALSE(PhysicsDef::Touches(L::Enemy, L::Enemy_Air));

    // A second build changes nothing.
    PhysicsDef::Ensure();
    EXPECT_EQ(PhysicsDef::MaskOf(L::Player), 0x4EC);
}

TEST(PhysicsDef, FiltersComeFromTheLayersAndReachConvertedCollidersInEveryRun)
{
    Testing::TestRun run;
    PhysicsDef::Ensure();
    // A filter holds the layer's own bit, its mask and a group of 0. Barrier is layer 3, so its
    // bit is 0x008.
    EXPECT_EQ(PhysicsDef::GetCollisionFilter(L::Barrier), (CollisionFilter{0x008, 0x246, 0}));
    // Layers run from 0 to 10, so 11 is the first number out of range.
    EXPECT_THROW(PhysicsDef::GetCollisionFilter(11), std::out_of_range);

    // The hook belongs to a run, and the next one gets it again.
    for (int32_t restarts = 0; restarts < 2; ++restarts) {
        SCOPED_TRACE(restarts);
        const auto& hook = Rook::Fix2D::Authoring::ConversionUtilities::GetCollisionFilterFromLayer();
        ASSERT_TRUE(hook);
        EXPECT_EQ(hook(10), PhysicsDef::GetCollisionFilter(L::Enemy_Air));
        run.Restart();
        PhysicsDef::Ensure();
    }

    // Layers 1, 2 and 10 give 0x002 + 0x004 + 0x400.
    EXPECT_EQ(PhysicsDef::ToMask(L::Player, L::Enemy, L::Enemy_Air), 0x406u);
    EXPECT_EQ(PhysicsDef::MakeCollisionFilter(L::Items, L::Player), (CollisionFilter{0x020, 0x002, 0}));
    // A plain number is taken as a finished mask, not as a layer to be shifted.
    EXPECT_EQ(PhysicsDef::MakeCollisionFilter(L::Projectiles, 0x00Cu), (CollisionFilter{0x040, 0x00C, 0}));
}

TEST(PhysicsDef, LayerNamesIgnoreCaseAndFallBackToDefault)
{
    // The name is looked up at each call of layer(), so one object can serve for all three names.
    PhysicsLayer named;
    named.m_layerName = "enemy_AIR";
    EXPECT_EQ(named.layer(), L::Enemy_Air);
    named.m_layerName = "Walls";
    EXPECT_EQ(named.layer(), L::Default);
    named.m_layerName.clear();
    EXPECT_EQ(named.layer(), L::Default);
}

} // namespace
} // namespace TansyGame
