/*
 * Runs the damage rule on a table of critical chances and resistances, with the shared random
 * generator seeded so that the first draw is known. Each row builds a skill entity and a target
 * entity in the game's world, then checks both the critical flag and the damage. The fixture sets
 * up that shared world before a test and takes it down afterwards.
 */
#include "game/battle/combat/DamageRule.h"

#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/tools/RandomHelper.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace TansyGame {
namespace {

using Engine::EntityBuffer;
using namespace ECS;

// Seeds whose first draw is 0 and exactly one half.
constexpr uint32_t kDrawsZero = 0;
constexpr uint32_t kDrawsAHalf = 0x88004000;

struct DamageRuleTest : Testing::KitTest {
    DamageRuleTest() { game.Init(); }
    void TearDown() override
    {
        game.UnInit();
        Testing::KitTest::TearDown();
    }

    GameWorld& game = GameWorld::sharedInstance();
    Engine::EntityWorld& world = game.world();
};

TEST_F(DamageRuleTest, AHitIsCriticalOnlyWhenTheDrawFallsUnderTheChanceLeftOverTheResistance)
{
    // The rows at the boundary prove nothing unless this seed draws exactly 0.5, so the test stops
    // here if it does not.
    ASSERT_EQ(XorShiftRandom(kDrawsAHalf).NextFloat(), 0.5f);
    struct Case {
        uint32_t seed;
        float critValue, critDef;
        bool crit;
    };
    // An attack of 100 for a skill of 1; a critical hit adds its half.
    for (const Case& c : {
             // Chances count in ten-thousandths and the comparison is strict: 5001 leaves 0.5001,
             // above a draw of 0.5, while 5000 leaves 0.5 and misses.
             Case{kDrawsZero, 0, 0, false},
             Case{kDrawsZero, 3000, 3000, false},
             Case{kDrawsZero, 3000, 2999, true},
             Case{kDrawsZero, 3000, 4000, false},
             Case{kDrawsAHalf, 5000, 0, false},
             Case{kDrawsAHalf, 5001, 0, true},
             Case{kDrawsAHalf, 8000, 3000, false},
             Case{kDrawsAHalf, 8000, 2999, true},
             Case{kDrawsAHalf, 30000, 0, true},
         }) {
        SCOPED_TRACE(testing::Message() << c.seed << ": " << c.critValue << " over " << c.critDef);
        // Seeded anew for each row, as draws advance the shared generator.
        RandomHelper::random() = XorShiftRandom(c.seed);
        const Entity skill = world.Create(SkillPropComponent{.atk = 100, .critValue = c.critValue, .crithurt = 5000});
        EntityBuffer<PropElementData> props;
        props.Resize(static_cast<int32_t>(UnitPropTypeIndex::PROPT_MAX));
        props[static_cast<int32_t>(UnitPropTypeIndex::CRIT_DEF)] = {c.critDef, true};
        const DamageRule::Hurt hurt = DamageRule::CaculatHurt(world, skill, world.Create(props), 0, 1);
        EXPECT_EQ(hurt.crit, c.crit);
        EXPECT_FLOAT_EQ(hurt.hurt, c.crit ? 150 : 100);
    }
}

} // namespace
} // namespace TansyGame
